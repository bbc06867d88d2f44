// The tree walk the cleaning's removals and measurements go through: the one
// walker of the program, which lives with the file-system services so that
// every layer walks a tree the same way (platform/tree_walk.h).
#pragma once

#include "platform/tree_walk.h"

namespace cleaning {

using platform::TreeVisitor;
using platform::WalkStep;
using platform::WalkTree;

}  // namespace cleaning
