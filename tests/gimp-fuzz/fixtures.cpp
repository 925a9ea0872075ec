// Builds the fuzzer's images through the host's procedures.
#include <vector>

#include <libgimp/gimp.h>

#include "fixtures.h"

// Creates four small images that differ in colour mode, depth, layers and selection, so that
// random calls meet varied input. Layers and channels are inserted first and then filled with
// patterned bytes in their own pixel format, whatever its depth. Apart from the first seven bytes,
// only every seventh is drawn anew: byte 8 repeats byte 1, while byte 14 is fresh. The indexed
// image alone stays unfilled.
static void fill_with_noise(gint32 drawable, GRand *prng)
{
  const Babl *format = gimp_drawable_get_format(drawable);
  const gint w = gimp_drawable_width(drawable), h = gimp_drawable_height(drawable);
  std::vector<guint8> bytes((size_t)w * h * babl_format_get_bytes_per_pixel(format));
  // Runs of equal bytes give the engine texture with structure, not only noise.
  for (size_t i = 0; i < bytes.size(); i++)
    bytes[i] = (i % 7 == 0 || i < 7) ? (guint8)g_rand_int_range(prng, 0, 256) : bytes[i - 7];
  GeglBuffer *buffer = gimp_drawable_get_buffer(drawable);
  gegl_buffer_set(buffer, GEGL_RECTANGLE(0, 0, w, h), 0, format, bytes.data(), GEGL_AUTO_ROWSTRIDE);
  g_object_unref(buffer);
}

static gint32 add_layer(gint32 image, const char *name, gint w, gint h, GimpImageType type, gint x,
                        gint y, GRand *prng)
{
  const gint32 layer = gimp_layer_new(image, name, w, h, type, 100, GIMP_LAYER_MODE_NORMAL);
  gimp_image_insert_layer(image, layer, -1, 0);
  gimp_layer_set_offsets(layer, x, y);
  fill_with_noise(layer, prng);
  return layer;
}

static void add_channel(gint32 image, GRand *prng)
{
  const GimpRGB black = {0, 0, 0, 1};
  const gint32 channel = gimp_channel_new(image, "channel", gimp_image_width(image),
                                          gimp_image_height(image), 50, &black);
  gimp_image_insert_channel(image, channel, -1, 0);
  fill_with_noise(channel, prng);
}

// The layer "offset" reaches to (28, 22) and so hangs over the 24 x 18 canvas, while "rgba" lies
// inside it with a mask. Feathering must follow the rectangle, as it softens the existing
// selection into partly selected pixels.
static void make_rgb_image(GRand *prng)
{
  const gint32 image = gimp_image_new(24, 18, GIMP_RGB);
  add_layer(image, "rgb", 24, 18, GIMP_RGB_IMAGE, 0, 0, prng);
  const gint32 rgba = add_layer(image, "rgba", 20, 16, GIMP_RGBA_IMAGE, 2, 1, prng);
  gimp_layer_add_mask(rgba, gimp_layer_create_mask(rgba, GIMP_ADD_MASK_WHITE));
  add_layer(image, "offset", 10, 10, GIMP_RGB_IMAGE, 18, 12, prng);
  add_channel(image, prng);
  gimp_image_select_rectangle(image, GIMP_CHANNEL_OP_REPLACE, 6, 4, 9, 7);
  gimp_selection_feather(image, 3);
}

// No selection is made here, unlike in the RGB and deep images.
static void make_gray_image(GRand *prng)
{
  const gint32 image = gimp_image_new(16, 16, GIMP_GRAY);
  add_layer(image, "gray", 16, 16, GIMP_GRAY_IMAGE, 0, 0, prng);
  add_layer(image, "graya", 16, 16, GIMP_GRAYA_IMAGE, 0, 0, prng);
}

// Four channels of 16 bits make 8 bytes a pixel, so the noise fills 1536 bytes for 16 x 12.
static void make_deep_image(GRand *prng)
{
  const gint32 image = gimp_image_new_with_precision(16, 12, GIMP_RGB, GIMP_PRECISION_U16_GAMMA);
  add_layer(image, "deep", 16, 12, GIMP_RGBA_IMAGE, 0, 0, prng);
  gimp_image_select_ellipse(image, GIMP_CHANNEL_OP_REPLACE, 3, 2, 8, 7);
}

// The colormap has two entries of three bytes. Noise bytes of up to 255 would mostly name colours
// beyond entry 1.
static void make_indexed_image()
{
  const gint32 image = gimp_image_new(8, 8, GIMP_INDEXED);
  const guchar colormap[6] = {0, 0, 0, 255, 255, 255};
  gimp_image_set_colormap(image, colormap, 2);
  const gint32 layer =
      gimp_layer_new(image, "indexed", 8, 8, GIMP_INDEXED_IMAGE, 100, GIMP_LAYER_MODE_NORMAL);
  gimp_image_insert_layer(image, layer, -1, 0);
}

// The order fixes which random values each image receives, so changing it changes the fixtures of
// every seed.
void make_fixture_images(GRand *prng)
{
  make_rgb_image(prng);
  make_gray_image(prng);
  make_deep_image(prng);
  make_indexed_image();
}
