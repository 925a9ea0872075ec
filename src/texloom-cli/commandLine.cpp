// texloom-cli: the synthesis engine on image files, without GIMP, for batch work, pipelines
// and benchmarks. Reads images with gdk-pixbuf, runs the engine once, writes PNG.
#include <cstdio>
#include <unistd.h>

#include "cliOptions.h"
#include "engineTypes.h"
#include "exitStatus.h"
#include "filterMethod.h"
#include "interrupt.h"
#include "jobImages.h"
#include "jobMaps.h"
#include "memoryNeed.h"
#include "messages.h"
#include "pendingOutput.h"
#include "progressBar.h"

namespace
{

struct Job {
  const CliOptions *options;
  PendingOutput output;
  JobImages images;
  JobMaps maps;
};

// What the chosen method would hold at once on these maps, as the engine reckons it.
guint64 method_memory_need(const CliOptions *options, const JobMaps *maps)
{
  if (options->method != CLI_METHOD_PATCH)
    return pixelMethodMemoryNeed(&maps->target, &maps->corpus, options->engine.matchContextType,
                                 FALSE);
  return patchFillMemoryNeed((guint64)maps->target.width * maps->target.height,
                             (guint64)maps->corpus.width * maps->corpus.height, 0);
}

// The engine's own findings, in the words of this program's files and options.
int report_engine_result(int result, const CliOptions *options, const JobMaps *maps)
{
  const char *source = options->corpusMask ? options->corpusMask
                       : options->corpus   ? options->corpus
                                           : options->input;
  switch (result) {
  case IMAGE_SYNTH_SUCCESS:
    return EXIT_STATUS_OK;
  case IMAGE_SYNTH_ERROR_EMPTY_TARGET:
    report("%s: the mask selects no pixel to synthesize",
           options->mask ? options->mask : options->input);
    return EXIT_STATUS_FAILURE;
  case IMAGE_SYNTH_ERROR_EMPTY_CORPUS:
    if (options->mode == CLI_MODE_HEAL && options->healFrom == SAMPLE_WHOLE_LAYER)
      report("%s: the texture source is empty: no usable, non-transparent pixel lies outside "
             "the mask",
             options->mask);
    else if (options->mode == CLI_MODE_HEAL)
      report("%s: the texture source is empty: no usable, non-transparent pixel lies within "
             "%u pixels around the mask",
             options->mask, options->healRadius);
    else
      report("%s: the texture source is empty. Does any selection include non-transparent "
             "pixels?",
             source);
    return EXIT_STATUS_FAILURE;
  case IMAGE_SYNTH_ERROR_OUT_OF_MEMORY: {
    char *need = g_format_size(method_memory_need(options, maps));
    report("the job is too large for the memory this process may use: filling %ux%u pixels "
           "needs about %s more",
           maps->target.width, maps->target.height, need);
    g_free(need);
    return EXIT_STATUS_FAILURE;
  }
  default:
    report("the engine refused the settings (error %d)", result);
    return EXIT_STATUS_FAILURE;
  }
}

int load_stage(Job *job)
{
  return load_job_images(job->options, &job->images);
}

// The maps hold what the engine needs of the images; the masks can go now.
int prepare_stage(Job *job)
{
  const int status = prepare_job_maps(job->options, &job->images, &job->maps);
  free_job_images(&job->images);
  return status;
}

// The chosen method on the maps; both report progress and stop on the interrupt flag alike.
int run_method(const CliOptions *options, JobMaps *maps, ProgressBar *bar)
{
  return run_method_with_sources(
      options->method == CLI_METHOD_PATCH ? FILTER_METHOD_PATCH : FILTER_METHOD_PIXEL,
      options->correctTones, options->engine, &maps->indices, &maps->target, &maps->corpus,
      update_progress_bar, bar, interrupt_cancel_flag(), nullptr, nullptr);
}

int synthesis_stage(Job *job)
{
  ProgressBar bar;
  start_progress_bar(&bar, job->options->progress);
  const int result = run_method(job->options, &job->maps, &bar);
  finish_progress_bar(&bar, result == IMAGE_SYNTH_SUCCESS && interrupt_signal() == 0);
  return report_engine_result(result, job->options, &job->maps);
}

// The last look at the cancel flag comes before the rename: once the file is in place the
// job is done, whatever arrives after; so is a direct output once all of it is written. An
// interrupt before that fails the stage, and the signal is what gets reported.
int writing_stage(Job *job)
{
  store_job_result(&job->maps);
  const int status = write_pending_output(&job->output, job->maps.result);
  if (status != EXIT_STATUS_OK)
    return status;
  if (interrupt_signal() != 0 && !job->output.direct)
    return EXIT_STATUS_FAILURE;
  return commit_pending_output(&job->output);
}

struct Stage {
  const char *name;
  int (*run)(Job *job);
};

constexpr Stage STAGES[] = {
    {"loading", load_stage},
    {"preparation", prepare_stage},
    {"synthesis", synthesis_stage},
    {"writing", writing_stage},
};

int interrupted(const Job *job)
{
  report("interrupted: %s was not written", job->options->output);
  return EXIT_STATUS_SIGNAL_BASE + interrupt_signal();
}

// Runs the stages in order until one fails or a signal arrives. A stage that a signal cut
// short may fail for that reason alone, so the signal is what gets reported.
int run_stages(Job *job)
{
  for (const Stage &stage : STAGES) {
    if (interrupt_signal() != 0)
      return interrupted(job);
    const gint64 start = g_get_monotonic_time();
    const int status = stage.run(job);
    if (job->options->timings)
      report("%s %.3f s", stage.name, (double)(g_get_monotonic_time() - start) / 1e6);
    if (status != EXIT_STATUS_OK)
      return interrupt_signal() != 0 ? interrupted(job) : status;
  }
  return EXIT_STATUS_OK;
}

int run_job(const CliOptions *options)
{
  Job job = {};
  job.options = options;
  int status = open_pending_output(options->output, &job.output);
  if (status == EXIT_STATUS_OK)
    status = run_stages(&job);
  free_job_images(&job.images);
  free_job_maps(&job.maps);
  release_pending_output(&job.output);
  return status;
}

} // namespace

int main(int argc, char **argv)
{
  install_interrupt_handlers();
  CliOptions options;
  const int status = parse_cli_options(argc, argv, isatty(STDERR_FILENO), &options);
  if (status != EXIT_STATUS_OK)
    return status;
  switch (options.request) {
  case CLI_REQUEST_HELP:
    print_help();
    return EXIT_STATUS_OK;
  case CLI_REQUEST_VERSION:
    print_version();
    return EXIT_STATUS_OK;
  case CLI_REQUEST_RUN:
    break;
  }
  return run_job(&options);
}
