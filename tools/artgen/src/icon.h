// The game's icon, drawn from the orc's head.
#pragma once

#include "art.h"

namespace art {

// The edge lengths of the desktop icons, one picture each (the freedesktop icon theme's sizes).
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
inline constexpr int kWindowIconSize = 256;

// "GUI/Icon.png", the window's icon, from the orc's pictures (it needs "OrcRight/Head1.png").
Pictures windowIcon(const Pictures& orc);
// "<n>x<n>.png" for every size of kIconSizes.
Pictures desktopIcons(const Pictures& orc);

}  // namespace art
