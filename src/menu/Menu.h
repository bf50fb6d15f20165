#pragma once
#include <string>

#include "common/Kinds.h"
#include "common/Texts.h"
#include "scene/GameWindow.h"

// The main menu: New Game, Records and Exit, Options and How to play, and the arrow to the
// other location.

// The buttons and the arrow away from `here` come (the round end, the end of a transition).
void ShowMenu(GameWindow& window, Location here);
// The buttons and the records scroll go (a round or a transition starts).
void HideMenu(GameWindow& window);
// A button's picture as the pointer comes (hot) or goes, in the language of `texts`
// (Texts::ButtonPicture). A file that cannot be read raises tk::Error naming it, and the old
// picture stays.
void ShowButtonHot(tk::Rect& button, const std::string& folder, const Texts& texts,
                   MenuButton which, bool hot);
// The Records button shows or hides the scroll with the table.
void ToggleRecordsScroll(GameWindow& window);
