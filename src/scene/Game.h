#pragma once
#include "scene/Form1.h"
#include "state/GameState.h"
#include "toolkit/App.h"

// The running game: the application it runs in, its one state and its form.
// Every handler takes it by reference.
struct Game {
    explicit Game(tk::Application& application);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    tk::Application& app;
    GameState st;
    TForm1 form;
};
