#pragma once
#include <functional>
#include <string>

#include "appinfo/GameInfo.h"
#include "common/Buffs.h"
#include "common/Language.h"
#include "common/Texts.h"
#include "game/Clocks.h"
#include "game/PadMenu.h"
#include "game/Screens.h"
#include "game/View.h"
#include "items/FallingItems.h"
#include "locations/Locations.h"
#include "orc/Orc.h"
#include "records/HighScores.h"
#include "round/Round.h"
#include "scene/GameWindow.h"
#include "tags/Tags.h"
#include "toolkit/App.h"
#include "toolkit/Random.h"
#include "toolkit/Settings.h"

// The running game: the application it runs in, the state of each of its parts, and the
// window. One instance; every handler takes it by reference.
struct Game {
    explicit Game(tk::Application& application);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    tk::Application& app;
    std::string folder;      // the game folder, ending in '/': every file is read from it
    bool installed = false;  // an installed copy: Records.dat lives in the player's data folder
    tk::Random rng;          // the one random generator: state 0 at every start, never seeded
    // The player's settings (volume, mute, pause on focus loss, keys): nothing in them changes
    // a rule. Set before start-up; the game changes volume and mute itself and then calls
    // settingsChanged, so they can be kept.
    tk::Settings settings = GameInfo().defaults;
    std::function<void(const tk::Settings&)> settingsChanged;
    // The language the game speaks: set before start-up, which loads its catalogue from
    // `localeFolder` (<code>/LC_MESSAGES/munchfall.mo under it; ends in '/'); UseLanguage
    // changes it later. Russian unless told otherwise: the game's first language.
    Language language = Language::Russian;
    std::string localeFolder;
    Texts texts;  // every text shown, in `language`
    // The window as the settings now ask (scale, fullscreen), and the largest whole-number
    // scale the desktop takes; both unset without a window (the runner).
    std::function<void(const tk::Settings&)> applyDisplay;
    std::function<int()> largestWindowScale;

    Round round;
    Orc orc;
    FallingItems items;
    Tags tags;
    Buffs buffs;
    HighScores records;
    Locations locations;
    PadMenu padMenu;  // the menu's highlight from a gamepad or the keyboard
    Screens screens;  // the pause menu, the options, how to play, a question

    Clocks clocks;  // created before the window, whose controls start no clock
    GameWindow window;
    ModelPictures pictures;  // what the model's picture ids name
};
