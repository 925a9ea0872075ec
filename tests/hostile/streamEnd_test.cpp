// The walk that tells a whole PNG or JPEG from one cut short, on the fixtures: cut at every
// length, fed in pieces of every size, with data after the end, and on what is no PNG or JPEG.
#include <string>

#include <gtest/gtest.h>

#include "streamEnd.h"

namespace
{

std::string fixture(const std::string &name)
{
  char *text = nullptr;
  gsize length = 0;
  EXPECT_TRUE(g_file_get_contents((std::string(HOSTILE_FILES) + "/" + name).c_str(), &text, &length,
                                  nullptr))
      << name;
  std::string result(text ? text : "", length);
  g_free(text);
  return result;
}

gboolean cut_short(const std::string &bytes, size_t piece)
{
  StreamEnd stream;
  stream_end_init(&stream);
  for (size_t at = 0; at < bytes.size(); at += piece)
    stream_end_feed(&stream, (const guchar *)bytes.data() + at, MIN(piece, bytes.size() - at));
  const gboolean cut = stream_end_is_cut_short(&stream);
  stream_end_clear(&stream);
  return cut;
}

const char *const kWhole[] = {"plain.png", "interlaced.png", "baseline.jpg", "progressive.jpg"};

TEST(StreamEnd, WholeFilesInPiecesOfAnySize)
{
  for (const char *name : kWhole) {
    SCOPED_TRACE(name);
    const std::string bytes = fixture(name);
    for (size_t piece = 1; piece <= 64; piece++)
      EXPECT_FALSE(cut_short(bytes, piece)) << piece;
    EXPECT_FALSE(cut_short(bytes + std::string(300, '\xff') + "trailer", 4096));
  }
}

TEST(StreamEnd, EveryShorterLengthIsCutShort)
{
  for (const char *name : kWhole) {
    SCOPED_TRACE(name);
    const std::string bytes = fixture(name);
    // Below the signature the kind is not known yet, and nothing is claimed.
    for (size_t length = 8; length < bytes.size(); length++)
      EXPECT_TRUE(cut_short(bytes.substr(0, length), 7)) << length;
  }
}

TEST(StreamEnd, OtherFilesAreNotJudged)
{
  for (const std::string &bytes : {fixture("plain.bmp"), std::string("GIF89a..."), std::string(),
                                   std::string("\xff\xd8\x12\x34", 4)})
    EXPECT_FALSE(cut_short(bytes, 3));
}

} // namespace
