// The state of every open image that a procedure call may touch: the image list and, for
// each image, its size, selection and the bytes of every layer, layer mask and channel.
#pragma once

#include <string>
#include <vector>

#include <glib.h>

struct DrawableState {
  gint32 id;
  gint32 image;
  gint width, height, offsetX, offsetY, bpp;
  std::vector<guint8> bytes;
};

struct ImageState {
  gint32 id;
  gint width, height;
  gint32 selectionId;
  gboolean selectionEmpty;
  std::vector<guint8> selection; // one byte per image pixel
  std::vector<DrawableState> drawables;
};

struct Snapshot {
  std::vector<ImageState> images;
};

void take_snapshot(Snapshot *snapshot);

// Every image and drawable of before is in after, byte for byte. Images added in after are
// listed in *added. False with a reason otherwise.
gboolean is_unchanged(const Snapshot *before, const Snapshot *after, std::vector<gint32> *added,
                      std::string *why);

// As is_unchanged, except that drawable target may differ at pixels that the selection of
// its image covered before the call (every pixel when there was no selection, or when the
// target is the selection itself, which GIMP treats as a channel without a selection), and
// that an image whose canvas changed size is not compared.
gboolean changed_only_selected(const Snapshot *before, const Snapshot *after, gint32 target,
                               std::vector<gint32> *added, std::string *why);

// The drawable ids of before, in image order (layers, masks, channels, selection).
std::vector<gint32> drawable_ids(const Snapshot *snapshot);
