#pragma once
struct Game;

// The form's create handler: start values, the game folder, high scores, music and every
// picture, then the movement timer. An error stops start-up before the window is shown.
void FormCreate(Game& g);
