// A test program with one case that skips and one that fails, run by
// test_main_test.cpp to see how our test main reports them.
#include <gtest/gtest.h>

TEST(Probe, Skips) { GTEST_SKIP() << "asked to skip"; }

TEST(Probe, Fails) { ADD_FAILURE() << "asked to fail"; }
