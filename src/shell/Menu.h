/*
 * Handlers for the three menu buttons: clicks act on the game, hovering swaps the button's
 * picture.
 */
#pragma once
struct Game;

void NewGameClick(Game& g);
void NewGameMouseEnter(Game& g);
void NewGameMouseLeave(Game& g);
void RecordsClick(Game& g);
void RecordsMouseEnter(Game& g);
void RecordsMouseLeave(Game& g);
void ExitClick(Game& g);
void ExitMouseEnter(Game& g);
void ExitMouseLeave(Game& g);
