// The conversions between the argument list and the settings record; the paths that speak to the
// host (stored records, messages) are tested inside GIMP.
#include <gtest/gtest.h>

#include "procedureDefs.h"
#include "engineArguments.h"

namespace
{

// The ten values differ from one another, so two fields swapped on the way through the list show
// up as a mismatch. 0.25 and 0.75 are exact in binary, which lets the tests compare the doubles
// for equality.
TGimpAdapterParameters distinct_record()
{
  TGimpAdapterParameters p;
  p.h_tile = 1;
  p.v_tile = 0;
  p.use_border = 5;
  p.corpus_id = 42;
  p.input_map_id = 7;
  p.output_map_id = 9;
  p.map_weight = 0.25;
  p.autism = 0.75;
  p.neighbours = 12;
  p.trys = 345;
  return p;
}

// Uses EXPECT throughout, so one run reports each differing field. A field added to the record
// goes unchecked by the tests until it gets a line here.
void expect_records_equal(const TGimpAdapterParameters &a, const TGimpAdapterParameters &b)
{
  EXPECT_EQ(a.h_tile, b.h_tile);
  EXPECT_EQ(a.v_tile, b.v_tile);
  EXPECT_EQ(a.use_border, b.use_border);
  EXPECT_EQ(a.corpus_id, b.corpus_id);
  EXPECT_EQ(a.input_map_id, b.input_map_id);
  EXPECT_EQ(a.output_map_id, b.output_map_id);
  EXPECT_EQ(a.map_weight, b.map_weight);
  EXPECT_EQ(a.autism, b.autism);
  EXPECT_EQ(a.neighbours, b.neighbours);
  EXPECT_EQ(a.trys, b.trys);
}

TEST(ParameterList, TableMatchesTheArgumentPositions)
{
  // Each row names its own index, so the order of the rows carries no meaning; what is tested is
  // that the table holds this type and name at that index.
  const struct {
    int index;
    GimpPDBArgType type;
    const char *name;
  } rows[] = {
      {ARG_RUN_MODE, GIMP_PDB_INT32, "run_mode"},
      {ARG_IMAGE, GIMP_PDB_IMAGE, "image"},
      {ARG_DRAWABLE, GIMP_PDB_DRAWABLE, "drawable"},
      {ARG_VTILE, GIMP_PDB_INT32, "vtile"},
      {ARG_HTILE, GIMP_PDB_INT32, "htile"},
      {ARG_USE_CONTEXT, GIMP_PDB_INT32, "use_context"},
      {ARG_CORPUS, GIMP_PDB_INT32, "corpus"},
      {ARG_INMASK, GIMP_PDB_INT32, "inmask"},
      {ARG_OUTMASK, GIMP_PDB_INT32, "outmask"},
      {ARG_MAP_WEIGHT, GIMP_PDB_FLOAT, "map_weight"},
      {ARG_AUTISM, GIMP_PDB_FLOAT, "autism"},
      {ARG_NEIGHBOURHOOD, GIMP_PDB_INT32, "neighbourhood"},
      {ARG_TRYS, GIMP_PDB_INT32, "trys"},
  };
  gint n = 0;
  GimpParamDef *defs = procedure_paramdefs(&procedure_rows[PROCEDURE_ENGINE], &n);
  // Both counts are asserted before the loop: the first makes a new argument fail until it has a
  // row here, the second keeps defs[row.index] inside the array.
  ASSERT_EQ(std::size(rows), (size_t)TEXLOOM_PARAMETER_COUNT);
  ASSERT_EQ(n, TEXLOOM_PARAMETER_COUNT);
  for (const auto &row : rows) {
    EXPECT_EQ(defs[row.index].type, row.type) << row.name;
    EXPECT_STREQ(defs[row.index].name, row.name);
  }
  free_procedure_paramdefs(defs, n);
}

TEST(ParameterList, DefaultsAreTheDocumentedOnes)
{
  // Starts from a filled record, so that a field the call left alone would keep its old value,
  // such as 345 tries where 200 is expected.
  TGimpAdapterParameters p = distinct_record();
  setDefaultPluginParams(&p);
  TGimpAdapterParameters expected = {0, 0, 1, -1, -1, -1, 0.5, 0.117, 30, 200};
  expect_records_equal(p, expected);
}

// The list carries vtile before htile and the record h_tile before v_tile.
TEST(ParameterList, RoundTripKeepsTheTileCrossing)
{
  const TGimpAdapterParameters p = distinct_record();
  GimpParam caller[TEXLOOM_PARAMETER_COUNT] = {};
  caller[ARG_IMAGE] = GimpParam{GIMP_PDB_IMAGE, {.d_image = 3}};
  caller[ARG_DRAWABLE] = GimpParam{GIMP_PDB_DRAWABLE, {.d_drawable = 4}};
  GimpParam list[TEXLOOM_PARAMETER_COUNT];
  set_parameters_to_list(&p, caller, TEXLOOM_PARAMETER_COUNT, GIMP_RUN_NONINTERACTIVE, list);
  // h_tile is 1 and v_tile 0. The list is checked directly because a swap made both when writing
  // and when reading would cancel out in the round trip.
  EXPECT_EQ(list[ARG_VTILE].data.d_int32, 0);
  EXPECT_EQ(list[ARG_HTILE].data.d_int32, 1);

  TGimpAdapterParameters back;
  setDefaultPluginParams(&back);
  ASSERT_TRUE(get_parameters_from_list(&back, TEXLOOM_PARAMETER_COUNT, list));
  expect_records_equal(back, p);
}

TEST(ParameterList, ShortCallerListGrowsToAFullList)
{
  const TGimpAdapterParameters p = distinct_record();
  // Three arguments are the fewest the conversion accepts. The run mode here is interactive while
  // the call passes noninteractive, so the check below shows that the parameter wins over the
  // caller's entry.
  GimpParam caller[3] = {
      GimpParam{GIMP_PDB_INT32, {.d_int32 = GIMP_RUN_INTERACTIVE}},
      GimpParam{GIMP_PDB_IMAGE, {.d_image = 17}},
      GimpParam{GIMP_PDB_DRAWABLE, {.d_drawable = 23}},
  };
  GimpParam list[TEXLOOM_PARAMETER_COUNT] = {};
  set_parameters_to_list(&p, caller, 3, GIMP_RUN_NONINTERACTIVE, list);

  EXPECT_EQ(list[ARG_RUN_MODE].type, GIMP_PDB_INT32);
  EXPECT_EQ(list[ARG_RUN_MODE].data.d_int32, GIMP_RUN_NONINTERACTIVE);
  EXPECT_EQ(list[ARG_IMAGE].type, GIMP_PDB_IMAGE);
  EXPECT_EQ(list[ARG_IMAGE].data.d_image, 17);
  EXPECT_EQ(list[ARG_DRAWABLE].type, GIMP_PDB_DRAWABLE);
  EXPECT_EQ(list[ARG_DRAWABLE].data.d_drawable, 23);
  gint n = 0;
  GimpParamDef *defs = procedure_paramdefs(&procedure_rows[PROCEDURE_ENGINE], &n);
  // The caller supplied nothing from here on, so the types have to agree with the procedure
  // table's definitions.
  for (int i = ARG_VTILE; i < TEXLOOM_PARAMETER_COUNT; i++)
    EXPECT_EQ(list[i].type, defs[i].type) << i;
  free_procedure_paramdefs(defs, n);
  EXPECT_EQ(list[ARG_USE_CONTEXT].data.d_int32, 5);
  EXPECT_EQ(list[ARG_CORPUS].data.d_int32, 42);
  EXPECT_EQ(list[ARG_INMASK].data.d_int32, 7);
  EXPECT_EQ(list[ARG_OUTMASK].data.d_int32, 9);
  EXPECT_EQ(list[ARG_MAP_WEIGHT].data.d_float, 0.25);
  EXPECT_EQ(list[ARG_AUTISM].data.d_float, 0.75);
  EXPECT_EQ(list[ARG_NEIGHBOURHOOD].data.d_int32, 12);
  EXPECT_EQ(list[ARG_TRYS].data.d_int32, 345);
}

TEST(ParameterListDeathTest, BuildingFromOutOfRangeCountsIsFatal)
{
  const TGimpAdapterParameters p = distinct_record();
  // One entry longer than a full list, so that the larger count tried below still describes real
  // storage.
  GimpParam caller[TEXLOOM_PARAMETER_COUNT + 1] = {};
  GimpParam list[TEXLOOM_PARAMETER_COUNT];
  // The counts just outside both ends of the accepted range. The expected message is the text of
  // the asserted condition, so rewriting that condition, even its spacing, means changing the
  // pattern too.
  for (gint nargs : {2, TEXLOOM_PARAMETER_COUNT + 1})
    EXPECT_DEATH(set_parameters_to_list(&p, caller, nargs, GIMP_RUN_NONINTERACTIVE, list),
                 "nargs>=3 && nargs<=TEXLOOM_PARAMETER_COUNT")
        << nargs;
}

} // namespace
