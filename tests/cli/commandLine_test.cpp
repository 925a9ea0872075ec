// The command line: wrong ones end with status 2 and one line naming the option, and the
// usual --help, --version and --timings.
#include "cliFixture.h"

namespace
{

// Runs the program on one small image and a one-pixel mask, mostly with command lines that it must
// refuse before doing any work. Refusals go through expect_refused with status 2, where bad files
// give 1, and so also prove that an older out.png survives. The remaining tests call run directly
// and look at standard output for help and version, and at standard error for timings.
class CommandLineTest : public CliTest
{
protected:
  void SetUp() override
  {
    CliTest::SetUp();
    draw("in.png", 8, 8, false, [](int x, int y) {
      return Rgba{(guchar)(x * 30), (guchar)(y * 30), 0, 255};
    });
    draw_mask("mask.png", 8, 8, [](int x, int y) { return x == 3 && y == 4; });
  }
};

// Here args is the entire command line, because a missing or valueless -o is among the cases.
struct UsageCase {
  std::vector<std::string> args;
  std::string words;
};

TEST_F(CommandLineTest, WrongCommandLinesAreRefused)
{
  // Numeric cases try values too low, too high or not numbers, and expect the value quoted back.
  // In "--context -1" the -1 has to be read as the value, not as another option, and "--heal 0" as
  // a radius of 0, which is refused. The later cases pair options that are valid alone but need or
  // exclude one another.
  const UsageCase cases[] = {
      {{}, "no INPUT"},
      {{"in.png"}, "no OUTPUT"},
      {{"in.png", "mask.png", "-o", "out.png"}, "more than one INPUT"},
      {{"in.png", "-o", "out.png", "--frobnicate"}, "unknown option '--frobnicate'"},
      {{"in.png", "-o"}, "-o needs a value"},
      {{"in.png", "-o", "out.png", "--htile=1"}, "--htile takes no value"},
      {{"in.png", "-o", "out.png", "--neighbourhood", "0"}, "--neighbourhood: '0'"},
      {{"in.png", "-o", "out.png", "--neighbourhood=65"}, "--neighbourhood: '65'"},
      {{"in.png", "-o", "out.png", "--trys", "ten"}, "--trys: 'ten'"},
      {{"in.png", "-o", "out.png", "--trys", "10001"}, "--trys: '10001'"},
      {{"in.png", "-o", "out.png", "--context", "9"}, "--context: '9'"},
      {{"in.png", "-o", "out.png", "--context", "-1"}, "--context: '-1'"},
      {{"in.png", "-o", "out.png", "--sensitivity", "0"}, "--sensitivity: '0'"},
      {{"in.png", "-o", "out.png", "--sensitivity", "nan"}, "--sensitivity: 'nan'"},
      {{"in.png", "-o", "out.png", "--map-weight", "1.5"}, "--map-weight: '1.5'"},
      {{"in.png", "-o", "out.png", "--size", "0x8"}, "--size: '0x8'"},
      {{"in.png", "-o", "out.png", "--size", "8x"}, "--size: '8x'"},
      {{"in.png", "-o", "out.png", "--size", "65536x8"}, "--size: '65536x8'"},
      {{"in.png", "-o", "out.png", "--heal"}, "--heal needs --mask"},
      {{"in.png", "-o", "out.png", "--mask", "mask.png", "--heal", "0"}, "--heal: '0'"},
      {{"in.png", "-o", "out.png", "--mask", "mask.png", "--heal", "--size", "4x4"},
       "--heal and --size"},
      {{"in.png", "-o", "out.png", "--mask", "mask.png", "--heal", "--corpus", "in.png"},
       "--corpus cannot be combined"},
      {{"in.png", "-o", "out.png", "--size", "4x4", "--mask", "mask.png"},
       "--mask cannot be combined"},
      {{"in.png", "-o", "out.png", "--input-map", "in.png"}, "--input-map needs --output-map"},
      {{"in.png", "-o", "out.png", "--method", "patches"}, "--method: 'patches' is not a method"},
      {{"in.png", "-o", "out.png", "--method"}, "--method needs a value"},
      {{"in.png", "-o", "out.png", "--tile-band", "0"}, "--tile-band: '0'"},
      {{"in.png", "-o", "out.png", "--tile-band", "8", "--size", "4x4"},
       "--tile-band makes INPUT itself tileable: --size"},
      {{"in.png", "-o", "out.png", "--tile-band", "8", "--mask", "mask.png"},
       "--tile-band makes INPUT itself tileable: --mask"},
  };
  for (const UsageCase &c : cases) {
    SCOPED_TRACE(c.words);
    // The older out.png is written before every case, even those that never name it as output.
    expect_refused(c.args, 2, c.words);
  }
}

TEST_F(CommandLineTest, HelpAndVersion)
{
  const CliRun help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  // Searching backwards from position 0 can match only at the very start, so this tests a prefix.
  EXPECT_EQ(help.out.rfind("Usage: texloom-cli INPUT -o OUTPUT", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("--heal [RADIUS]"), std::string::npos);
  EXPECT_NE(help.out.find("--method patch|pixel"), std::string::npos);
  EXPECT_NE(help.out.find("--tile-band N"), std::string::npos);
  const CliRun version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("texloom-cli ") + TEXLOOM_VERSION + "\n");
}

// --heal takes the next argument as its radius only when it is a number.
TEST_F(CommandLineTest, TimingsAndTheHealRadius)
{
  // Here in.png follows --heal and must remain the INPUT. The line also covers values joined to
  // their options, as in --mask=mask.png and -oout.png, and shows that --quiet does not silence
  // the timings.
  const CliRun result =
      run({"--heal", "in.png", "--mask=mask.png", "--timings", "-oout.png", "--quiet"});
  ASSERT_EQ(result.status, 0) << result.err;
  for (const char *stage : {"loading", "preparation", "synthesis", "writing"})
    EXPECT_NE(result.err.find(std::string("texloom-cli: ") + stage + " "), std::string::npos)
        << result.err;
  // Four stages give four lines, so a warning or progress output would raise the count.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 4) << result.err;
  EXPECT_TRUE(g_file_test(path("out.png").c_str(), G_FILE_TEST_EXISTS));
}

} // namespace
