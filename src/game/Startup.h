#pragma once
struct Game;

// Start-up: start values, the game folder (the executable's, unless already set), the
// high-score table, the music and every picture, then the movement tick. A file that cannot be
// read raises tk::Error naming it, before the window is shown.
void StartUp(Game& g);
