// One fuzz case of the engine: turns arbitrary bytes into maps, a cell layout and settings,
// runs engine once and the patch fill on the same maps, and checks what each promises its
// caller. Shared by the libFuzzer target and by the test that replays the stored corpus in
// every build.
#pragma once

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <glib.h>

#include "pixel/engine.h"
#include "mapIndex.h"
#include "patchfill/patchFill.h"

namespace enginefuzz
{

// The largest side of a fuzzed map: big enough for every fill order and tiling to matter,
// small enough for thousands of runs a second.
constexpr guint MAX_SIDE = 40;

// Reads the input front to back; past its end every read gives 0, so any input decodes.
struct ByteReader {
  const uint8_t *data;
  size_t size;
  size_t at;
};

inline uint8_t next_byte(ByteReader *reader)
{
  return reader->at < reader->size ? reader->data[reader->at++] : 0;
}

inline uint64_t next_u64(ByteReader *reader)
{
  uint64_t value = 0;
  for (int i = 0; i < 8; i++)
    value = value << 8 | next_byte(reader);
  return value;
}

// Doubles: a value worth trying (in range, at the edges, NaN, infinities) or raw bits.
inline double next_double(ByteReader *reader, const double (&table)[16])
{
  const uint8_t choice = next_byte(reader);
  if (choice < 192)
    return table[choice % 16];
  const uint64_t bits = next_u64(reader);
  double value;
  memcpy(&value, &bits, sizeof value);
  return value;
}

constexpr double MAP_WEIGHTS[16] = {0.5,     0.01,    1.0,     0.0,      -0.0,      -1.0,
                                    1e-30,   1e30,    NAN,     INFINITY, -INFINITY, DBL_MAX,
                                    DBL_MIN, 16383.0, 16385.0, 0.25};
constexpr double SENSITIVITIES[16] = {0.117,  0.01,  1.0,    0.0,      -0.0,      -0.117,
                                      1e-30,  1e30,  NAN,    INFINITY, -INFINITY, DBL_MAX,
                                      5e-324, 1e-45, 3.5e38, 100.0};
constexpr int FLAGS[8] = {0, 1, 0, 1, 2, -1, INT_MIN, INT_MAX};
constexpr int CONTEXT_TYPES[8] = {INT_MIN, INT_MAX, -1000, 1000, 9, -1, 0, 8};
constexpr unsigned PATCH_SIZES[8] = {64, 65, UINT_MAX, 0x80000000u, 1000, 63, 1, 0};
// Up to the plug-in's default of 200 and a little over: a thousand probes on a 40 x 40 target
// take seconds under the sanitizers and find nothing that fewer do not.
constexpr unsigned PROBE_COUNTS[8] = {0, 1, 200, 300, 64, 0, 1, 2};

// How a stream byte becomes a selection value. Plain bytes would almost never give 255,
// the only value that makes a corpus pixel usable.
enum SelectionStyle { MIXED = 0, ALL_FULL = 1, ALL_NONE = 2, RAW = 3 };

inline uint8_t target_selection(SelectionStyle style, uint8_t v)
{
  switch (style) {
  case ALL_FULL:
    return 255;
  case ALL_NONE:
    return 0;
  case RAW:
    return v;
  case MIXED:
    break;
  }
  const uint8_t kinds[4] = {0, 255, 0, (uint8_t)(v >> 2)};
  return kinds[v & 3];
}

inline uint8_t corpus_selection(SelectionStyle style, uint8_t v)
{
  if (style == MIXED) {
    const uint8_t kinds[4] = {255, 255, 0, (uint8_t)(1 + v % 254)};
    return kinds[v & 3];
  }
  return target_selection(style, v);
}

// Alpha 0 and 255 are the values the engine treats specially; give them a fair share.
inline uint8_t alpha_value(uint8_t v)
{
  const uint8_t kinds[4] = {0, 255, v, v};
  return kinds[v & 3];
}

// Everything one engine call takes, decoded from the input.
struct Case {
  TImageSynthParameters parameters;
  TFormatIndices indices;
  Map target;
  Map corpus;
  int cancelMode; // 0: never, 1: set before the call, 2: set by the first progress report
};

inline void decode_layout(ByteReader *reader, TFormatIndices *indices)
{
  const uint8_t b = next_byte(reader);
  const guint colours = (b & 1) ? 3 : 1;
  const gboolean alphaTarget = (b >> 1) & 1;
  const gboolean alphaCorpus = (b >> 2) & 1;
  const guint mapChannels[3] = {0, 1, 3};
  const guint maps = mapChannels[(b >> 3) % 3];
  prepareImageFormatIndices(indices, colours, maps, alphaTarget, alphaCorpus, maps != 0);
}

inline void decode_parameters(ByteReader *reader, TImageSynthParameters *p)
{
  p->isMakeSeamlesslyTileableHorizontally = FLAGS[next_byte(reader) & 7];
  p->isMakeSeamlesslyTileableVertically = FLAGS[next_byte(reader) & 7];
  const uint8_t context = next_byte(reader);
  p->matchContextType = context < 224 ? context % 13 - 2 : CONTEXT_TYPES[context & 7];
  p->mapWeight = next_double(reader, MAP_WEIGHTS);
  p->sensitivityToOutliers = next_double(reader, SENSITIVITIES);
  const uint8_t patch = next_byte(reader);
  p->patchSize = patch < 200 ? patch % 70 : PATCH_SIZES[patch & 7];
  const uint8_t probes = next_byte(reader);
  p->maxProbeCount = probes < 224 ? probes % 32 : PROBE_COUNTS[probes & 7];
}

// Fills every cell of map from the pixel stream, cycling through it.
inline void fill_map(Map *map, const TFormatIndices *indices, gboolean hasAlpha, bool isCorpus,
                     SelectionStyle style, const std::vector<uint8_t> &stream, size_t *at)
{
  for (guint y = 0; y < map->height; y++)
    for (guint x = 0; x < map->width; x++) {
      Pixelel *cell = pixmap_index(map, Coordinates{(gint)x, (gint)y});
      for (guint k = 0; k < indices->total_bpp; k++) {
        const uint8_t v = stream.empty() ? 0 : stream[(*at)++ % stream.size()];
        cell[k] = v;
        if (k == 0)
          cell[k] = isCorpus ? corpus_selection(style, v) : target_selection(style, v);
        else if (hasAlpha && k == indices->alpha_bip && k >= indices->colorEndBip)
          cell[k] = alpha_value(v);
      }
    }
}

inline void decode_case(const uint8_t *data, size_t size, Case *c)
{
  ByteReader reader = {data, size, 0};
  decode_layout(&reader, &c->indices);
  const guint tw = next_byte(&reader) % (MAX_SIDE + 1);
  const guint th = next_byte(&reader) % (MAX_SIDE + 1);
  const guint cw = next_byte(&reader) % (MAX_SIDE + 1);
  const guint ch = next_byte(&reader) % (MAX_SIDE + 1);
  decode_parameters(&reader, &c->parameters);
  c->cancelMode = next_byte(&reader) % 8;
  c->cancelMode = c->cancelMode < 6 ? 0 : c->cancelMode - 5;
  const SelectionStyle targetStyle = (SelectionStyle)(next_byte(&reader) % 4);
  const SelectionStyle corpusStyle = (SelectionStyle)(next_byte(&reader) % 4);
  const std::vector<uint8_t> stream(data + reader.at, data + size);
  size_t at = 0;
  new_pixmap(&c->target, tw, th, c->indices.total_bpp);
  new_pixmap(&c->corpus, cw, ch, c->indices.total_bpp);
  fill_map(&c->target, &c->indices, c->indices.isAlphaTarget, false, targetStyle, stream, &at);
  fill_map(&c->corpus, &c->indices, c->indices.isAlphaSource, true, corpusStyle, stream, &at);
}

inline std::vector<uint8_t> map_bytes(const Map *map)
{
  const size_t n = (size_t)map->width * map->height * map->depth;
  const uint8_t *bytes = (const uint8_t *)map->data->data;
  return std::vector<uint8_t>(bytes, bytes + n);
}

inline bool is_usable_corpus(const Case *c, const Pixelel *cell)
{
  return cell[0] == 255 && (!c->indices.isAlphaSource || cell[c->indices.alpha_bip] != 0);
}

// The emptiness checks that both methods make, target first.
inline int expected_result_without_settings(const Case *c)
{
  const std::vector<uint8_t> t = map_bytes(&c->target);
  bool anyTarget = false;
  for (size_t i = 0; i < t.size(); i += c->target.depth)
    anyTarget = anyTarget || t[i] != 0;
  if (!anyTarget)
    return IMAGE_SYNTH_ERROR_EMPTY_TARGET;
  const std::vector<uint8_t> s = map_bytes(&c->corpus);
  bool anyCorpus = false;
  for (size_t i = 0; i < s.size(); i += c->corpus.depth)
    anyCorpus = anyCorpus || is_usable_corpus(c, &s[i]);
  if (!anyCorpus)
    return IMAGE_SYNTH_ERROR_EMPTY_CORPUS;
  return IMAGE_SYNTH_SUCCESS;
}

// The code engine must give: its checks in the order the engine makes them.
inline int expected_result(const Case *c)
{
  if (c->parameters.patchSize > 64)
    return IMAGE_SYNTH_ERROR_PATCH_SIZE_EXCEEDED;
  const int empty = expected_result_without_settings(c);
  if (empty != IMAGE_SYNTH_SUCCESS)
    return empty;
  if (c->parameters.matchContextType < 0 || c->parameters.matchContextType > 8)
    return IMAGE_SYNTH_ERROR_MATCH_CONTEXT_TYPE_RANGE;
  return IMAGE_SYNTH_SUCCESS;
}

// The code patchFill must give: it takes no patch size, context or probes, so only the
// emptiness of the maps decides.
inline int expected_patch_result(const Case *c)
{
  return expected_result_without_settings(c);
}

// What the progress callback saw. It must run on a worker thread, never on two at once, and
// each percentage must be above the one before.
struct ProgressLog {
  GThread *caller;
  int *cancelFlag;
  int cancelMode;
  std::atomic<int> calls;
  std::atomic<int> inside;
  std::atomic<int> last;
  std::atomic<bool> broken;
  char why[160];
};

inline void on_progress(int percent, void *context)
{
  ProgressLog *log = (ProgressLog *)context;
  if (log->inside.fetch_add(1) != 0 && !log->broken.exchange(true))
    g_snprintf(log->why, sizeof log->why, "progress callback entered by two threads");
  if (g_thread_self() == log->caller && !log->broken.exchange(true))
    g_snprintf(log->why, sizeof log->why, "progress callback on the calling thread");
  if (percent <= log->last.load() && !log->broken.exchange(true))
    g_snprintf(log->why, sizeof log->why, "progress %d after %d", percent, log->last.load());
  log->last = percent;
  if (log->cancelMode == 2)
    std::atomic_ref<int>(*log->cancelFlag).store(1);
  log->calls++;
  log->inside--;
}

inline uint32_t colour_key(const Pixelel *cell, guint colorEndBip)
{
  uint32_t key = 0;
  for (guint k = 1; k < colorEndBip; k++)
    key = key << 8 | cell[k];
  return key;
}

// What a patch fill with the tone step hands out: each filled cell's source and correction.
struct Corrected {
  Map sources;
  float *tones;
};

// The colour a corrected cell must hold: its source's plus the correction, rounded and clamped.
inline bool holds_corrected_source(const Case *c, const Corrected *corrected, size_t cell,
                                   const uint8_t *now)
{
  const Coordinates at = {(gint)(cell % c->target.width), (gint)(cell / c->target.width)};
  const Coordinates from = *coordmap_index(const_cast<Map *>(&corrected->sources), at);
  if (from.x < 0 || !is_usable_corpus(c, pixmap_index(&c->corpus, from)))
    return false;
  const guint colours = c->indices.colorEndBip - 1u;
  for (guint k = 0; k < colours; k++) {
    const float value = std::nearbyint(pixmap_index(&c->corpus, from)[1 + k] +
                                       corrected->tones[cell * colours + k]);
    if (now[1 + k] != (uint8_t)std::clamp(value, 0.0f, 255.0f))
      return false;
  }
  return true;
}

// After a success: only colour pixelels of selected cells changed, and each changed cell
// holds the colour of a usable corpus cell: fully selected and not transparent; with the tone
// step (corrected not null), that colour plus the cell's correction.
inline bool check_success(const Case *c, const std::vector<uint8_t> &before,
                          const Corrected *corrected, std::string *why)
{
  const guint depth = c->target.depth;
  const guint colorEnd = c->indices.colorEndBip;
  const std::vector<uint8_t> corpus = map_bytes(&c->corpus);
  std::set<uint32_t> sources;
  for (size_t i = 0; i < corpus.size(); i += depth)
    if (is_usable_corpus(c, &corpus[i]))
      sources.insert(colour_key(&corpus[i], colorEnd));
  const std::vector<uint8_t> after = map_bytes(&c->target);
  for (size_t cell = 0; cell < after.size() / depth; cell++) {
    const uint8_t *was = &before[cell * depth];
    const uint8_t *now = &after[cell * depth];
    if (memcmp(was, now, depth) == 0)
      continue;
    const bool outsideColour =
        memcmp(was, now, 1) != 0 || memcmp(was + colorEnd, now + colorEnd, depth - colorEnd) != 0;
    if (outsideColour || was[0] == 0) {
      *why = "cell " + std::to_string(cell) + " changed outside the selected colour pixelels";
      return false;
    }
    if (corrected == nullptr && !sources.count(colour_key(now, colorEnd))) {
      *why = "cell " + std::to_string(cell) + " holds a colour no source corpus cell has";
      return false;
    }
    if (corrected != nullptr && !holds_corrected_source(c, corrected, cell, now)) {
      *why = "cell " + std::to_string(cell) + " is not its source corrected";
      return false;
    }
  }
  return true;
}

// The promises every call keeps, whatever the method: the corpus as it was, the progress
// rules, a failure that changes nothing and reports nothing, and a success that changes only
// selected colour to usable corpus colours, corrected where corrected is not null.
inline bool check_call(const Case *c, const char *method, int result, int expected,
                       const std::vector<uint8_t> &targetBefore,
                       const std::vector<uint8_t> &corpusBefore, const ProgressLog &log,
                       const Corrected *corrected, std::string *why)
{
  const std::string name = method;
  if (result != expected) {
    *why = name + " gave " + std::to_string(result) + ", expected " + std::to_string(expected);
    return false;
  }
  if (map_bytes(&c->corpus) != corpusBefore) {
    *why = name + ": the corpus map changed";
    return false;
  }
  if (log.broken) {
    *why = name + ": " + log.why;
    return false;
  }
  if (result != IMAGE_SYNTH_SUCCESS && map_bytes(&c->target) != targetBefore) {
    *why = name + ": the target map changed on a failure";
    return false;
  }
  if (result != IMAGE_SYNTH_SUCCESS && log.calls != 0) {
    *why = name + ": progress reported on a failure";
    return false;
  }
  if (result == IMAGE_SYNTH_SUCCESS && !check_success(c, targetBefore, corrected, why)) {
    *why = name + ": " + *why;
    return false;
  }
  return true;
}

inline void restore(Map *map, const std::vector<uint8_t> &bytes)
{
  if (!bytes.empty())
    memcpy(map->data->data, bytes.data(), bytes.size());
}

// The patch fill on the case's maps, with the case's tiling, map weight and cancel mode, on a
// thread count the sizes choose, and with the tone step in every other case by their sizes;
// without cancelling, also on one thread, which must give the same bytes.
inline bool run_patch_case(Case *c, const std::vector<uint8_t> &targetBefore,
                           const std::vector<uint8_t> &corpusBefore, std::string *why)
{
  const guint threads = (c->target.width + c->corpus.height) % 8 + 2;
  const int tones = (c->target.width * 3 + c->target.height + c->corpus.width) % 2;
  const TPatchFillParameters parameters = {c->parameters.isMakeSeamlesslyTileableHorizontally,
                                           c->parameters.isMakeSeamlesslyTileableVertically,
                                           c->parameters.mapWeight, threads, tones};
  int cancelFlag = c->cancelMode == 1;
  ProgressLog log{g_thread_self(), &cancelFlag, c->cancelMode, {0}, {0}, {0}, {false}, {}};
  Corrected corrected = {};
  const int result =
      patchFillWithTones(parameters, &c->indices, &c->target, &c->corpus, on_progress, &log,
                         &cancelFlag, tones ? &corrected.sources : nullptr, &corrected.tones);
  // Cancelled before the copy, nothing was corrected.
  const bool ok =
      check_call(c, "patchFill", result, expected_patch_result(c), targetBefore, corpusBefore, log,
                 corrected.tones != nullptr ? &corrected : nullptr, why);
  if (tones && result == IMAGE_SYNTH_SUCCESS)
    free_map(&corrected.sources);
  g_free(corrected.tones);
  if (!ok)
    return false;
  if (c->cancelMode != 0 || result != IMAGE_SYNTH_SUCCESS)
    return true;
  const std::vector<uint8_t> many = map_bytes(&c->target);
  restore(&c->target, targetBefore);
  TPatchFillParameters single = parameters;
  single.threadCount = 1;
  int never = 0;
  patchFill(single, &c->indices, &c->target, &c->corpus, nullptr, nullptr, &never);
  if (map_bytes(&c->target) != many) {
    *why = "patchFill gave other bytes on one thread than on " + std::to_string(threads);
    return false;
  }
  return true;
}

// Runs one case; false with a reason when engine or patchFill broke a promise. Process-fatal
// faults (sanitizer reports, assertions, leaks) end the process instead.
inline bool run_case(const uint8_t *data, size_t size, std::string *why)
{
  Case c = {};
  decode_case(data, size, &c);
  const std::vector<uint8_t> targetBefore = map_bytes(&c.target);
  const std::vector<uint8_t> corpusBefore = map_bytes(&c.corpus);
  int cancelFlag = c.cancelMode == 1;
  ProgressLog log{g_thread_self(), &cancelFlag, c.cancelMode, {0}, {0}, {0}, {false}, {}};
  const int result =
      engine(c.parameters, &c.indices, &c.target, &c.corpus, on_progress, &log, &cancelFlag);
  bool ok = check_call(&c, "engine", result, expected_result(&c), targetBefore, corpusBefore, log,
                       nullptr, why);
  if (ok) {
    restore(&c.target, targetBefore);
    ok = run_patch_case(&c, targetBefore, corpusBefore, why);
  }
  free_map(&c.target);
  free_map(&c.corpus);
  return ok;
}

} // namespace enginefuzz
