// How a call of the control panel obtains its settings, from its run mode and argument count.
#include <vector>

#include <gtest/gtest.h>

#include "controlsCall.h"
#include "engineArguments.h"

namespace
{

struct CallCase {
  gint32 run_mode;
  gint nparams;
  SettingsSource expected;
};

// An argument array of exactly nparams entries, so that a read past its end shows under ASan.
std::vector<GimpParam> call_arguments(gint32 run_mode, gint nparams)
{
  std::vector<GimpParam> arguments(nparams);
  if (nparams > 0) {
    arguments[0].type = GIMP_PDB_INT32;
    arguments[0].data.d_int32 = run_mode;
  }
  return arguments;
}

TEST(SettingsSource, FollowsTheRunModeAndTheArgumentCount)
{
  const CallCase cases[] = {
      {GIMP_RUN_INTERACTIVE, TEXLOOM_PARAMETER_COUNT, SETTINGS_FROM_USER},
      {GIMP_RUN_INTERACTIVE, 3, SETTINGS_FROM_USER},
      {GIMP_RUN_INTERACTIVE, 2, SETTINGS_NONE},
      {GIMP_RUN_INTERACTIVE, 1, SETTINGS_NONE},
      {GIMP_RUN_INTERACTIVE, TEXLOOM_PARAMETER_COUNT + 1, SETTINGS_NONE},
      {GIMP_RUN_WITH_LAST_VALS, TEXLOOM_PARAMETER_COUNT, SETTINGS_FROM_LAST},
      {GIMP_RUN_WITH_LAST_VALS, 3, SETTINGS_FROM_LAST},
      {GIMP_RUN_WITH_LAST_VALS, 2, SETTINGS_NONE},
      {GIMP_RUN_WITH_LAST_VALS, TEXLOOM_PARAMETER_COUNT + 1, SETTINGS_NONE},
      // The list itself refuses any count but 13, with its message.
      {GIMP_RUN_NONINTERACTIVE, TEXLOOM_PARAMETER_COUNT, SETTINGS_FROM_LIST},
      {GIMP_RUN_NONINTERACTIVE, 1, SETTINGS_FROM_LIST},
      {GIMP_RUN_NONINTERACTIVE, TEXLOOM_PARAMETER_COUNT + 1, SETTINGS_FROM_LIST},
      {3, TEXLOOM_PARAMETER_COUNT, SETTINGS_NONE},
      {-1, TEXLOOM_PARAMETER_COUNT, SETTINGS_NONE},
  };
  for (const CallCase &c : cases) {
    const std::vector<GimpParam> arguments = call_arguments(c.run_mode, c.nparams);
    EXPECT_EQ(settings_source(c.nparams, arguments.data()), c.expected)
        << "run mode " << c.run_mode << ", " << c.nparams << " arguments";
  }
}

TEST(SettingsSource, ReadsNothingOfAnEmptyCall)
{
  EXPECT_EQ(settings_source(0, nullptr), SETTINGS_NONE);
}

} // namespace
