#pragma once
#include "common/Actions.h"
#include "common/Fonts.h"
#include "toolkit/AppInfo.h"
#include "toolkit/Font.h"

// The game as the toolkit knows it: its name, the name its files are kept under (the settings
// folder, the catalogues), its actions with their settings names ("walk_left", "jump", ...)
// and default keys, and the pad buttons that hold them.
const tk::AppInfo& GameInfo();

// The game's own faces, for the font library: kFontFamily, then the bundled Comic Relief.
tk::FontFaces GameFaces();

// The game's scene, in pixels: what a window shows at 1x.
inline constexpr int kSceneWidth = 800;
inline constexpr int kSceneHeight = 600;
