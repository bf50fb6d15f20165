#pragma once
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace tk {

struct AppInfo;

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

// The application's defaults, with its actions bound to their default keys.
Settings DefaultSettings(const AppInfo& app);

// Where the player's settings live: $XDG_CONFIG_HOME/<app.id>/settings.toml, with
// ~/.config in place of an unset or relative XDG_CONFIG_HOME; "" where there is no home.
std::string SettingsPath(const AppInfo& app);

// Reads a settings file. A missing file gives the defaults; a file that cannot be read (a
// FIFO, a device or a folder in its place, over 1 MiB, nesting over 32 deep) or does not
// parse, an unknown key, an action the application has not or a bad value is ignored with one
// line on `warnings` naming it, and the default is used for what was ignored. Never raises,
// never waits on a FIFO.
Settings LoadSettings(const std::string& path, const AppInfo& app, std::ostream& warnings);
// Writes the settings whole, atomically, creating the folders; raises tk::Error on failure, and
// tk::SaveRefused for a link to anything but a settings file of ours (left as it is). A file
// there that is no settings file of ours is first kept aside as "<path>.bad" (or "-2", ...):
// the returned note says so; empty otherwise.
std::string SaveSettings(const Settings& settings, const std::string& path, const AppInfo& app);
// Whether bytes can be a settings file of ours: TOML within the size and nesting limits (an
// empty file is one). Keys it does not know are only ignored when read: a newer version's file
// is still ours.
bool IsSettingsText(const std::vector<unsigned char>& bytes);

}  // namespace tk
