// Building the engine's target and corpus pixmaps for each of the program's modes.
#include "exitStatus.h"
#include "healBand.h"
#include "healRegion.h"
#include "imageFiles.h"
#include "interrupt.h"
#include "engineMessages.h"
#include "jobMaps.h"
#include "mapIndex.h"
#include "mapOps.h"
#include "memoryNeed.h"
#include "messages.h"
#include "pixbufMaps.h"

constexpr guint RGB_CHANNELS = 3;
constexpr Pixelel FULLY_SELECTED = 255;

// A grey map is one channel, as a grey layer is in GIMP, so that it weighs as much as there.
static guint map_channels(const JobImages *images)
{
  if (images->inputMap == nullptr)
    return 0;
  return is_grey_image(images->inputMap) && is_grey_image(images->outputMap) ? 1 : RGB_CHANNELS;
}

static void prepare_indices(GdkPixbuf *target, const JobImages *images, TFormatIndices *indices)
{
  const guint mapCount = map_channels(images);
  prepareImageFormatIndices(indices, RGB_CHANNELS, mapCount, gdk_pixbuf_get_has_alpha(target),
                            gdk_pixbuf_get_has_alpha(images->corpus), mapCount > 0);
}

// A pixmap of the image's size: colour and alpha from the image, the selection values (all
// fully selected without them), and the map's channels when there is a map.
static void build_pixmap(GdkPixbuf *image, Map *selection, GdkPixbuf *map,
                         const TFormatIndices *indices, Map *pixmap)
{
  new_pixmap(pixmap, (guint)gdk_pixbuf_get_width(image), (guint)gdk_pixbuf_get_height(image),
             indices->total_bpp);
  pixbuf_to_pixelels(image, indices, pixmap);
  if (map != nullptr)
    map_pixbuf_to_pixelels(map, indices, pixmap);
  if (selection != nullptr) {
    interleave_mask(pixmap, selection);
    return;
  }
  for (guint y = 0; y < pixmap->height && interrupt_signal() == 0; y++) {
    for (guint x = 0; x < pixmap->width; x++)
      pixmap_index(pixmap, Coordinates{(gint)x, (gint)y})[0] = FULLY_SELECTED;
  }
}

static Map *optional(const Map *map)
{
  return map->data != nullptr ? const_cast<Map *>(map) : nullptr;
}

static void prepare_whole(const JobImages *images, JobMaps *maps)
{
  maps->result = GDK_PIXBUF(g_object_ref(images->input));
  maps->targetArea = GDK_PIXBUF(g_object_ref(images->input));
  prepare_indices(maps->targetArea, images, &maps->indices);
  build_pixmap(maps->targetArea, optional(&images->mask), images->outputMap, &maps->indices,
               &maps->target);
  build_pixmap(images->corpus, optional(&images->corpusMask), images->inputMap, &maps->indices,
               &maps->corpus);
}

static int prepare_render(const CliOptions *options, const JobImages *images, JobMaps *maps)
{
  maps->result = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, (int)options->renderWidth,
                                (int)options->renderHeight);
  if (maps->result == nullptr) {
    report("--size %ux%u: not enough memory for the image", options->renderWidth,
           options->renderHeight);
    return EXIT_STATUS_FAILURE;
  }
  gdk_pixbuf_fill(maps->result, 0x000000ff);
  maps->targetArea = GDK_PIXBUF(g_object_ref(maps->result));
  prepare_indices(maps->targetArea, images, &maps->indices);
  build_pixmap(maps->targetArea, nullptr, images->outputMap, &maps->indices, &maps->target);
  build_pixmap(images->corpus, optional(&images->corpusMask), images->inputMap, &maps->indices,
               &maps->corpus);
  return EXIT_STATUS_OK;
}

static GdkPixbuf *window_of(GdkPixbuf *image, CropWindow window)
{
  if (image == nullptr)
    return nullptr;
  return gdk_pixbuf_new_subpixbuf(image, (int)window.x, (int)window.y, (int)window.width,
                                  (int)window.height);
}

// The texture source of healing: the band around the mask, within the corpus mask if any.
static void heal_source(const JobImages *images, const Map *windowMask, CropWindow window,
                        HealReach reach, Map *source)
{
  new_bytemap(source, window.width, window.height);
  heal_band((const guchar *)windowMask->data->data, (gint)window.width, (gint)window.height, reach,
            (guchar *)source->data->data);
  if (images->corpusMask.data == nullptr)
    return;
  Map usable;
  crop_bytemap(&images->corpusMask, window, &usable);
  for (guint y = 0; y < window.height; y++) {
    for (guint x = 0; x < window.width; x++) {
      const Coordinates at = {(gint)x, (gint)y};
      if (*bytemap_index(&usable, at) != FULLY_SELECTED)
        *bytemap_index(source, at) = 0;
    }
  }
  free_map(&usable);
}

// The neighbourhood a heal's region makes room for: the pixel method's. The patch method reads
// no neighbourhood but patches of its own, within the default's reach, so its region keeps that
// reach whatever --neighbourhood says.
static gint heal_neighbours(const CliOptions *options)
{
  return options->method == CLI_METHOD_PATCH ? TEXLOOM_DEFAULT_NEIGHBOURHOOD
                                             : (gint)options->engine.patchSize;
}

// Healing works on the region that Heal Selection works on for the same hole and settings:
// the mask's bounds grown by the band and the neighbourhood, or the whole image when the whole
// of it is sampled. A small hole healed from a band in a large photo costs what a small image
// costs.
static CropWindow heal_window(const CliOptions *options, const JobImages *images, Bounds bounds,
                              HealReach *reach)
{
  const FilterRect hole = {bounds.ulx, bounds.uly, bounds.lrx - bounds.ulx + 1,
                           bounds.lry - bounds.uly + 1};
  const HealSource source =
      plan_heal_source(hole, (gint)options->healRadius, options->healFrom, heal_neighbours(options),
                       gdk_pixbuf_get_width(images->input), gdk_pixbuf_get_height(images->input));
  *reach = source.reach;
  return CropWindow{(guint)source.region.x, (guint)source.region.y, (guint)source.region.width,
                    (guint)source.region.height};
}

static int prepare_heal(const CliOptions *options, const JobImages *images, JobMaps *maps)
{
  Bounds bounds;
  if (!mask_bounds(&images->mask, &bounds)) {
    report("%s: the mask selects no pixel to heal", options->mask);
    return EXIT_STATUS_FAILURE;
  }
  HealReach reach;
  const CropWindow window = heal_window(options, images, bounds, &reach);
  maps->result = GDK_PIXBUF(g_object_ref(images->input));
  maps->targetArea = window_of(images->input, window);
  GdkPixbuf *inputMap = window_of(images->inputMap, window);
  GdkPixbuf *outputMap = window_of(images->outputMap, window);
  Map windowMask, source;
  crop_bytemap(&images->mask, window, &windowMask);
  heal_source(images, &windowMask, window, reach, &source);
  prepare_indices(maps->targetArea, images, &maps->indices);
  build_pixmap(maps->targetArea, &windowMask, outputMap, &maps->indices, &maps->target);
  build_pixmap(maps->targetArea, &source, inputMap, &maps->indices, &maps->corpus);
  free_map(&windowMask);
  free_map(&source);
  g_clear_object(&inputMap);
  g_clear_object(&outputMap);
  return EXIT_STATUS_OK;
}

// Making INPUT tileable while keeping its middle: the target selects only the band along the
// tiled edges and the fill wraps there. The band is made again from the middle alone: its own
// pixels continue the middle perfectly on one side and break at the edge, so a source that held
// them would put the same seam back. Fails after a message when no middle is left.
static int prepare_tile_band(const CliOptions *options, const JobImages *images, JobMaps *maps)
{
  prepare_whole(images, maps);
  const gint band = (gint)options->tileBand;
  const gint width = (gint)maps->target.width, height = (gint)maps->target.height;
  const gboolean across = options->engine.isMakeSeamlesslyTileableHorizontally;
  const gboolean down = options->engine.isMakeSeamlesslyTileableVertically;
  if ((across && 2 * band >= width) || (down && 2 * band >= height)) {
    report("--tile-band %d: %s is only %dx%d, so no middle is left to keep", band, options->input,
           width, height);
    return EXIT_STATUS_FAILURE;
  }
  for (gint y = 0; y < height && interrupt_signal() == 0; y++) {
    for (gint x = 0; x < width; x++) {
      const gboolean inBand =
          (across && (x < band || x >= width - band)) || (down && (y < band || y >= height - band));
      pixmap_index(&maps->target, Coordinates{x, y})[0] = inBand ? FULLY_SELECTED : 0;
      if (inBand)
        pixmap_index(&maps->corpus, Coordinates{x, y})[0] = 0;
    }
  }
  return EXIT_STATUS_OK;
}

// The pixmaps at their deepest layout, and a render's new image: a map that cannot be
// allocated would end the process, so the job is refused before any is built.
static int check_map_memory(const CliOptions *options, const JobImages *images)
{
  const gboolean render = options->mode == CLI_MODE_RENDER;
  const guint64 target = render ? (guint64)options->renderWidth * options->renderHeight
                                : (guint64)gdk_pixbuf_get_width(images->input) *
                                      (guint64)gdk_pixbuf_get_height(images->input);
  const guint64 corpus = (guint64)gdk_pixbuf_get_width(images->corpus) *
                         (guint64)gdk_pixbuf_get_height(images->corpus);
  const guint64 bytes =
      target * (MAX_IMAGE_SYNTH_BPP + (render ? RGB_CHANNELS : 0)) + corpus * MAX_IMAGE_SYNTH_BPP;
  if (memoryCanHold(bytes, 0))
    return EXIT_STATUS_OK;
  char *size = g_format_size(bytes);
  report("the job is too large for the memory this process may use: its maps need %s", size);
  g_free(size);
  return EXIT_STATUS_FAILURE;
}

int prepare_job_maps(const CliOptions *options, const JobImages *images, JobMaps *maps)
{
  *maps = {};
  if (check_map_memory(options, images) != EXIT_STATUS_OK)
    return EXIT_STATUS_FAILURE;
  switch (options->mode) {
  case CLI_MODE_HEAL:
    return prepare_heal(options, images, maps);
  case CLI_MODE_RENDER:
    return prepare_render(options, images, maps);
  case CLI_MODE_TILE_BAND:
    return prepare_tile_band(options, images, maps);
  case CLI_MODE_SYNTHESIZE:
    break;
  }
  prepare_whole(images, maps);
  return EXIT_STATUS_OK;
}

void store_job_result(JobMaps *maps)
{
  pixelels_to_pixbuf(&maps->target, maps->targetArea);
}

void free_job_maps(JobMaps *maps)
{
  if (maps->target.data != nullptr)
    free_map(&maps->target);
  if (maps->corpus.data != nullptr)
    free_map(&maps->corpus);
  g_clear_object(&maps->targetArea);
  g_clear_object(&maps->result);
}
