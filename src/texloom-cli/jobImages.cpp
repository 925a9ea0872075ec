// Reading the images of one run and checking their sizes against each other.
#include "exitStatus.h"
#include "imageFiles.h"
#include "jobImages.h"
#include "messages.h"

static guint width_of(GdkPixbuf *image)
{
  return (guint)gdk_pixbuf_get_width(image);
}

static guint height_of(GdkPixbuf *image)
{
  return (guint)gdk_pixbuf_get_height(image);
}

// FALSE after a message when the image named path is not of the size of the one named other.
static gboolean check_size(const char *path, const char *what, guint width, guint height,
                           const char *other, guint otherWidth, guint otherHeight)
{
  if (width == otherWidth && height == otherHeight)
    return TRUE;
  report("%s: the %s is %ux%u, but must be the size of %s, %ux%u", path, what, width, height, other,
         otherWidth, otherHeight);
  return FALSE;
}

// Keeps only the selection values: the image itself is freed at once.
static int load_mask(const char *path, Map *mask)
{
  GdkPixbuf *image = nullptr;
  const int status = load_image(path, &image);
  if (status != EXIT_STATUS_OK)
    return status;
  luminance_bytemap(image, mask);
  g_object_unref(image);
  return EXIT_STATUS_OK;
}

static int check_mask_size(const char *path, const char *what, const Map *mask, const char *other,
                           GdkPixbuf *image)
{
  if (check_size(path, what, mask->width, mask->height, other, width_of(image), height_of(image)))
    return EXIT_STATUS_OK;
  return EXIT_STATUS_FAILURE;
}

static int load_map(const char *path, const char *what, const char *other, guint width,
                    guint height, GdkPixbuf **map)
{
  const int status = load_image(path, map);
  if (status != EXIT_STATUS_OK)
    return status;
  if (check_size(path, what, width_of(*map), height_of(*map), other, width, height))
    return EXIT_STATUS_OK;
  return EXIT_STATUS_FAILURE;
}

static int load_corpus(const CliOptions *options, JobImages *images)
{
  if (options->corpus == nullptr) {
    images->corpus = GDK_PIXBUF(g_object_ref(images->input));
    return EXIT_STATUS_OK;
  }
  return load_image(options->corpus, &images->corpus);
}

// The output map is registered with the result: INPUT, or the rendered image.
static int load_maps(const CliOptions *options, JobImages *images)
{
  if (options->inputMap == nullptr)
    return EXIT_STATUS_OK;
  const char *source = options->corpus ? options->corpus : options->input;
  int status = load_map(options->inputMap, "input map", source, width_of(images->corpus),
                        height_of(images->corpus), &images->inputMap);
  if (status != EXIT_STATUS_OK)
    return status;
  if (options->mode == CLI_MODE_RENDER)
    return load_map(options->outputMap, "output map", "--size", options->renderWidth,
                    options->renderHeight, &images->outputMap);
  return load_map(options->outputMap, "output map", options->input, width_of(images->input),
                  height_of(images->input), &images->outputMap);
}

// The mask is read before INPUT, so that a large photo and its mask never lie in memory
// side by side as whole images.
int load_job_images(const CliOptions *options, JobImages *images)
{
  *images = {};
  int status = options->mask ? load_mask(options->mask, &images->mask) : EXIT_STATUS_OK;
  if (status == EXIT_STATUS_OK)
    status = load_image(options->input, &images->input);
  if (status == EXIT_STATUS_OK && options->mask != nullptr)
    status = check_mask_size(options->mask, "mask", &images->mask, options->input, images->input);
  if (status == EXIT_STATUS_OK)
    status = load_corpus(options, images);
  if (status == EXIT_STATUS_OK && options->corpusMask != nullptr)
    status = load_mask(options->corpusMask, &images->corpusMask);
  if (status == EXIT_STATUS_OK && options->corpusMask != nullptr)
    status = check_mask_size(options->corpusMask, "corpus mask", &images->corpusMask,
                             options->corpus ? options->corpus : options->input, images->corpus);
  if (status == EXIT_STATUS_OK)
    status = load_maps(options, images);
  return status;
}

void free_job_images(JobImages *images)
{
  g_clear_object(&images->input);
  g_clear_object(&images->corpus);
  g_clear_object(&images->inputMap);
  g_clear_object(&images->outputMap);
  if (images->mask.data != nullptr)
    free_map(&images->mask);
  if (images->corpusMask.data != nullptr)
    free_map(&images->corpusMask);
}
