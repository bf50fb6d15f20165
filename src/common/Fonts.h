#pragma once

// Every text is set in Comic Sans MS where the machine has it, else in the Comic Relief faces
// the game folder brings (fonts/, see GameFaces).
inline constexpr const char* kFontFamily = "Comic Sans MS";
