// A worker's random probes, drawn a few ahead.
#include <glib.h>

#include "probeStream.h"

void prepareProbeStream(TProbeStream *stream, GRand *prng, guint range)
{
  g_assert(range > 0);
  stream->prng = prng;
  // As the list length always was: narrowed to GLib's signed range.
  stream->range = (gint32)range;
  stream->next = 0;
  for (guint k = 0; k < PROBE_LOOKAHEAD; k++)
    stream->ahead[k] = (guint)g_rand_int_range(prng, 0, stream->range);
}
