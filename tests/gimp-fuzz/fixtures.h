// The images the argument fuzzer works on: every base type the host has, layers with alpha,
// masks and offsets, channels, selections hard and soft, and a high bit depth image.
#pragma once

#include <glib.h>

// Creates the images, filling every layer and channel with noise from prng.
void make_fixture_images(GRand *prng);
