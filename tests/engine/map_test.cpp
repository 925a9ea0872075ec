// Placeholder so the frame builds; replaced by the map tests.
#include <gtest/gtest.h>

#include "map.h"

TEST(Frame, Builds)
{
  EXPECT_EQ(sizeof(Coordinates), 8u);
}
