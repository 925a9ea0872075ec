// The engine procedure's paths that make no host call before they end, and its progress
// forwarding, with the host's progress call replaced by a recorder.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engineProcedure.h"
#include "engineRun.h"

// This definition takes the place of libgimp's for the code linked into this program.
static std::vector<double> reported_fractions;
gboolean gimp_progress_update(gdouble percentage)
{
  reported_fractions.push_back(percentage);
  return TRUE;
}

namespace
{

// A list too short to hold the drawable: refused without reading past its end, which the
// sanitizer build would catch on the exactly sized heap copy.
TEST(EngineProcedure, RefusesListsTooShortToHoldTheDrawable)
{
  for (gint count : {0, 1, 2}) {
    auto args = std::make_unique<GimpParam[]>(count);
    for (gint i = 0; i < count; i++)
      args[i] = GimpParam{GIMP_PDB_INT32, {.d_int32 = GIMP_RUN_NONINTERACTIVE}};
    gint nreturn_vals = 0;
    GimpParam *values = nullptr;
    run("plug-in-texloom", count, args.get(), &nreturn_vals, &values);
    ASSERT_EQ(nreturn_vals, 2) << count;
    EXPECT_EQ(values[0].type, GIMP_PDB_STATUS);
    EXPECT_EQ(values[0].data.d_status, GIMP_PDB_EXECUTION_ERROR);
    EXPECT_EQ(values[1].type, GIMP_PDB_STRING);
    EXPECT_STREQ(values[1].data.d_string, "Texloom failed to get parameters.");
  }
}

TEST(EngineProcedure, ProgressIsAFractionWithinZeroToOne)
{
  const struct {
    int percent;
    double fraction;
  } rows[] = {{0, 0.0}, {37, (double)(37.0f / 100.0f)}, {100, 1.0}, {104, 1.0}, {-3, 0.0}};
  for (const auto &row : rows) {
    reported_fractions.clear();
    progressUpdate(row.percent, nullptr);
    ASSERT_EQ(reported_fractions.size(), 1u);
    EXPECT_EQ(reported_fractions[0], row.fraction) << row.percent;
  }
}

} // namespace
