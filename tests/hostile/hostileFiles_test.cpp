// Files cut short, damaged, lying about their size, or not files at all, in every place
// texloom-cli reads an image, and an output folder it cannot write to. gdk-pixbuf hands back
// many damaged files as images; every one of these must be refused.
#include <unistd.h>

#include "../cli/cliFixture.h"
#include "../cli/pngBytes.h"

namespace
{

class HostileFileTest : public CliTest
{
protected:
  void SetUp() override
  {
    CliTest::SetUp();
    for (const char *name : {"plain.png", "interlaced.png", "baseline.jpg", "progressive.jpg",
                             "plain.bmp", "huge-header.png", "huge-header.jpg", "rows-missing.png",
                             "deflate-damaged.png", "small-frame.gif"})
      write_bytes(name, fixture(name));
    for (int passes = 1; passes <= 7; passes++)
      write_bytes(passes_name(passes), png_file(13, 11, 2, true, interlaced_rows(13, 11, passes)));
    write_cut("plain.png", "cut-in-pixels.png", 0.5);
    write_cut("plain.png", "cut-before-end.png", 0.99);
    write_cut("interlaced.png", "cut-interlaced.png", 0.75);
    write_cut("baseline.jpg", "cut-in-scan.jpg", 0.66);
    write_cut("baseline.jpg", "cut-in-header.jpg", 0.1);
    write_cut("progressive.jpg", "cut-progressive.jpg", 0.8);
    write_cut("plain.bmp", "cut.bmp", 0.6);
    write_damaged("plain.png", "crc-mismatch.png", after("plain.png", "IDAT", 20));
    write_damaged("baseline.jpg", "bad-frame.jpg", after("baseline.jpg", "\xff\xc0", 9));
    write_bytes("zero.jpg", "");
    ASSERT_EQ(g_mkdir(path("folder.png").c_str(), 0755), 0);
  }

  void TearDown() override
  {
    g_rmdir(path("folder.png").c_str());
    CliTest::TearDown();
  }

  // An interlaced PNG holding only its first passes, its chunks whole.
  static std::string passes_name(int passes) { return "passes-" + std::to_string(passes) + ".png"; }

  static std::string fixture(const std::string &name)
  {
    char *text = nullptr;
    gsize length = 0;
    EXPECT_TRUE(g_file_get_contents((std::string(HOSTILE_FILES) + "/" + name).c_str(), &text,
                                    &length, nullptr))
        << name;
    std::string result(text ? text : "", length);
    g_free(text);
    return result;
  }

  void write_cut(const std::string &from, const std::string &to, double kept) const
  {
    const std::string whole = fixture(from);
    write_bytes(to, whole.substr(0, (size_t)(whole.size() * kept)));
  }

  static size_t after(const std::string &name, const std::string &mark, size_t distance)
  {
    const size_t at = fixture(name).find(mark);
    EXPECT_NE(at, std::string::npos) << mark;
    return at + distance;
  }

  // The byte at offset, inverted.
  void write_damaged(const std::string &from, const std::string &to, size_t offset) const
  {
    std::string bytes = fixture(from);
    bytes[offset] = (char)~bytes[offset];
    write_bytes(to, bytes);
  }
};

// The control fixtures load; the rest are refused wherever they are given.
TEST_F(HostileFileTest, IntactFixturesAreImages)
{
  for (const char *name : {"plain.png", "interlaced.png", "baseline.jpg", "progressive.jpg",
                           "plain.bmp", "passes-7.png", "small-frame.gif"}) {
    SCOPED_TRACE(name);
    const CliRun result = run({name, "--size", "4x4", "--quiet", "-o", "out.png"});
    EXPECT_EQ(result.status, 0) << result.err;
    g_remove(path("out.png").c_str());
  }
}

struct HostileCase {
  const char *file;
  const char *words; // after "<file>: "
};

const HostileCase kHostile[] = {
    {"cut-in-pixels.png", "the file is cut short"},
    {"cut-before-end.png", "the file is cut short"},
    {"cut-interlaced.png", "the file is cut short"},
    {"cut-in-scan.jpg", "the file is cut short"},
    {"cut-in-header.jpg", "not an image that can be read"},
    {"cut-progressive.jpg", "not an image that can be read"},
    {"cut.bmp", "the image is incomplete"},
    {"rows-missing.png", "the image is incomplete: 54 of its 64 rows could not be read"},
    {"deflate-damaged.png", "the image is incomplete"},
    {"crc-mismatch.png", "not an image that can be read"},
    {"bad-frame.jpg", "not an image that can be read"},
    {"huge-header.png", "the image is 100000x100000, larger than texloom-cli reads"},
    {"huge-header.jpg", "the image is 65000x65000, larger than texloom-cli reads"},
    {"zero.jpg", "not an image that can be read"},
    {"folder.png", "Is a directory"},
};

TEST_F(HostileFileTest, RefusedAsInput)
{
  for (const HostileCase &c : kHostile) {
    SCOPED_TRACE(c.file);
    expect_refused({c.file, "-o", "out.png"}, 1, std::string(c.file) + ": " + c.words);
  }
}

// gdk-pixbuf reports every row of these as read and makes up the rows of the missing passes.
TEST_F(HostileFileTest, InterlacedPassesMissing)
{
  for (int passes = 1; passes <= 6; passes++) {
    SCOPED_TRACE(passes);
    const std::string name = passes_name(passes);
    expect_refused({name, "-o", "out.png"}, 1,
                   name + ": the image is incomplete: its image data ends before its last rows");
  }
}

// A GIF's 64 x 32 frame at row 16 of its 64 x 64 canvas: the image is the canvas, transparent
// around the frame, as other readers show it.
TEST_F(HostileFileTest, GifFrameSmallerThanItsCanvas)
{
  draw_mask("mask.png", 64, 64, [](int x, int y) { return x == 30 && y == 30; });
  const CliRun result = run({"small-frame.gif", "--mask", "mask.png", "-q", "-o", "out.png"});
  ASSERT_EQ(result.status, 0) << result.err;
  GdkPixbuf *out = load("out.png");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(out), 64);
  EXPECT_EQ(gdk_pixbuf_get_height(out), 64);
  for (int y : {0, 15, 48, 63})
    EXPECT_EQ(pixel_of(out, 5, y).a, 0) << y;
  EXPECT_EQ(pixel_of(out, 5, 16), (Rgba{255, 0, 0, 255}));
  g_object_unref(out);
}

// Every option that names an image reads it the same way.
TEST_F(HostileFileTest, RefusedInEveryRole)
{
  const std::vector<std::vector<std::string>> roles = {
      {"plain.png", "--mask", "@"},
      {"plain.png", "--corpus", "@"},
      {"plain.png", "--corpus-mask", "@"},
      {"plain.png", "--input-map", "@", "--output-map", "plain.png"},
      {"plain.png", "--input-map", "plain.png", "--output-map", "@"},
      {"plain.png", "--size", "8x8", "--input-map", "plain.png", "--output-map", "@"},
  };
  for (const char *file : {"cut-in-scan.jpg", "huge-header.png", "folder.png"}) {
    for (std::vector<std::string> args : roles) {
      std::replace(args.begin(), args.end(), std::string("@"), std::string(file));
      SCOPED_TRACE(args[1] + " " + file);
      args.insert(args.end(), {"-o", "out.png"});
      expect_refused(args, 1, std::string(file) + ": ");
    }
  }
}

// A folder that cannot be written to, through a file, or that the system owns: nothing is
// written anywhere, and an older result is left as it was.
TEST_F(HostileFileTest, OutputFolderThatCannotBeWritten)
{
  expect_refused({"plain.png", "-o", "plain.png/out.png"}, 1, "plain.png/out.png: cannot write");
  const CliRun result = run({"plain.png", "-o", "/proc/texloom-out.png"});
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_NE(result.err.find("/proc/texloom-out.png: cannot write"), std::string::npos)
      << result.err;
  EXPECT_FALSE(g_file_test("/proc/texloom-out.png", G_FILE_TEST_EXISTS));
}

TEST_F(HostileFileTest, ReadOnlyOutputFolder)
{
  if (geteuid() == 0)
    GTEST_SKIP() << "a read-only folder binds no one running as root";
  ASSERT_EQ(g_mkdir(path("locked").c_str(), 0555), 0);
  expect_refused({"plain.png", "-o", "locked/out.png"}, 1, "locked/out.png: cannot write");
  EXPECT_EQ(g_rmdir(path("locked").c_str()), 0);
}

} // namespace
