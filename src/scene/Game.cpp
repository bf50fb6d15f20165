/*
 * Ties the window to the game's logic. The constructor builds the form, connects its mouse events
 * and timers to free functions that take the Game, and then gives the form to the application.
 * From there on those functions work together through the state and form of this one object.
 */
#include "scene/Game.h"

#include "items/RoundTick.h"
#include "orc/Movement.h"
#include "orc/Rig.h"
#include "round/Clock.h"
#include "round/Locations.h"
#include "shell/Menu.h"

// Each handler keeps this object's address, so a Game must stay where it was built while its form
// can raise events.
Game::Game(tk::Application& application) : app(application), form(application) {
    // Event bindings of the form.
    auto bind = [this](void (*h)(Game&)) { return [this, h] { h(*this); }; };
    form.NewGame->OnClick = bind(NewGameClick);
    form.NewGame->OnMouseEnter = bind(NewGameMouseEnter);
    form.NewGame->OnMouseLeave = bind(NewGameMouseLeave);
    form.Exit->OnClick = bind(ExitClick);
    form.Exit->OnMouseEnter = bind(ExitMouseEnter);
    form.Exit->OnMouseLeave = bind(ExitMouseLeave);
    form.Records->OnClick = bind(RecordsClick);
    form.Records->OnMouseEnter = bind(RecordsMouseEnter);
    form.Records->OnMouseLeave = bind(RecordsMouseLeave);
    form.ChangeLevelRight->OnClick = bind(ChangeLevelRightClick);
    form.ChangeLevelRight->OnMouseEnter = bind(ChangeLevelRightMouseEnter);
    form.ChangeLevelRight->OnMouseLeave = bind(ChangeLevelRightMouseLeave);
    form.ChangeLevelLeft->OnClick = bind(ChangeLevelLeftClick);
    form.ChangeLevelLeft->OnMouseEnter = bind(ChangeLevelLeftMouseEnter);
    form.ChangeLevelLeft->OnMouseLeave = bind(ChangeLevelLeftMouseLeave);
    form.MoveTimer->OnTimer = bind(MoveTimerTimer);
    form.AnimTimer->OnTimer = bind(AnimTimerTimer);
    form.Menu->OnTimer = bind(MenuTimer);
    form.Timer1->OnTimer = bind(Timer1Timer);
    form.MusicLoop->OnTimer = bind(MusicLoopTimer);
    form.ChangeL->OnTimer = bind(ChangeLTimer);
    form.AmAmTimer->OnTimer = bind(AmAmTimerTimer);
    // Comes last, so the application receives a form whose handlers are all in place.
    app.SetForm(&form);
}
