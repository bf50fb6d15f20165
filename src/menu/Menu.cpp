/*
 * Switches the menu's widgets on and off in the window, keeping no state beyond the widgets' own
 * flags.
 */
#include "menu/Menu.h"

#include "toolkit/Files.h"

void ShowMenu(GameWindow& window, Location here) {
    window.newGameButton->SetEnabled(true);
    window.newGameButton->SetVisible(true);
    window.exitButton->SetEnabled(true);
    window.exitButton->SetVisible(true);
    window.recordsButton->SetVisible(true);
    window.optionsButton->SetVisible(true);
    window.helpButton->SetVisible(true);
    // Shows one arrow without hiding the other, so an arrow already visible stays visible.
    if (here == Location::Meadow) window.arrowToAutumn->SetVisible(true);
    if (here == Location::Autumn) window.arrowToMeadow->SetVisible(true);
}

void HideMenu(GameWindow& window) {
    window.newGameButton->SetVisible(false);
    // ShowMenu does not bring the scroll back, so the menu returns with it closed until
    // ToggleRecordsScroll runs.
    window.recordsScroll->SetVisible(false);
    window.recordsButton->SetVisible(false);
    window.exitButton->SetVisible(false);
    window.optionsButton->SetVisible(false);
    window.helpButton->SetVisible(false);
}

void ShowButtonHot(tk::Rect& button, const std::string& folder, const Texts& texts,
                   MenuButton which, bool hot) {
    // The picture's name is worked out on each call, so a change of language shows at the next
    // one.
    button.LoadFillPicture(tk::AssetPath(folder, texts.ButtonPicture(which, hot)));
}

void ToggleRecordsScroll(GameWindow& window) {
    window.recordsScroll->SetVisible(!window.recordsScroll->Visible());
}
