#include "appinfo/GameInfo.h"

#include <cstddef>
#include <string>

#include "common/Fonts.h"
#include "common/Texts.h"
#include "toolkit/Language.h"

namespace {

// A language's place in the toolkit's list.
std::size_t PlaceOf(Language language) {
    return static_cast<std::size_t>(language);
}

tk::AppInfo MakeGameInfo() {
    tk::AppInfo app;
    app.title = Texts::kWindowCaption;
    app.id = "munchfall";
    tk::Controls& c = app.controls;
    // The settings file's names; in this order a key bound twice does what comes first.
    c.actions = {
        {"walk_left", Action::WalkLeft, {"A", "Left"}},
        {"walk_right", Action::WalkRight, {"D", "Right"}},
        {"jump", Action::Jump, {"Space", "Up"}},
        {"pause", Action::Pause, {"P", "Pause", "Escape"}},
        {"mute", Action::Mute, {"M"}},
        {"volume_down", Action::VolumeDown, {"-", "Keypad -"}},
        {"volume_up", Action::VolumeUp, {"=", "Keypad +"}},
    };
    c.fixedKeys = {
        {"Return", Action::Confirm}, {"Keypad Enter", Action::Confirm}, {"Escape", Action::Cancel}};
    c.boxOk = Action::Confirm;
    c.boxCancel = Action::Cancel;
    // A pad walks with its D-pad or stick and jumps with its south button; Up, Down and Start
    // hold nothing (the menus and the pause read them as they come).
    c.padHolds[static_cast<std::size_t>(tk::PadButton::Left)] = Action::WalkLeft;
    c.padHolds[static_cast<std::size_t>(tk::PadButton::Right)] = Action::WalkRight;
    c.padHolds[static_cast<std::size_t>(tk::PadButton::South)] = Action::Jump;
    // Each at its Language's place; English first, what a desktop gets that asks for neither.
    app.languages.resize(PlaceOf(Language::Count));
    app.languages[PlaceOf(Language::English)] = {"en", "English", ""};
    app.languages[PlaceOf(Language::Russian)] = {"ru", "Русский", "ru"};
    // What a settings file that says nothing gives.
    tk::Settings& d = app.defaults;
    d.windowScale = 0;  // the largest whole scale that fits the desktop
    d.fullscreen = false;
    d.scaling = tk::Scaling::Fill;
    d.pauseOnFocusLoss = true;
    d.volume = 100;
    d.mute = false;
    d.padDeadZone = 0.25;
    d.language = "auto";  // the desktop's
    app.settingsNote = "The game rewrites this file when a setting changes in play.";
    return app;
}

}  // namespace

const tk::AppInfo& GameInfo() {
    static const tk::AppInfo app = MakeGameInfo();
    return app;
}

const tk::AppLanguage& Spoken(Language language) {
    return GameInfo().languages.at(PlaceOf(language));
}

std::optional<Language> LanguageOfCode(std::string_view code) {
    if (const std::optional<std::size_t> l = tk::LanguageFromCode(GameInfo(), code))
        return static_cast<Language>(*l);
    return std::nullopt;
}

Language DesktopLanguage(const std::function<const char*(const char*)>& getenv) {
    return static_cast<Language>(tk::LanguageFromEnvironment(GameInfo(), getenv));
}

Language DesktopLanguage() {
    return static_cast<Language>(tk::LanguageFromEnvironment(GameInfo()));
}

tk::Catalogue LoadCatalogue(const std::string& localeFolder, Language language,
                            std::ostream& warnings) {
    return tk::LoadCatalogue(localeFolder, Spoken(language), GameInfo(), warnings);
}

tk::FontFaces GameFaces() {
    tk::FontFaces f;
    f.family = kFontFamily;
    for (const char* subset : {"latin", "cyrillic"}) {
        f.regular.push_back(std::string("fonts/comic-relief-") + subset + "-400-normal.woff");
        f.bold.push_back(std::string("fonts/comic-relief-") + subset + "-700-normal.woff");
    }
    return f;
}
