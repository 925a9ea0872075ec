// The four pixel formats of a host image.
#pragma once

enum ImageFormat {
  T_RGB = 0,
  T_RGBA = 1,
  T_Gray = 2,
  T_GrayA = 3,
};
typedef enum ImageFormat TImageFormat;
