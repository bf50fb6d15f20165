#pragma once
#include <map>
#include <string>
#include <vector>

namespace tk {

// How a scene is shown in an area that is no whole multiple of it (fullscreen, a window
// resized or maximised): Fill takes the largest size that keeps its aspect, drawn sharp; Whole
// keeps the largest whole-number scale, with black bars round it.
enum class Scaling { Fill, Whole };

// The player's settings, kept in $XDG_CONFIG_HOME/<application id>/settings.toml (default
// ~/.config/<application id>/): the window, the sound, the controls and the language, nothing of
// what the application computes. Where a file says nothing, the application's own defaults
// (AppInfo::defaults) hold; the values here only start a struct that has none.
struct Settings {
    int windowScale = 0;  // whole-number scale of the scene; 0: the largest that fits
    bool fullscreen = false;
    Scaling scaling = Scaling::Fill;
    bool pauseOnFocusLoss = false;
    int volume = 0;  // master volume in percent, 0..100 in steps of 10
    bool mute = false;
    double padDeadZone = 0.0;  // share of a stick's travel that counts as centred, 0..0.9
    // The language of the texts: "auto" (the desktop's, from the locale) or the code of one of
    // the application's languages (AppInfo::languages).
    std::string language = "auto";
    // What each action is bound to, by the action's name: physical keys by their SDL scancode
    // names ("A", "Left", "Space", "Keypad Enter"). An action missing here keeps its default
    // keys.
    std::map<std::string, std::vector<std::string>> keys;
    // The name results are entered under, as the player chose it; "" for the login name (in
    // the browser, where there is none, "" until the player was asked).
    std::string playerName;

    bool operator==(const Settings&) const = default;
};

}  // namespace tk
