// Whole engine calls on GIMP's own patterns: wall time, target points per second and peak
// memory of rendering, healing and texture transfer, healing also on 1, 2, 4 and 8 processors,
// and a small hole in a 6000 x 4000 layer healed against the layer itself; and the same kinds
// of job by the patch fill (the cases named "patch ..."), a 300 x 300 hole in 6000 x 4000 too. Each
// measurement runs in a child process of its own so that its peak memory is its own; the two halves
// of a call, the preparation (lists, working maps, offsets) and the synthesis run, are timed apart,
// and the bytes of the two maps are shown beside the peak. Two reference cases show what the
// machine itself gives on 1 and on 8 processors (measure_reference; its points are blocks of
// draws).
//
//   engine_bench                 every case once
//   engine_bench heal            only the cases whose name starts with "heal"
//   engine_bench heal 5          each of them five times: the fastest run, the largest peak
//                                and the median synthesis time
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <glib.h>

#include "pixel/enginePrepare.h"
#include "engineTypes.h"
#include "mapIndex.h"
#include "patchfill/patchFill.h"
#include "pixel/synthesisRun.h"

namespace
{

const char *const PATTERN_DIR = "/usr/share/gimp/2.0/patterns/";

// A pattern's pixels as RGB rows.
struct Pattern {
  guint width = 0;
  guint height = 0;
  std::vector<guint8> rgb;
};

guint32 big_endian(const guint8 *bytes)
{
  return (guint32)bytes[0] << 24 | (guint32)bytes[1] << 16 | (guint32)bytes[2] << 8 | bytes[3];
}

// A GIMP pattern file: a big-endian header (header size, version, width, height, bytes per
// pixel, "GPAT"), the pattern's name up to the header size, then the raw pixels.
bool load_pattern(const char *name, Pattern *pattern)
{
  const std::string path = std::string(PATTERN_DIR) + name;
  gchar *contents = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(path.c_str(), &contents, &length, nullptr))
    return false;
  const guint8 *file = (const guint8 *)contents;
  bool ok = length >= 24 && std::memcmp(file + 20, "GPAT", 4) == 0;
  const guint32 headerSize = ok ? big_endian(file) : 0;
  const guint32 bytes = ok ? big_endian(file + 16) : 0;
  pattern->width = ok ? big_endian(file + 8) : 0;
  pattern->height = ok ? big_endian(file + 12) : 0;
  const guint64 pixels = (guint64)pattern->width * pattern->height;
  ok = ok && bytes >= 1 && bytes <= 4 && headerSize + pixels * bytes <= length;
  for (guint64 i = 0; ok && i < pixels; i++) {
    const guint8 *pixel = file + headerSize + i * bytes;
    for (guint c = 0; c < 3; c++)
      pattern->rgb.push_back(bytes >= 3 ? pixel[c] : pixel[0]);
  }
  g_free(contents);
  return ok;
}

const guint8 *pattern_pixel(const Pattern &pattern, guint x, guint y)
{
  return &pattern.rgb[((y % pattern.height) * pattern.width + x % pattern.width) * 3];
}

// A width x height pixmap with the pattern repeated over it, selection `selection`, and the
// pattern's luminance as the map pixelel when the layout has one.
Map tiled_pixmap(const TFormatIndices &indices, const Pattern &pattern, guint width, guint height,
                 Pixelel selection)
{
  Map map;
  new_pixmap(&map, width, height, indices.total_bpp);
  for (guint y = 0; y < height; y++)
    for (guint x = 0; x < width; x++) {
      Pixelel *cell = pixmap_index(&map, Coordinates{(gint)x, (gint)y});
      const guint8 *rgb = pattern_pixel(pattern, x, y);
      cell[0] = selection;
      std::memcpy(cell + 1, rgb, 3);
      if (indices.map_match_bpp != 0)
        cell[indices.map_start_bip] = (Pixelel)((rgb[0] * 30 + rgb[1] * 59 + rgb[2] * 11) / 100);
    }
  return map;
}

void set_selection(Map *map, guint x0, guint y0, guint size, Pixelel selection)
{
  for (guint y = y0; y < y0 + size; y++)
    for (guint x = x0; x < x0 + size; x++)
      pixmap_index(map, Coordinates{(gint)x, (gint)y})[0] = selection;
}

// The maps of one case, made in the child that measures it.
struct Inputs {
  TFormatIndices indices;
  TImageSynthParameters parameters = {FALSE, FALSE, 1, 0.5, 0.117, 30, 200};
  Map target;
  Map corpus;
  guint targetPoints;
};

typedef bool (*MakeInputs)(Inputs *inputs);

// (a) A 512 x 512 texture rendered from a 128 x 128 pattern, without context.
bool render_texture(Inputs *in)
{
  Pattern marble;
  if (!load_pattern("Stone/pink_marble.pat", &marble))
    return false;
  prepareImageFormatIndices(&in->indices, 3, 0, FALSE, FALSE, FALSE);
  in->parameters.matchContextType = 0;
  in->target = tiled_pixmap(in->indices, marble, 512, 512, 255);
  in->corpus = tiled_pixmap(in->indices, marble, marble.width, marble.height, 255);
  in->targetPoints = 512 * 512;
  return true;
}

// A side x side hole in the middle of a width x height image of cracked stone, healed from
// the rest of the image.
bool heal_square_hole(Inputs *in, guint width, guint height, guint side)
{
  Pattern cracked;
  if (!load_pattern("Stone/cracked.pat", &cracked))
    return false;
  prepareImageFormatIndices(&in->indices, 3, 0, FALSE, FALSE, FALSE);
  in->target = tiled_pixmap(in->indices, cracked, width, height, 0);
  in->corpus = tiled_pixmap(in->indices, cracked, width, height, 255);
  set_selection(&in->target, (width - side) / 2, (height - side) / 2, side, 255);
  set_selection(&in->corpus, (width - side) / 2, (height - side) / 2, side, 0);
  in->targetPoints = side * side;
  return true;
}

// (b) A 64 x 64 hole in a 1024 x 768 image.
bool heal_hole(Inputs *in)
{
  return heal_square_hole(in, 1024, 768, 64);
}

// (c) Texture transfer onto a 256 x 256 target: marble guided from its own luminance to the
// luminance of a paper pattern.
bool transfer_texture(Inputs *in)
{
  Pattern marble, paper;
  if (!load_pattern("Stone/pink_marble.pat", &marble) || !load_pattern("Paper/paper.pat", &paper))
    return false;
  prepareImageFormatIndices(&in->indices, 3, 1, FALSE, FALSE, TRUE);
  in->target = tiled_pixmap(in->indices, paper, 256, 256, 255);
  in->corpus = tiled_pixmap(in->indices, marble, marble.width, marble.height, 255);
  in->targetPoints = 256 * 256;
  return true;
}

// (d) A 100 x 100 hole in a 6000 x 4000 layer, healed against the whole layer: the
// preparation and the working data grow with the layer, the synthesis only with the hole.
bool heal_large_layer(Inputs *in)
{
  return heal_square_hole(in, 6000, 4000, 100);
}

// (e) A 300 x 300 hole in a 6000 x 4000 layer.
bool heal_wide_hole_large_layer(Inputs *in)
{
  return heal_square_hole(in, 6000, 4000, 300);
}

// (f) Uncrop of a 6000 x 4000 layer by 5 % a side: a 6600 x 4400 target whose border of
// 300 and 200 pixels (5 million pixels) is filled outwards from the layer.
bool uncrop_large_layer(Inputs *in)
{
  Pattern cracked;
  if (!load_pattern("Stone/cracked.pat", &cracked))
    return false;
  prepareImageFormatIndices(&in->indices, 3, 0, FALSE, FALSE, FALSE);
  in->parameters.matchContextType = 5; // outwards, as the filter asks
  in->target = tiled_pixmap(in->indices, cracked, 6600, 4400, 255);
  in->corpus = tiled_pixmap(in->indices, cracked, 6000, 4000, 255);
  for (guint y = 200; y < 4200; y++)
    for (guint x = 300; x < 6300; x++)
      pixmap_index(&in->target, Coordinates{(gint)x, (gint)y})[0] = 0;
  in->targetPoints = 6600 * 4400 - 6000 * 4000;
  return true;
}

enum Method { PIXEL, PATCH };

struct Case {
  const char *name;
  MakeInputs make; // nullptr: the machine's reference (measure_reference)
  int processors;  // 0: all
  Method method = PIXEL;
};

const Case kCases[] = {
    {"render 512x512 from 128x128", render_texture, 0},
    {"heal 64x64 in 1024x768", heal_hole, 0},
    {"heal 64x64 in 1024x768", heal_hole, 1},
    {"heal 64x64 in 1024x768", heal_hole, 2},
    {"heal 64x64 in 1024x768", heal_hole, 4},
    {"heal 64x64 in 1024x768", heal_hole, 8},
    {"transfer 256x256, grey maps", transfer_texture, 0},
    {"heal 100x100 in 6000x4000", heal_large_layer, 0},
    {"heal 300x300 in 6000x4000", heal_wide_hole_large_layer, 0},
    {"uncrop 6000x4000 by 5%", uncrop_large_layer, 0},
    {"patch render 512x512 from 128", render_texture, 0, PATCH},
    {"patch heal 64x64 in 1024x768", heal_hole, 0, PATCH},
    {"patch heal 64x64 in 1024x768", heal_hole, 1, PATCH},
    {"patch heal 64x64 in 1024x768", heal_hole, 8, PATCH},
    {"patch transfer 256x256, grey", transfer_texture, 0, PATCH},
    {"patch heal 100x100 in 6000x4000", heal_large_layer, 0, PATCH},
    {"patch heal 300x300 in 6000x4000", heal_wide_hole_large_layer, 0, PATCH},
    {"patch uncrop 6000x4000 by 5%", uncrop_large_layer, 0, PATCH},
    {"reference: independent draws", nullptr, 1},
    {"reference: independent draws", nullptr, 8},
};

// Keeps this process on the first `count` processors that it may run on (all of them for 0),
// as `taskset -c 0-<count-1>` would on an unrestricted process; under `taskset -c 8-15` the
// cases take processors from 8 on.
bool restrict_processors(int count)
{
  cpu_set_t allowed, set;
  CPU_ZERO(&set);
  if (count == 0 || sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
    return count == 0;
  int taken = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; cpu++)
    if (CPU_ISSET(cpu, &allowed)) {
      CPU_SET(cpu, &set);
      taken++;
    }
  return taken == count && sched_setaffinity(0, sizeof(set), &set) == 0;
}

struct Measurement {
  double seconds;
  double preparationSeconds; // of seconds: the engine's preparation; the rest is synthesis
  double cpuSeconds;         // of the whole call, all its threads together
  double mapBytes;           // of the target and the corpus map
  guint targetPoints;
  int result;
  double peakBytes; // filled in by the parent
};

double cpu_seconds()
{
  struct rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double map_bytes(const Map &map)
{
  return (double)map.width * map.height * map.depth;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What the machine itself gives on so many processors, to read the heal's speed-up against:
// eight threads that take blocks of 1000 random draws from one count, each from its own
// generator, and share nothing else, as long on one processor as that heal. Other work on the
// machine, shared caches and the clock hold this below 8x on 8 processors as they do the
// engine.
Measurement measure_reference()
{
  constexpr guint BLOCKS = 20000;
  std::atomic<guint> taken{0};
  const double cpuStart = cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (guint32 seed = 0; seed < 8; seed++)
    threads.emplace_back([&taken, seed] {
      GRand *prng = g_rand_new_with_seed(seed);
      while (taken.fetch_add(1, std::memory_order_relaxed) < BLOCKS)
        for (int draw = 0; draw < 1000; draw++)
          g_rand_int_range(prng, 0, 786432);
      g_rand_free(prng);
    });
  for (std::thread &thread : threads)
    thread.join();
  return Measurement{seconds_since(start), 0, cpu_seconds() - cpuStart, 0, BLOCKS,
                     IMAGE_SYNTH_SUCCESS,  0};
}

// In the child: the two halves of an engine call, as engine makes them (preparation, then the
// synthesis run), timed apart; making the maps is not timed.
Measurement measure(const Case &c)
{
  if (!restrict_processors(c.processors))
    return Measurement{-1, -1, 0, 0, 0, -1, 0};
  if (c.make == nullptr)
    return measure_reference();
  Inputs in;
  if (!c.make(&in))
    return Measurement{-1, -1, 0, 0, 0, -1, 0};
  int cancel = 0;
  const double cpuStart = cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  TPreparedData data;
  // The patch fill has no preparation of its own to time apart: all of it counts as synthesis.
  const TPatchFillParameters patch = {FALSE, FALSE, in.parameters.mapWeight, (unsigned)c.processors,
                                      FALSE};
  int result =
      c.method == PATCH
          ? patchFill(patch, &in.indices, &in.target, &in.corpus, nullptr, nullptr, &cancel)
          : prepareEngineData(&in.parameters, &in.indices, &in.target, &in.corpus, &data);
  const double preparation = c.method == PATCH ? 0 : seconds_since(start);
  if (c.method == PIXEL && result == IMAGE_SYNTH_SUCCESS) {
    result = synthesisRun(in.parameters, &in.indices, &in.target, &in.corpus, &data, nullptr,
                          nullptr, &cancel);
    freePreparedData(&data);
  }
  const double seconds = seconds_since(start);
  const double cpu = cpu_seconds() - cpuStart;
  const double mapBytes = map_bytes(in.target) + map_bytes(in.corpus);
  free_map(&in.target);
  free_map(&in.corpus);
  return Measurement{seconds, preparation, cpu, mapBytes, in.targetPoints, result, 0};
}

// One measurement in a child process; FALSE when it failed.
bool measure_in_child(const Case &c, Measurement *m)
{
  int channel[2];
  if (pipe(channel) != 0)
    return false;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const Measurement m = measure(c);
    const bool written = write(channel[1], &m, sizeof(m)) == (ssize_t)sizeof(m);
    _exit(written ? 0 : 1);
  }
  close(channel[1]);
  *m = Measurement{-1, -1, 0, 0, 0, -1, 0};
  const bool read_ok = child > 0 && read(channel[0], m, sizeof(*m)) == (ssize_t)sizeof(*m);
  close(channel[0]);
  int status = 0;
  struct rusage usage = {};
  if (child > 0)
    wait4(child, &status, 0, &usage);
  m->peakBytes = usage.ru_maxrss * 1024.0;
  return read_ok && m->result == IMAGE_SYNTH_SUCCESS;
}

double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The fastest of `repeats` runs (the one least disturbed by other work on the machine), with
// the largest peak of them all, and the median synthesis time of the runs, which a machine
// shared with other work moves less than it moves the fastest.
bool run_case(const Case &c, int repeats)
{
  Measurement best = {};
  std::vector<double> synthesisSeconds;
  for (int run = 0; run < repeats; run++) {
    Measurement m;
    if (!measure_in_child(c, &m)) {
      std::printf("%-30s failed (result %d; are the GIMP patterns installed?)\n", c.name, m.result);
      return false;
    }
    synthesisSeconds.push_back(m.seconds - m.preparationSeconds);
    const double peak = std::max(best.peakBytes, m.peakBytes);
    if (run == 0 || m.seconds < best.seconds)
      best = m;
    best.peakBytes = peak;
  }
  const double mega = 1024.0 * 1024.0;
  char processors[8];
  std::snprintf(processors, sizeof(processors), "%d", c.processors);
  std::printf("%-32s %5s %9u %9.3f %9.3f %9.3f %9.3f %9.3f %12.0f %9.1f %9.1f\n", c.name,
              c.processors ? processors : "all", best.targetPoints, best.seconds,
              best.preparationSeconds, best.seconds - best.preparationSeconds,
              median(synthesisSeconds), best.cpuSeconds, best.targetPoints / best.seconds,
              best.peakBytes / mega, best.mapBytes / mega);
  std::fflush(stdout);
  return true;
}

} // namespace

int main(int argc, char **argv)
{
  const char *only = argc > 1 ? argv[1] : "";
  const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
  std::printf("%-32s %5s %9s %9s %9s %9s %9s %9s %12s %9s %9s\n", "case", "cpus", "points",
              "wall s", "prep s", "synth s", "synth med", "cpu s", "points/s", "peak MB",
              "maps MB");
  bool ok = true;
  for (const Case &c : kCases)
    if (std::strncmp(c.name, only, std::strlen(only)) == 0)
      ok = run_case(c, repeats) && ok;
  return ok ? 0 : 1;
}
