// A fixture for death tests that run in a freshly started child process: the sanitizers'
// own threads make the default fork-only style unsafe.
#pragma once

#include <gtest/gtest.h>

class ThreadsafeDeathTest : public testing::Test
{
protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};
