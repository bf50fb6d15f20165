#include "game/PadMenu.h"

#include <algorithm>
#include <array>
#include <vector>

#include "game/Game.h"
#include "menu/Menu.h"

namespace {

// What the highlight may be on, top to bottom: the menu's buttons and the arrow shown.
std::vector<tk::Control*> Choices(const GameWindow& w) {
    const std::array<tk::Control*, 7> menu = {w.newGameButton, w.recordsButton, w.exitButton,
                                              w.optionsButton, w.helpButton,    w.arrowToAutumn,
                                              w.arrowToMeadow};
    std::vector<tk::Control*> shown;
    for (tk::Control* c : menu) {
        if (c->Shown() && c->Enabled()) shown.push_back(c);
    }
    return shown;
}

bool InMenu(const Game& g) {
    return !g.round.Running() && !g.app.OpenMessage() && !g.app.Paused() && !AnyPanelOpen(g);
}

void Highlight(Game& g, tk::Control* c) {
    tk::Control* old = g.padMenu.highlighted;
    if (c == old) return;
    // The first highlight takes over from the pointer: what it hovers goes cold.
    if (!old) g.app.ForgetHover();
    g.padMenu.highlighted = c;
    if (old && old->OnMouseLeave) old->OnMouseLeave();
    if (c && c->OnMouseEnter) c->OnMouseEnter();
}

// Down (+1) or Up (-1) through the choices.
void Step(Game& g, int step) {
    const std::vector<tk::Control*> choices = Choices(g.window);
    if (choices.empty()) {
        ClearPadHighlight(g);
        return;
    }
    const auto n = static_cast<int>(choices.size());
    const auto at = std::find(choices.begin(), choices.end(), g.padMenu.highlighted);
    int i = at == choices.end() ? (step > 0 ? 0 : n - 1)
                                : (static_cast<int>(at - choices.begin()) + step + n) % n;
    Highlight(g, choices[static_cast<std::size_t>(i)]);
}

void Press(Game& g) {
    tk::Control* c = g.padMenu.highlighted;
    if (c->OnClick) c->OnClick();
    // What the click hid (an arrow starting a transition) is highlighted no more.
    if (g.padMenu.highlighted == c && !c->Shown()) ClearPadHighlight(g);
}

// The keyboard in the menu, by physical key whatever it is bound to: Down and Tab move on, Up
// and Shift+Tab back; Return, Keypad Enter and Space press what is highlighted; Escape closes
// the records scroll.
bool OnMenuKey(Game& g, const tk::Event& ev) {
    if (g.padMenu.highlighted) {
        const std::vector<tk::Control*> choices = Choices(g.window);
        if (std::find(choices.begin(), choices.end(), g.padMenu.highlighted) == choices.end())
            ClearPadHighlight(g);  // hidden or disabled since
    }
    const std::string& k = ev.keyName;
    if (k == "Down" || (k == "Tab" && !ev.shift)) {
        Step(g, 1);
        return true;
    }
    if (k == "Up" || (k == "Tab" && ev.shift)) {
        Step(g, -1);
        return true;
    }
    if ((k == "Return" || k == "Keypad Enter" || k == "Space") && g.padMenu.highlighted) {
        Press(g);
        return true;
    }
    if (k == "Escape" && g.window.recordsScroll->Visible()) {
        ToggleRecordsScroll(g.window);
        return true;
    }
    return false;
}

}  // namespace

bool OnPadMenuInput(Game& g, const tk::Event& ev) {
    switch (ev.type) {
        case tk::Event::PointerMove:
        case tk::Event::PointerDown:
        case tk::Event::PointerUp:
            ClearPadHighlight(g);
            return false;  // the pointer goes on to hover and click as ever
        case tk::Event::PadDown:
            if (!InMenu(g)) return false;
            if (g.padMenu.highlighted) {
                const std::vector<tk::Control*> choices = Choices(g.window);
                if (std::find(choices.begin(), choices.end(), g.padMenu.highlighted) ==
                    choices.end())
                    ClearPadHighlight(g);  // hidden or disabled since
            }
            if (ev.button == tk::PadButton::Down || ev.button == tk::PadButton::Up) {
                Step(g, ev.button == tk::PadButton::Down ? 1 : -1);
                return true;
            }
            if (ev.button == tk::PadButton::South && g.padMenu.highlighted) {
                Press(g);
                return true;
            }
            return false;
        case tk::Event::KeyDown:
            return InMenu(g) && OnMenuKey(g, ev);
        default:
            return false;
    }
}

void ClearPadHighlight(Game& g) {
    tk::Control* c = g.padMenu.highlighted;
    if (!c) return;
    g.padMenu.highlighted = nullptr;
    if (c->OnMouseLeave) c->OnMouseLeave();
}
