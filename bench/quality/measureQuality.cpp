// texloom-quality: the quality measures of a synthesized image against its source, for the
// comparison with other synthesizers (scripts/compare-gmic).
//
//   texloom-quality [--wrap] [--margin N] [--threads N] [--truth TRUTH] OUTPUT SOURCE [MASK]
//
// With MASK (a heal, or a band made tileable): OUTPUT is SOURCE with MASK's pixels filled, and
// TRUTH, if given, what those pixels held before. Without: OUTPUT is a render from the sample
// SOURCE. Prints one line of names and values, "coherence C detail D patches Q sources S
// smooth-fill F smooth-around A", then for a render "completeness K", with TRUTH "rms R
// truth-detail T" (the detail that TRUTH has), with MASK "tone-fill F tone-around A", with --wrap
// "join-ratio J join-columns JC inner-columns IC join-rows JR inner-rows IR"; exit status 0, 1 when
// a file or the case is unusable, 2 for a wrong command line.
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
  const char *truth = nullptr;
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
    } else if (strcmp(arg, "--truth") == 0) {
      arguments->truth = i + 1 < argc ? argv[++i] : nullptr;
      if (arguments->truth == nullptr)
        return FALSE;
    } else if (arg[0] == '-' || arguments->fileCount == 3) {
      return FALSE;
    } else {
      arguments->files[arguments->fileCount++] = arg;
    }
  }
  return arguments->fileCount == 3 || (arguments->fileCount == 2 && arguments->truth == nullptr);
}

void print_result(const QualityResult &result, gboolean withMask, gboolean withTruth, gboolean wrap)
{
  printf("coherence %.4f detail %.4f patches %zu sources %zu smooth-fill %.4f smooth-around %.4f",
         result.coherence, result.detail, result.queryPatches, result.sourcePatches,
         result.smoothFill, result.smoothAround);
  if (!withMask)
    printf(" completeness %.4f", result.completeness);
  if (withTruth)
    printf(" rms %.4f truth-detail %.4f", result.rmsError, result.truthDetail);
  if (withMask)
    printf(" tone-fill %.4f tone-around %.4f", result.tone.fill, result.tone.around);
  if (wrap)
    printf(" join-ratio %.4f join-columns %.4f inner-columns %.4f join-rows %.4f inner-rows %.4f",
           join_ratio(result.join), result.join.joinColumns, result.join.innerColumns,
           result.join.joinRows, result.join.innerRows);
  printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
  Arguments arguments;
  if (!parse_arguments(argc, argv, &arguments)) {
    fprintf(stderr, "usage: texloom-quality [--wrap] [--margin N] [--threads N] [--truth TRUTH] "
                    "OUTPUT SOURCE [MASK]\n");
    return 2;
  }
  RgbImage output, source, truth;
  FillMask mask;
  const gboolean withMask = arguments.fileCount == 3;
  if (!load_rgb_image(arguments.files[0], &output) ||
      !load_rgb_image(arguments.files[1], &source) ||
      (withMask && !load_fill_mask(arguments.files[2], &mask)) ||
      (arguments.truth != nullptr && !load_rgb_image(arguments.truth, &truth)))
    return 1;
  const int threads = arguments.threads > 0
                          ? arguments.threads
                          : (int)std::max(1u, std::thread::hardware_concurrency());
  const QualityCase qualityCase = {&output,
                                   &source,
                                   withMask ? &mask : nullptr,
                                   arguments.truth != nullptr ? &truth : nullptr,
                                   arguments.margin,
                                   arguments.wrap,
                                   threads};
  QualityResult result;
  const char *problem = nullptr;
  if (!measure_quality(qualityCase, &result, &problem)) {
    fprintf(stderr, "texloom-quality: %s: %s\n", arguments.files[0], problem);
    return 1;
  }
  print_result(result, withMask, arguments.truth != nullptr, arguments.wrap);
  return 0;
}
