#pragma once

#include <string>

#include "gfx.h"

namespace art {

// Text sources (palette, captions) are read from this folder.
void setAssetsDir(const std::string& dir);
std::string assetPath(const std::string& name);
// The arrow pointing right, w x h pixels; `hot` is the highlighted one.
Image arrowPicture(bool hot, int w, int h);
// Buff gauge: the bonus picture as a badge on top of a tube in the buff colour.
Image gauge(const Image& icon, const std::string& buff);

}  // namespace art
