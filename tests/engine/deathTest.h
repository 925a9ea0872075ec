// Runs every death test of a program in a freshly started child process: the sanitizers'
// own threads make the default fork-only style unsafe.
#pragma once

#include <gtest/gtest.h>

inline const bool deathTestsThreadsafe = [] {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return true;
}();
