#pragma once
#include "toolkit/App.h"

struct Game;

// The menu from a gamepad or the keyboard: the D-pad, the stick, or the keys Up and Down (and
// Tab, Shift+Tab) move a highlight over New Game, Records, Exit, Options, How to play and the
// location arrow shown, top to bottom (Down the next, Up the one before, round the ends; the first
// Down comes to New Game, the first Up to the arrow); the south button, Return, Keypad Enter or
// Space presses the one highlighted, and Escape closes the records scroll. The keys are the
// physical ones, whatever the settings bind them to. The highlighted control shows its hover
// picture, through its own OnMouseEnter and OnMouseLeave, so it looks as it does under the pointer.
//
// Only the menu takes the pad and these keys (no round, box or pause; nothing to highlight during a
// transition). The highlight goes when the pointer moves or clicks, when a round starts, and
// when what it was on is hidden.
struct PadMenu {
    tk::Control* highlighted = nullptr;  // nullptr: none
};

// Bound to the application's first look at input, before the player's controls: takes Up and
// Down in the menu, and South (or Return, Space) while something is highlighted; lets the
// pointer take over.
bool OnPadMenuInput(Game& g, const tk::Event& ev);
// The highlight goes, and its control shows its plain picture again.
void ClearPadHighlight(Game& g);
