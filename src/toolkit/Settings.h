#pragma once
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "toolkit/AppInfo.h"
#include "toolkit/SettingValues.h"

namespace tk {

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
