// Failures the user can cause with files: status 1 and one line naming the file, and an
// interrupted run; none of them leaves a partial output or touches an existing one.
#include <csignal>
#include <unistd.h>

#include "cliFixture.h"

namespace
{

// Gives each test a fresh folder of small images and unusable files, then runs the program there
// and checks its exit status, its message and what is left in the folder. The first two tests hand
// each command line to expect_refused, which puts an older out.png in place before every run and
// wants it back unchanged. The interrupt test runs the program in the background instead, and
// makes those checks itself.
class BadInputTest : public CliTest
{
protected:
  void SetUp() override
  {
    CliTest::SetUp();
    const auto texture = [](int x, int y) {
      return Rgba{(guchar)(x % 5 * 50), (guchar)(y % 3 * 90), 30, 255};
    };
    draw("in.png", 16, 16, false, texture);
    draw("small.png", 8, 8, false, texture);
    draw_mask("mask.png", 16, 16, [](int x, int y) { return x > 5 && x < 9 && y > 6; });
    draw_mask("black.png", 16, 16, [](int, int) { return false; });
    draw_mask("white.png", 16, 16, [](int, int) { return true; });
    // Alpha is 0 everywhere, so as a corpus this image offers no usable pixel.
    draw("clear.png", 16, 16, true, [](int, int) { return Rgba{10, 20, 30, 0}; });
    write_text("notimage.png", "just some words\n");
    write_text("empty.png", "");
    // Forty bytes hold the PNG signature (8) and the whole header chunk (25), then end 7 bytes
    // into the next chunk: the size can be read, but no pixel.
    write_text("cut.png", contents("in.png").substr(0, 40));
    ASSERT_EQ(g_mkdir(path("folder").c_str(), 0755), 0);
  }

  void TearDown() override
  {
    g_rmdir(path("folder").c_str());
    CliTest::TearDown();
  }
};

// The words may be any part of the message, so a case can give just its start.
struct FailureCase {
  std::vector<std::string> args; // after "-o out.png"
  std::string words;
};

TEST_F(BadInputTest, FailuresNameTheFile)
{
  // The 8x9 case differs from the 8x8 map in height alone, and shows that --size, not in.png, then
  // sets the size the output map needs.
  const FailureCase cases[] = {
      {{"missing.png"}, "missing.png: No such file or directory"},
      {{"notimage.png"}, "notimage.png: not an image"},
      {{"empty.png"}, "empty.png: not an image"},
      {{"cut.png"}, "cut.png: not an image"},
      {{"folder"}, "folder: Is a directory"},
      {{"in.png", "--mask", "missing.png"}, "missing.png: No such file or directory"},
      {{"in.png", "--mask", "small.png"},
       "small.png: the mask is 8x8, but must be the size of in.png, 16x16"},
      {{"in.png", "--corpus", "notimage.png"}, "notimage.png: not an image"},
      {{"in.png", "--corpus-mask", "small.png"}, "small.png: the corpus mask is 8x8"},
      {{"in.png", "--corpus", "small.png", "--input-map", "in.png", "--output-map", "in.png"},
       "in.png: the input map is 16x16, but must be the size of small.png, 8x8"},
      {{"in.png", "--input-map", "in.png", "--output-map", "small.png"},
       "small.png: the output map is 8x8, but must be the size of in.png, 16x16"},
      {{"in.png", "--size", "8x9", "--input-map", "in.png", "--output-map", "small.png"},
       "small.png: the output map is 8x8, but must be the size of --size, 8x9"},
      {{"in.png", "--mask", "black.png"}, "black.png: the mask selects no pixel to synthesize"},
      {{"in.png", "--mask", "black.png", "--heal"}, "black.png: the mask selects no pixel to heal"},
      {{"in.png", "--corpus-mask", "black.png"}, "black.png: the texture source is empty"},
      {{"in.png", "--corpus", "clear.png"}, "clear.png: the texture source is empty"},
      {{"in.png", "--mask", "white.png", "--heal"}, "white.png: the texture source is empty"},
  };
  for (const FailureCase &c : cases) {
    SCOPED_TRACE(c.words);
    std::vector<std::string> args = {"-o", "out.png"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    expect_refused(args, 1, c.words);
  }
}

TEST_F(BadInputTest, OutputThatCannotBeWritten)
{
  // These pass the whole command line, since the output itself is at fault; out.png is still
  // checked as a bystander.
  expect_refused({"in.png", "-o", "nowhere/out.png"}, 1, "nowhere/out.png: cannot write");
  expect_refused({"in.png", "-o", "folder"}, 1, "folder: is a directory");
}

TEST_F(BadInputTest, InterruptWritesNothing)
{
  // The status is 128 plus the signal's number: SIGINT is 2, SIGTERM 15.
  const struct {
    int signal_number;
    int status;
  } cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.signal_number);
    write_text("out.png", "an older result");
    // The job must still be running when the signal arrives, hence the large size and many trys;
    // the first '%' shows that progress has begun.
    const CliRun result = interrupt_when(
        dir, {"in.png", "--size", "400x400", "--trys", "10000", "--progress", "-o", "out.png"},
        c.signal_number, [](const std::string &err) { return err.find('%') != std::string::npos; });
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_NE(result.err.find("texloom-cli: interrupted: out.png was not written\n"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(contents("out.png"), "an older result");
    // Temporary files have names starting with a dot, and files() lists hidden names too.
    for (const std::string &name : files())
      EXPECT_NE(name[0], '.') << "left behind: " << name;
  }
}

} // namespace
