#include "common/GameInfo.h"

#include <cstddef>
#include <string>

#include "common/Fonts.h"
#include "common/Texts.h"

namespace {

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
    return app;
}

}  // namespace

const tk::AppInfo& GameInfo() {
    static const tk::AppInfo app = MakeGameInfo();
    return app;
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
