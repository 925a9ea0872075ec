// The four pixel formats of a host image.
#pragma once

// A fixed underlying type makes any int a valid value, so that a format from outside the
// enumeration can be passed and rejected without undefined behaviour.
enum ImageFormat : int {
  T_RGB = 0,
  T_RGBA = 1,
  T_Gray = 2,
  T_GrayA = 3,
};
typedef enum ImageFormat TImageFormat;
