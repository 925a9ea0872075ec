// A worker's random probes: corpus point indices drawn from the worker's own generator, in draw
// order, a few of them drawn ahead of their use so that the corpus cells of the coming probes
// can be fetched from memory while the current one is scored. Drawing ahead changes nothing
// that the worker computes: every probe takes the next value of the worker's sequence,
// whichever target point or pass it belongs to, so the stream lives as long as the generator.
#pragma once

#include <glib.h>

// How many probes are known ahead of the one being scored.
constexpr guint PROBE_LOOKAHEAD = 8;

// On a cache line of its own: the workers' streams lie side by side and each is written at
// every probe.
struct alignas(64) TProbeStream {
  GRand *prng;                  // the worker's own; nothing else draws from it
  gint32 range;                 // values are drawn from [0, range)
  guint ahead[PROBE_LOOKAHEAD]; // the coming values, a ring starting at `next`
  guint next;
};

// Starts a stream over [0, range) (range > 0), drawing the first values from prng.
void prepareProbeStream(TProbeStream *stream, GRand *prng, guint range);

// The value after the next k (k < PROBE_LOOKAHEAD), without using it up.
inline guint peekProbe(const TProbeStream *stream, guint k)
{
  return stream->ahead[(stream->next + k) % PROBE_LOOKAHEAD];
}

// The next value of the sequence: one draw of g_rand_int_range(prng, 0, range).
inline guint nextProbe(TProbeStream *stream)
{
  const guint value = stream->ahead[stream->next];
  stream->ahead[stream->next] = (guint)g_rand_int_range(stream->prng, 0, stream->range);
  stream->next = (stream->next + 1) % PROBE_LOOKAHEAD;
  return value;
}
