// Replays the engine fuzzer's stored inputs, seeds and past findings alike, in every build:
// so the ThreadSanitizer build runs them too, and a mended finding stays mended.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "../../fuzz/engineFuzzCase.h"

namespace
{

const std::filesystem::path kCorpus =
    std::filesystem::path(__FILE__).parent_path() / "../../fuzz/corpus/engine";

std::vector<uint8_t> read_file(const std::filesystem::path &path)
{
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(EngineFuzzCorpus, EveryStoredInputKeepsTheEnginesPromises)
{
  guint count = 0;
  for (const auto &entry : std::filesystem::directory_iterator(kCorpus)) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::vector<uint8_t> input = read_file(entry.path());
    std::string why;
    EXPECT_TRUE(enginefuzz::run_case(input.data(), input.size(), &why)) << why;
    count++;
  }
  EXPECT_GT(count, 20u) << "the corpus is missing: " << kCorpus;
}

} // namespace
