#pragma once
#include <functional>
#include <string>

#include "appinfo/GameInfo.h"
#include "common/Language.h"
#include "game/Clocks.h"
#include "game/PadMenu.h"
#include "game/Screens.h"
#include "game/View.h"
#include "model/Model.h"
#include "scene/GameWindow.h"
#include "toolkit/App.h"
#include "toolkit/Settings.h"

// The running game: the rules' state (Model: every part, the random generator, the texts), the
// application it runs in, and the window that shows it. One instance; every handler takes it by
// reference.
struct Game : Model {
    explicit Game(tk::Application& application);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    tk::Application& app;
    std::string folder;      // the game folder, ending in '/': every file is read from it
    bool installed = false;  // an installed copy: Records.dat lives in the player's data folder
    // The player's settings (volume, mute, pause on focus loss, keys): nothing in them changes
    // a rule. Set before start-up; the game changes volume and mute itself and then calls
    // settingsChanged, so they can be kept.
    tk::Settings settings = GameInfo().defaults;
    std::function<void(const tk::Settings&)> settingsChanged;
    // The language the game speaks: set before start-up, which loads its catalogue from
    // `localeFolder` (<code>/LC_MESSAGES/munchfall.mo under it; ends in '/'); UseLanguage
    // changes it later (Model::texts speaks it). Russian unless told otherwise: the game's first
    // language.
    Language language = Language::Russian;
    std::string localeFolder;
    // The window as the settings now ask (scale, fullscreen), and the largest whole-number
    // scale the desktop takes; both unset without a window (the runner).
    std::function<void(const tk::Settings&)> applyDisplay;
    std::function<int()> largestWindowScale;

    PadMenu padMenu;  // the menu's highlight from a gamepad or the keyboard
    Screens screens;  // the pause menu, the options, how to play, a question

    Clocks clocks;  // created before the window, whose controls start no clock
    // The orc as the movement tick last left it when it went to rest: the round tick wakes it
    // when the orc is no longer this.
    Orc orcAtRest;
    GameWindow window;
    ModelPictures pictures;  // what the model's picture ids name
};
