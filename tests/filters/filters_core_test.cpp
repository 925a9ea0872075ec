// The parts of texloom-filters that need no running host: the checking of a filter's settings
// against the procedures' table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filterSettings.h"
#include "procedureDefs.h"

namespace
{

// Checks how a call's arguments become a filter's settings, and how the table of rows turns into
// argument definitions. The tests share one table of three rows, one of each kind. Values start
// from settings_set_defaults and are then overwritten by settings_from_args, so a refused call
// shows by the defaults still standing. A refusal hands over an allocated message, which take
// turns into a string and frees.
const ArgumentChoice order_choices[] = {
    {"first", "first", nullptr}, {"second", "second", nullptr}, {"third", "third", nullptr}};

// The first three numbers of a row are its lowest value, its highest value and its default: size
// runs from 1 to 100 and starts at 10. The defaults of size and order are not 0, so a value that
// was merely zeroed does not pass for a default.
const ArgumentRow rows[] = {
    {ARGUMENT_NUMBER, "size", "_Size", "How big", 1, 100, 10, 1, 50, nullptr, 0, nullptr, FALSE,
     FALSE},
    {ARGUMENT_CHOICE, "order", "_Order", "Which order", 0, 2, 1, 0, 0, order_choices, 3, nullptr,
     FALSE, FALSE},
    {ARGUMENT_TOGGLE, "flag", "_Flag", "Whether flagged", 0, 1, 0, 0, 0, nullptr, 0, nullptr, FALSE,
     FALSE},
};
// With 0 as the third number a call must give all three settings; with 2, as in later_flag, only
// the first two are required.
const FilterSettings settings = {rows, 3, 0, {-1, -1, 0}};
// The same rows, of which the last came later and may be left out.
const FilterSettings later_flag = {rows, 3, 2, {-1, -1, 0}};

GimpParam int_arg(gint32 value)
{
  GimpParam p;
  p.type = GIMP_PDB_INT32;
  p.data.d_int32 = value;
  return p;
}

// Three arguments precede the settings, so size is at index 3, order at 4 and flag at 5.
std::vector<GimpParam> call_args(gint32 size, gint32 order, gint32 flag)
{
  return {int_arg(GIMP_RUN_NONINTERACTIVE),
          int_arg(1),
          int_arg(2),
          int_arg(size),
          int_arg(order),
          int_arg(flag)};
}

// Takes ownership of the message, so it may be called only once for each. Null becomes "(none)",
// which lets a test compare the absence of a message as text.
std::string take(gchar *message)
{
  std::string text = message ? message : "(none)";
  g_free(message);
  return text;
}

TEST(FilterSettings, DefaultsAndAGoodCallAreAccepted)
{
  FilterValues values;
  settings_set_defaults(&settings, &values);
  EXPECT_EQ(values.value[0], 10);
  EXPECT_EQ(values.value[1], 1);
  EXPECT_EQ(values.value[2], 0);
  EXPECT_EQ(take(settings_check(&settings, &values)), "(none)");

  // 100, 2 and 1 are the highest values of their rows, so this also shows that the upper bounds
  // are inclusive.
  const std::vector<GimpParam> args = call_args(100, 2, 1);
  gchar *message = nullptr;
  ASSERT_TRUE(settings_from_args(&settings, args.size(), args.data(), &values, &message));
  EXPECT_EQ(message, nullptr);
  EXPECT_EQ(values.value[0], 100);
  EXPECT_EQ(values.value[1], 2);
  EXPECT_EQ(values.value[2], 1);
}

struct BadCall {
  std::vector<GimpParam> args;
  std::string message;
};

TEST(FilterSettings, ABadCallIsRefusedWithItsMessageAndChangesNothing)
{
  std::vector<GimpParam> short_call = call_args(5, 0, 0);
  short_call.pop_back();
  std::vector<GimpParam> float_size = call_args(5, 0, 0);
  // Only the type changes; the 5 stored as an integer would be in range, so the refusal must come
  // from the type.
  float_size[3].type = GIMP_PDB_FLOAT;
  const std::vector<BadCall> cases = {
      {call_args(0, 0, 0), "size must be 1 to 100, not 0."},
      {call_args(101, 0, 0), "size must be 1 to 100, not 101."},
      {call_args(5, 3, 0), "order must be 0 (first), 1 (second) or 2 (third), not 3."},
      {call_args(5, -1, 0), "order must be 0 (first), 1 (second) or 2 (third), not -1."},
      {call_args(5, 0, 2), "flag must be 0 or 1, not 2."},
      {short_call, "Expected 6 arguments, got 5."},
      {float_size, "size must be a whole number."},
  };
  for (const BadCall &c : cases) {
    FilterValues values;
    settings_set_defaults(&settings, &values);
    gchar *message = nullptr;
    EXPECT_FALSE(settings_from_args(&settings, c.args.size(), c.args.data(), &values, &message));
    EXPECT_EQ(take(message), c.message);
    // Most cases carry a valid size of 5 next to the bad argument. Finding 10 here shows that no
    // setting is stored before all have passed.
    EXPECT_EQ(values.value[0], 10) << c.message;
    EXPECT_EQ(values.value[1], 1) << c.message;
    EXPECT_EQ(values.value[2], 0) << c.message;
  }
}

// A script written before the last argument existed still runs, with that argument's default;
// one that leaves out more is refused.
TEST(FilterSettings, AnArgumentAddedLaterMayBeLeftOut)
{
  std::vector<GimpParam> old_call = call_args(40, 2, 1);
  old_call.pop_back();
  FilterValues values;
  settings_set_defaults(&later_flag, &values);
  gchar *message = nullptr;
  ASSERT_TRUE(settings_from_args(&later_flag, old_call.size(), old_call.data(), &values, &message))
      << take(message);
  EXPECT_EQ(values.value[0], 40);
  EXPECT_EQ(values.value[1], 2);
  // The 1 that call_args gave for flag was popped, so the 0 comes from the row's default.
  EXPECT_EQ(values.value[2], 0);
  // Four arguments are left, one below the least that later_flag accepts. The message still names
  // the full count of 6, not 5.
  old_call.pop_back();
  EXPECT_FALSE(
      settings_from_args(&later_flag, old_call.size(), old_call.data(), &values, &message));
  EXPECT_EQ(take(message), "Expected 6 arguments, got 4.");
}

TEST(FilterSettings, TheArgumentTableFollowsTheRows)
{
  const ProcedureRow procedure = {"plug-in-test", nullptr, "",    "",      nullptr,     nullptr,
                                  rows,           3,       FALSE, nullptr, {-1, -1, 0}, nullptr};
  gint n = 0;
  GimpParamDef *defs = procedure_paramdefs(&procedure, &n);
  ASSERT_EQ(n, 6);
  EXPECT_EQ(defs[0].type, GIMP_PDB_INT32);
  EXPECT_STREQ(defs[0].name, "run-mode");
  EXPECT_EQ(defs[1].type, GIMP_PDB_IMAGE);
  EXPECT_EQ(defs[2].type, GIMP_PDB_DRAWABLE);
  EXPECT_STREQ(defs[3].name, "size");
  EXPECT_STREQ(defs[3].description, "How big");
  EXPECT_STREQ(defs[4].name, "order");
  // A choice's description gains the number of each option, a toggle's gains its two values, and a
  // plain number's stays as written.
  EXPECT_STREQ(defs[4].description, "Which order { first (0), second (1), third (2) }");
  EXPECT_STREQ(defs[5].name, "flag");
  EXPECT_STREQ(defs[5].description, "Whether flagged (0, 1)");
  EXPECT_EQ(defs[5].type, GIMP_PDB_INT32);
  free_procedure_paramdefs(defs, n);
}

} // namespace
