#pragma once
struct Game;

// The one-second round clock (Menu).
void MenuTimer(Game& g);
// Ends the round and hands over to the high-score update.
void EndRound(Game& g);
