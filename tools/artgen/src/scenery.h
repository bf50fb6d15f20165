// Large pictures compiled into the executable.
#pragma once

#include "gfx.h"

namespace art {

Image backdrop();   // 1000 x 300
Image woods();      // 124 x 157
Image parchment();  // 176 x 270

}  // namespace art
