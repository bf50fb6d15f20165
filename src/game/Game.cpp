#include "game/Game.h"

#include "game/Frame.h"

Game::Game(tk::Application& application) : app(application), window(application) {
    BindHandlers(*this);
    app.SetForm(&window);
}
