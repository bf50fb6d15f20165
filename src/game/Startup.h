#pragma once
#include "common/Language.h"

struct Game;

// Start-up: start values, the game folder (the executable's, unless already set), the
// high-score table, the music and every picture, then the movement tick. A file that cannot be
// read raises tk::Error naming it, before the window is shown.
void StartUp(Game& g);

// The game speaks `language` from now on: its catalogue is read (a missing or damaged one
// means English, said on stderr), the window's fixed texts and the menu's button pictures
// follow. Texts already shown for a moment (tags, the volume) keep theirs. A button picture
// that cannot be read raises tk::Error naming it.
void UseLanguage(Game& g, Language language);
