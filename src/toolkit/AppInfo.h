#pragma once
#include <string>
#include <vector>

#include "toolkit/Keyboard.h"
#include "toolkit/SettingValues.h"

namespace tk {

// A language the application speaks.
struct AppLanguage {
    // As a settings file and a command line write it ("en"), and as the language part of a
    // locale reads ("ru" of "ru_RU.UTF-8").
    std::string code;
    std::string name;  // in its own words, as a list of languages shows it ("Русский")
    // Its catalogue's folder in a locale folder, <catalogue>/LC_MESSAGES/<id>.mo; empty for the
    // texts as the application's code writes them, which need none.
    std::string catalogue;
};

// Who the application is, handed to the toolkit by it: the name it goes by, the name its files
// are kept under, what its keys and pad buttons do, the languages it speaks and the settings
// it starts with.
struct AppInfo {
    std::string title;  // as the player reads it; starts each line the toolkit warns with
    // In paths: the settings in $XDG_CONFIG_HOME/<id>/, the catalogues as <id>.mo.
    std::string id;
    Controls controls;
    // At least one. The first is what a desktop gets that asks for none of them.
    std::vector<AppLanguage> languages;
    // What a settings file that says nothing gives; the keys come from the controls' defaults.
    Settings defaults;
    // The rest of the settings file's first line, after "# <title>'s settings.": when the
    // application writes the file, say. Empty: nothing more.
    std::string settingsNote;
};

}  // namespace tk
