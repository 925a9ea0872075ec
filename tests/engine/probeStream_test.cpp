// A worker's probe stream hands out exactly the generator's sequence of draws, and what it
// shows ahead is what comes next.
#include <gtest/gtest.h>

#include "probeStream.h"

namespace
{

TEST(ProbeStream, GivesTheGeneratorsDrawsInOrderAndShowsTheComingOnes)
{
  for (guint range : {1u, 7u, 64u, 1000003u}) {
    SCOPED_TRACE(range);
    GRand *twin = g_rand_new_with_seed(99);
    TProbeStream stream;
    prepareProbeStream(&stream, g_rand_new_with_seed(99), range);
    for (guint draw = 0; draw < 3 * PROBE_LOOKAHEAD + 5; draw++) {
      const guint coming = peekProbe(&stream, draw % PROBE_LOOKAHEAD);
      GRand *ahead = g_rand_copy(twin);
      for (guint k = 0; k < draw % PROBE_LOOKAHEAD; k++)
        g_rand_int_range(ahead, 0, (gint32)range);
      EXPECT_EQ(coming, (guint)g_rand_int_range(ahead, 0, (gint32)range)) << "draw " << draw;
      g_rand_free(ahead);
      ASSERT_EQ(nextProbe(&stream), (guint)g_rand_int_range(twin, 0, (gint32)range))
          << "draw " << draw;
    }
    g_rand_free(stream.prng);
    g_rand_free(twin);
  }
}

} // namespace
