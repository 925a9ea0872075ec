// The seam of a tileable image: the step across its wrap-around join against the steps
// between neighbouring columns (rows) inside it.
#pragma once

#include "rgbImage.h"

// Means of |a - b| per 8-bit value (the three channels) over pairs of pixels.
struct JoinSteps {
  double joinColumns;  // the last column against the first
  double innerColumns; // each column against the next, inside the image
  double joinRows;
  double innerRows;
};

void join_steps(const RgbImage &image, JoinSteps *steps);

// The larger of join over inner for columns and for rows: 1 is a join like any other
// neighbouring pair, well above 1 a seam. A flat image's ratio is 1 where the join is flat too.
double join_ratio(const JoinSteps &steps);
