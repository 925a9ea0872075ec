// The engine's nine fill orders as both hosts' control panels name them, in the engine's
// numbering: marked for translation here, translated where they are shown.
#pragma once

#include <glib/gi18n.h>

inline constexpr int FILL_ORDER_COUNT = 9;

inline constexpr const char *fill_order_labels[FILL_ORDER_COUNT] = {
    N_("Random order, without context"),
    N_("Random order, with context"),
    N_("Randomized bands, concentric, inwards"),
    N_("Randomized bands, horizontally, inwards (i.e. squeezing from top and bottom)"),
    N_("Randomized bands, vertically, inwards (i.e. squeezing from left and right)"),
    N_("Randomized bands, concentric, outwards (e.g. for uncrop)"),
    N_("Randomized bands, horizontally, outwards, (i.e. expanding to top and bottom)"),
    N_("Randomized bands, vertically, outwards (i.e. expanding to left and right)"),
    N_("Randomized bands, concentric, inwards and outwards (i.e. squeezing in and out a donut)"),
};

// The labels in the running program's language, for a combo box's array constructor.
inline void translated_fill_orders(const char *labels[FILL_ORDER_COUNT])
{
  for (int i = 0; i < FILL_ORDER_COUNT; i++)
    labels[i] = gettext(fill_order_labels[i]);
}
