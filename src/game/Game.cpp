/*
 * Builds the game's parts, binds their handlers, then hands the application its window.
 */
#include "game/Game.h"

#include "game/Frame.h"

Game::Game(tk::Application& application)
    : app(application), clocks(application.Timers()), window(application) {
    BindHandlers(*this);
    app.SetForm(&window);
}
