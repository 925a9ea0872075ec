// The filters' methods' labels, the patch fill on the filters' pixel buffers, and either method
// with its sources.
#include "filterMethod.h"

#include <cstring>

#include <glib/gi18n.h>

#include "pixel/engine.h"
#include "mapIndex.h"
#include "memoryNeed.h"
#include "patchfill/patchFill.h"

// The layer's pixels and selection as an engine pixmap of the layout's cells.
static void layer_to_pixmap(const MethodLayer *layer, const TFormatIndices *indices, Map *pixmap)
{
  const gint colours = layer->bpp - (layer->alpha ? 1 : 0);
  new_pixmap(pixmap, (guint)layer->width, (guint)layer->height, indices->total_bpp);
  for (gint y = 0; y < layer->height; y++) {
    for (gint x = 0; x < layer->width; x++) {
      const gsize i = (gsize)y * layer->width + x;
      const guchar *pixel = layer->pixels + i * layer->bpp;
      Pixelel *cell = pixmap_index(pixmap, Coordinates{x, y});
      cell[0] = layer->selection != nullptr ? layer->selection[i] : 255;
      std::memcpy(cell + 1, pixel, colours);
      // A layer without alpha, in a layout that has it for the other layer, is opaque.
      if (indices->isAlphaTarget || indices->isAlphaSource)
        cell[indices->alpha_bip] = layer->alpha ? pixel[colours] : 255;
    }
  }
}

static void pixmap_colours_to_layer(const Map *pixmap, MethodLayer *layer)
{
  const gint colours = layer->bpp - (layer->alpha ? 1 : 0);
  for (gint y = 0; y < layer->height; y++) {
    for (gint x = 0; x < layer->width; x++) {
      const Pixelel *cell = pixmap_index(pixmap, Coordinates{x, y});
      if (cell[0] != 0)
        std::memcpy(layer->pixels + ((gsize)y * layer->width + x) * layer->bpp, cell + 1, colours);
    }
  }
}

int run_patch_method(MethodLayer *target, const MethodLayer *corpus, gboolean tileable,
                     gboolean correct_tones, void (*progress)(int, void *), void *context)
{
  const gint colours = target->bpp - (target->alpha ? 1 : 0);
  g_assert(colours == corpus->bpp - (corpus->alpha ? 1 : 0));
  TFormatIndices indices;
  prepareImageFormatIndices(&indices, (guint)colours, 0, target->alpha, corpus->alpha, FALSE);
  Map targetMap, corpusMap;
  layer_to_pixmap(target, &indices, &targetMap);
  layer_to_pixmap(corpus, &indices, &corpusMap);
  const TPatchFillParameters parameters = {tileable, tileable, 0.0, 0, correct_tones};
  int never = 0;
  const int result =
      patchFill(parameters, &indices, &targetMap, &corpusMap, progress, context, &never);
  if (result == 0)
    pixmap_colours_to_layer(&targetMap, target);
  free_map(&targetMap);
  free_map(&corpusMap);
  return result;
}

int run_method_with_sources(FilterMethod method, gboolean correct_tones,
                            TImageSynthParameters parameters, TFormatIndices *indices, Map *target,
                            Map *corpus, void (*progress)(int, void *), void *context, int *cancel,
                            Map *sources, float **tones)
{
  if (tones != nullptr)
    *tones = nullptr;
  if (method == FILTER_METHOD_PIXEL)
    return sources != nullptr
               ? engineWithSources(parameters, indices, target, corpus, progress, context, cancel,
                                   sources)
               : engine(parameters, indices, target, corpus, progress, context, cancel);
  const TPatchFillParameters patch = {parameters.isMakeSeamlesslyTileableHorizontally,
                                      parameters.isMakeSeamlesslyTileableVertically,
                                      parameters.mapWeight, 0, correct_tones};
  return patchFillWithTones(patch, indices, target, corpus, progress, context, cancel, sources,
                            tones);
}

// A host holds per pixel of each drawable an 8-bit copy with its selection and map (up to 8
// bytes) and, writing the result back, the pixels of both at their own precision (up to 16 bytes
// each) and the selection as a float.
constexpr guint64 HOST_BYTES_PER_PIXEL = 8 + 2 * 16 + 4;

gboolean method_fits_in_memory(FilterMethod method, gint target_width, gint target_height,
                               gint corpus_width, gint corpus_height)
{
  const Map target = {(guint)target_width, (guint)target_height, 0, nullptr};
  const Map corpus = {(guint)corpus_width, (guint)corpus_height, 0, nullptr};
  const guint64 target_cells = (guint64)target_width * (guint64)target_height;
  const guint64 corpus_cells = (guint64)corpus_width * (guint64)corpus_height;
  const guint64 copies =
      (target_cells + corpus_cells) * (HOST_BYTES_PER_PIXEL + MAX_IMAGE_SYNTH_BPP);
  // The ordered contexts' fill order is the pixel method's largest need.
  const guint64 work = method == FILTER_METHOD_PIXEL
                           ? pixelMethodMemoryNeed(&target, &corpus, MAX_MATCH_CONTEXT_TYPE, TRUE)
                           : patchFillMemoryNeed(target_cells, corpus_cells, target_cells);
  const guint workers =
      method == FILTER_METHOD_PIXEL ? SYNTH_THREAD_COUNT : (guint)g_get_num_processors();
  return memoryCanHold(copies + work, workers);
}
