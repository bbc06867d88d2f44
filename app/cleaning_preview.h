// The preview the window runs before its warning: what a cleaning would
// remove, counted for the warning's added line and listed for its list, and
// held as the set the clean after the Yes may remove (by identity, size and
// time of writing), so that nothing the warning did not count goes.
#pragma once

#include <string>

#include "cleaning/cleaning_command.h"
#include "ui/list_dialog.h"

namespace app {

class CleaningPreview : public cleaning::PreviewedSet {
  public:
    // "4 filer (1,2 MB) och 1 mapp raderas. Orvantas filer och kontonas
    // filer ligger kvar."
    std::wstring Line() const;
    // The list window's content: name, size and reason of each, and the
    // same as text for the clipboard.
    ui::ListContent List() const;
};

}  // namespace app
