#pragma once
#include <string>

#include "toolkit/App.h"
#include "toolkit/Picture.h"

struct Game;

// The name results are entered under, picked letter by letter on a board of keys: the Latin and
// the Cyrillic letters, the digits, "-", "." and "_", then Space, the case, Delete, Done and
// Cancel. Made for a pad (the D-pad or stick moves, the south button presses, Start is Done) and
// the arrow keys (Return and Keypad Enter press, Backspace deletes, Escape cancels); the pointer
// presses a key too, and letters typed on a keyboard go straight into the name. The first
// letter picked is a capital, the rest small until the case key says otherwise.
//
// The name starts empty; Done keeps it without the spaces round it (empty: the login name
// again) and saves the settings; Cancel and Escape keep the old one. At most kMaxNameBytes of
// UTF-8, as the settings file keeps it: a letter that would go past that is not taken.
inline constexpr std::size_t kMaxNameBytes = 40;

struct NamePicker {
    std::string draft;    // UTF-8
    int at = 0;           // the key highlighted, an index into the board
    bool upper = true;    // the letters shown as capitals
    int pressedKey = -1;  // the key a click went down on
    // The key caps, plain and highlighted, narrow and wide; read once, empty if missing.
    bool capsRead = false;
    tk::Bitmap cap, capHot, wide, wideHot;
};

// A fresh board over the options screen: an empty name, the first key highlighted.
void ResetNamePicker(Game& g);
// Draws the board as it stands now over the dimmed scene.
void ShowNamePicker(Game& g);
// Hides its keys (the other screens' rows and title are theirs to hide).
void HideNamePicker(Game& g);
// The caption of the key highlighted: "A", "Done", ...
std::string NamePickerChoice(const Game& g);
// While the board is in front: takes the keys, the pad, the pointer and typed letters.
bool OnNamePickerInput(Game& g, const tk::Event& ev);
