#pragma once
#include <string>
#include <vector>

#include "game/NamePicker.h"
#include "toolkit/App.h"

struct Game;

// The screen in front, as the player sees it: a message box over anything, else the screen
// opened last (a question, the options, how to play, the pause menu), the round, the walk to
// the other location, the records scroll over the menu, or the menu.
enum class Screen { Menu, Records, Round, Paused, Options, Help, Confirm, Transition, Message };

// The screens drawn over the scene, one in front of the other: the pause menu, the options,
// how to play, and a question asked once more. Each is a title, rows, and a note under them.
// The rows the player can choose are walked with Up and Down (Tab, Shift+Tab, a pad's D-pad
// or stick), pressed with Return, Keypad Enter, Space, a pad's south button or a click, and
// changed with Left and Right where they hold a value; Escape goes back to the screen before.
// While one is open the scene underneath takes no input. The board a name is picked on
// (NamePicker.h) opens over the options and counts as them.
enum class Panel { PauseMenu, Options, Help, ConfirmLeave, ConfirmReset, NamePicker };

struct Screens {
    std::vector<Panel> open;  // the one in front last; empty: none
    int highlighted = 0;      // which of the front screen's choices, from 0
    // The options screen waiting for the key of this action ("" for none).
    std::string capturing;
    NamePicker picker;
    std::string note;     // what the last change did, shown under the rows until the next one
    int pressedRow = -1;  // the row a click went down on
};

Screen ScreenInFront(const Game& g);
// Its name in the runner's dump: "menu", "records", "round", ...
const char* ScreenName(Screen s);

// Opens a screen in front of what is shown (the pause menu over a paused round; the options
// and how to play from the menu or the pause menu), its first choice highlighted.
void OpenPanel(Game& g, Panel p);
// Closes the screen in front, back to the one before, on the choice that opened it (the pause
// menu: the round goes on).
void ClosePanel(Game& g);
// Closes every screen (a resumed round).
void CloseAllPanels(Game& g);
bool AnyPanelOpen(const Game& g);
// The text of the front screen's highlighted choice; "" with no screen open.
std::string HighlightedChoice(const Game& g);

// Bound to the application's first look at input, before the menu's highlight and the
// player's controls: while a screen is open, takes what it reads. The pause keys, a pad's
// Start and the sound keys go on to the player's controls where the screen has no use for
// them.
bool OnPanelInput(Game& g, const tk::Event& ev);
