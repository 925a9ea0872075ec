// The engine's maps built from plain 8-bit buffers, and the exact copies made from its sources.
#include "synthesis.h"

#include <cstring>

#include "imageFormatIndicies.h"
#include "mapIndex.h"

// Both methods report from a worker thread, one at a time, while the calling thread only waits for
// the workers, so the plug-in's connection to GIMP is used by one thread at a time. It may report a
// little over 100 percent.
static void forward_progress(int percent, void *)
{
  gimp_progress_update(CLAMP(percent / 100.0, 0.0, 1.0));
}

// The cells: selection, colour channels, alpha (when the layout has it), map channels.
static void fill_map(const SynthesisSide *side, const TFormatIndices *indices, guint colours,
                     guint map_channels, Map *map)
{
  new_pixmap(map, side->width, side->height, indices->total_bpp);
  std::memset(map->data->data, 0, (gsize)side->width * side->height * indices->total_bpp);
  const guint eight_bpp = colours + (side->has_alpha ? 1 : 0);
  for (gint y = 0; y < side->height; y++)
    for (gint x = 0; x < side->width; x++) {
      const gsize i = (gsize)y * side->width + x;
      Pixelel *cell = pixmap_index(map, Coordinates{x, y});
      cell[0] = side->mask[i];
      std::memcpy(cell + 1, side->eight + i * eight_bpp, colours);
      if (side->has_alpha)
        cell[indices->alpha_bip] = side->eight[i * eight_bpp + colours];
      if (side->map != nullptr)
        std::memcpy(cell + indices->map_start_bip, side->map + i * map_channels, map_channels);
    }
}

int synthesize_sources(const SynthesisCall *call, SynthesisResult *synthesis)
{
  TFormatIndices indices;
  prepareImageFormatIndices(&indices, call->colour_channels, call->map_channels,
                            call->target.has_alpha, call->corpus.has_alpha, call->map_channels > 0);
  Map target, corpus;
  fill_map(&call->target, &indices, call->colour_channels, call->map_channels, &target);
  fill_map(&call->corpus, &indices, call->colour_channels, call->map_channels, &corpus);
  gimp_progress_update(0.0);
  int cancel = 0;
  const int result = run_method_with_sources(call->method, call->correct_tones, call->parameters,
                                             &indices, &target, &corpus, forward_progress, nullptr,
                                             &cancel, &synthesis->sources, &synthesis->tones);
  free_map(&target);
  free_map(&corpus);
  return result;
}

void free_synthesis_result(SynthesisResult *result)
{
  free_map(&result->sources);
  g_free(result->tones);
  result->tones = nullptr;
}

// Blends one pixel's colour towards the source's in floating point of the same encoding.
struct Blender {
  const Babl *to_float;
  const Babl *from_float;
  gint components;
  gint colours;

  explicit Blender(NativeLayout layout)
  {
    const gint n = babl_format_get_n_components(layout.format);
    const gboolean alpha = babl_format_has_alpha(layout.format);
    // The same model (channels and encoding) with float components.
    gchar *name =
        g_strconcat(babl_get_name(babl_format_get_model(layout.format)), " float", nullptr);
    const Babl *float_format = babl_format_with_space(name, layout.format);
    g_free(name);
    to_float = babl_fish(layout.format, float_format);
    from_float = babl_fish(float_format, layout.format);
    components = n;
    colours = alpha ? n - 1 : n;
  }

  void blend(const guchar *source, gfloat amount, guchar *target) const
  {
    gfloat from[8], to[8];
    babl_process(to_float, source, from, 1);
    babl_process(to_float, target, to, 1);
    for (gint c = 0; c < colours; c++)
      to[c] += (from[c] - to[c]) * amount;
    babl_process(from_float, to, target, 1);
  }
};

// Adds a tone correction to a pixel in the float form of the engine's encoding (perceptual, in
// the layout's colour space), alpha carried along.
struct ToneAdder {
  const Babl *to_float;
  const Babl *from_float;
  gint colours;

  explicit ToneAdder(NativeLayout layout)
  {
    const gint n = babl_format_get_n_components(layout.format);
    const gboolean alpha = babl_format_has_alpha(layout.format);
    colours = alpha ? n - 1 : n;
    const char *name = colours == 3 ? (alpha ? "R'G'B'A float" : "R'G'B' float")
                                    : (alpha ? "Y'A float" : "Y' float");
    const Babl *float_format = babl_format_with_space(name, layout.format);
    to_float = babl_fish(layout.format, float_format);
    from_float = babl_fish(float_format, layout.format);
  }

  // corrected = source + tone / 255 in every colour channel, in layout.
  void add(const guchar *source, const gfloat *tone, guchar *corrected) const
  {
    gfloat value[8];
    babl_process(to_float, source, value, 1);
    for (gint c = 0; c < colours; c++) {
      // A value beyond the range stays where it was, and none is pushed out of it.
      const gfloat low = MIN(0.0f, value[c]), high = MAX(1.0f, value[c]);
      value[c] = CLAMP(value[c] + tone[c] / 255.0f, low, high);
    }
    babl_process(from_float, value, corrected, 1);
  }
};

void copy_sources(const SynthesisResult *result, NativeLayout layout, const guchar *corpus,
                  gint corpus_width, const gfloat *amount, guchar *target)
{
  const Blender blender(layout);
  const ToneAdder adder(layout);
  const Map *sources = &result->sources;
  Map *cells = const_cast<Map *>(sources);
  guchar corrected[64];
  g_assert(layout.bpp <= (gint)sizeof corrected);
  for (gint y = 0; y < (gint)sources->height; y++)
    for (gint x = 0; x < (gint)sources->width; x++) {
      const Coordinates from = *coordmap_index(cells, Coordinates{x, y});
      if (from.x < 0)
        continue;
      const gsize to_pixel = (gsize)y * sources->width + x;
      const guchar *source = corpus + ((gsize)from.y * corpus_width + from.x) * layout.bpp;
      if (result->tones != nullptr) {
        adder.add(source, result->tones + to_pixel * adder.colours, corrected);
        source = corrected;
      }
      guchar *pixel = target + to_pixel * layout.bpp;
      const gfloat share = amount != nullptr ? amount[to_pixel] : 1.0f;
      if (share >= 1.0f)
        std::memcpy(pixel, source, layout.colour_bytes);
      else if (share > 0.0f)
        blender.blend(source, share, pixel);
    }
}
