// texloom-quality: coherence and detail of a synthesized image against its source, for the
// comparison with other synthesizers (scripts/compare-gmic).
//
//   texloom-quality [--wrap] [--margin N] [--threads N] OUTPUT SOURCE [MASK]
//
// With MASK (a heal, or a band made tileable): OUTPUT is SOURCE with MASK's pixels filled.
// Without: OUTPUT is a render from the sample SOURCE. Prints one line,
// "coherence C detail D patches Q sources S"; exit status 0, 1 when a file or the case is
// unusable, 2 for a wrong command line.
#include <cstdio>
#include <cstring>
#include <thread>

#include "qualityMeasure.h"

namespace
{

constexpr int DEFAULT_MARGIN = 64;

struct Arguments {
  gboolean wrap = FALSE;
  int margin = DEFAULT_MARGIN;
  int threads = 0; // 0: every processor
  const char *files[3] = {nullptr, nullptr, nullptr};
  int fileCount = 0;
};

gboolean parse_count(const char *text, int lowest, int *value)
{
  guint64 parsed = 0;
  if (text == nullptr || !g_ascii_string_to_unsigned(text, 10, lowest, 1 << 20, &parsed, nullptr))
    return FALSE;
  *value = (int)parsed;
  return TRUE;
}

gboolean parse_arguments(int argc, char **argv, Arguments *arguments)
{
  for (int i = 1; i < argc; i++) {
    const char *arg = argv[i];
    if (strcmp(arg, "--wrap") == 0) {
      arguments->wrap = TRUE;
    } else if (strcmp(arg, "--margin") == 0) {
      if (!parse_count(i + 1 < argc ? argv[++i] : nullptr, 0, &arguments->margin))
        return FALSE;
    } else if (strcmp(arg, "--threads") == 0) {
      if (!parse_count(i + 1 < argc ? argv[++i] : nullptr, 1, &arguments->threads))
        return FALSE;
    } else if (arg[0] == '-' || arguments->fileCount == 3) {
      return FALSE;
    } else {
      arguments->files[arguments->fileCount++] = arg;
    }
  }
  return arguments->fileCount >= 2;
}

} // namespace

int main(int argc, char **argv)
{
  Arguments arguments;
  if (!parse_arguments(argc, argv, &arguments)) {
    fprintf(stderr, "usage: texloom-quality [--wrap] [--margin N] [--threads N] OUTPUT SOURCE "
                    "[MASK]\n");
    return 2;
  }
  RgbImage output, source;
  FillMask mask;
  const gboolean withMask = arguments.fileCount == 3;
  if (!load_rgb_image(arguments.files[0], &output) ||
      !load_rgb_image(arguments.files[1], &source) ||
      (withMask && !load_fill_mask(arguments.files[2], &mask)))
    return 1;
  const int threads = arguments.threads > 0
                          ? arguments.threads
                          : (int)std::max(1u, std::thread::hardware_concurrency());
  const QualityCase qualityCase = {&output,          &source,        withMask ? &mask : nullptr,
                                   arguments.margin, arguments.wrap, threads};
  QualityResult result;
  const char *problem = nullptr;
  if (!measure_quality(qualityCase, &result, &problem)) {
    fprintf(stderr, "texloom-quality: %s: %s\n", arguments.files[0], problem);
    return 1;
  }
  printf("coherence %.4f detail %.4f patches %zu sources %zu\n", result.coherence, result.detail,
         result.queryPatches, result.sourcePatches);
  return 0;
}
