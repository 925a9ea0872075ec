// Placeholder so the frame builds; replaced by the map implementation.
#include "map.h"
