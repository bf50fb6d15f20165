#include "toolkit/Settings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>

#include "toolkit/Error.h"
#include "toolkit/Files.h"

namespace tk {

namespace {

// The longest player's name, in bytes of UTF-8: short enough for a line of the score table.
constexpr std::size_t kMaxPlayerName = 40;

bool IsAbsolute(const char* p) {
    return p && p[0] == '/';
}

void Warn(std::ostream& out, const std::string& path, const std::string& what) {
    out << "Munchfall: " << path << ": " << what << "; the default is used\n";
}

// Strict readings: toml++'s value<>() would also turn 1 into true, or 3.5 into 3.
std::optional<std::int64_t> Whole(const toml::node& n) {
    if (const auto* v = n.as_integer()) return v->get();
    return std::nullopt;
}
std::optional<bool> Flag(const toml::node& n) {
    if (const auto* v = n.as_boolean()) return v->get();
    return std::nullopt;
}

}  // namespace

const std::map<std::string, std::vector<std::string>>& DefaultKeyBindings() {
    static const std::map<std::string, std::vector<std::string>> keys = {
        {"walk_left", {"A", "Left"}},
        {"walk_right", {"D", "Right"}},
        {"jump", {"Space", "Up"}},
        {"pause", {"P", "Pause", "Escape"}},
        {"mute", {"M"}},
        {"volume_down", {"-", "Keypad -"}},
        {"volume_up", {"=", "Keypad +"}},
    };
    return keys;
}

Settings DefaultSettings() {
    Settings s;
    s.keys = DefaultKeyBindings();
    return s;
}

std::string SettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (IsAbsolute(config)) {
        base = config;
    } else {
        const std::string home = HomeFolder();
        if (home.empty()) return "";  // no home: no settings file, the defaults
        base = home + "/.config";
    }
    return base + "/munchfall/settings.toml";
}

Settings LoadSettings(const std::string& path, std::ostream& warnings) {
    Settings s = DefaultSettings();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return s;
    toml::table t;
    try {
        t = toml::parse_file(path);
    } catch (const toml::parse_error& e) {
        std::ostringstream why;
        why << "cannot be read (" << e.description() << ", line " << e.source().begin.line << ")";
        Warn(warnings, path, why.str());
        return s;
    }
    for (const auto& [key, node] : t) {
        const std::string k(key.str());
        auto bad = [&](const std::string& what) { Warn(warnings, path, "'" + k + "' " + what); };
        if (k == "window_scale") {
            const auto v = Whole(node);
            if (v && *v >= 0 && *v <= 16)
                s.windowScale = static_cast<int>(*v);
            else
                bad("must be a whole number from 0 (fit the desktop) to 16");
        } else if (k == "scaling") {
            const auto v = node.value<std::string>();
            if (v && (*v == "fill" || *v == "whole"))
                s.scaling = *v == "fill" ? Scaling::Fill : Scaling::Whole;
            else
                bad("must be \"fill\" or \"whole\"");
        } else if (k == "fullscreen" || k == "pause_on_focus_loss" || k == "mute") {
            const auto v = Flag(node);
            if (!v) {
                bad("must be true or false");
                continue;
            }
            (k == "fullscreen" ? s.fullscreen : k == "mute" ? s.mute : s.pauseOnFocusLoss) = *v;
        } else if (k == "volume") {
            const auto v = Whole(node);
            if (v && *v >= 0 && *v <= 100 && *v % 10 == 0)
                s.volume = static_cast<int>(*v);
            else
                bad("must be a percentage from 0 to 100 in steps of 10");
        } else if (k == "pad_dead_zone") {
            const auto v = node.value<double>();
            if (v && std::isfinite(*v) && *v >= 0.0 && *v <= 0.9)
                s.padDeadZone = *v;
            else
                bad("must be a number from 0 to 0.9");
        } else if (k == "player_name") {
            const auto v = node.value<std::string>();
            if (v && !v->empty() && v->size() <= kMaxPlayerName)
                s.playerName = *v;
            else
                bad("must be a name of 1 to " + std::to_string(kMaxPlayerName) + " bytes");
        } else if (k == "keys") {
            const toml::table* keys = node.as_table();
            if (!keys) {
                bad("must be a table of actions");
                continue;
            }
            for (const auto& [action, list] : *keys) {
                const std::string a(action.str());
                if (!DefaultKeyBindings().count(a)) {
                    Warn(warnings, path, "unknown action 'keys." + a + "' is ignored");
                    continue;
                }
                const toml::array* names = list.as_array();
                std::vector<std::string> v;
                bool ok = names != nullptr;
                if (names) {
                    for (const auto& n : *names) {
                        const auto name = n.value<std::string>();
                        if (!name || name->empty()) {
                            ok = false;
                            break;
                        }
                        v.push_back(*name);
                    }
                }
                if (ok)
                    s.keys[a] = v;
                else
                    Warn(warnings, path, "'keys." + a + "' must be a list of key names");
            }
        } else {
            Warn(warnings, path, "unknown setting '" + k + "' is ignored");
        }
    }
    return s;
}

void SaveSettings(const Settings& s, const std::string& path) {
    toml::table keys;
    for (const auto& [action, names] : s.keys) {
        toml::array a;
        for (const std::string& n : names) a.push_back(n);
        keys.insert(action, std::move(a));
    }
    toml::table t;
    t.insert("window_scale", s.windowScale);
    t.insert("fullscreen", s.fullscreen);
    t.insert("scaling", s.scaling == Scaling::Fill ? "fill" : "whole");
    t.insert("pause_on_focus_loss", s.pauseOnFocusLoss);
    t.insert("volume", s.volume);
    t.insert("mute", s.mute);
    t.insert("pad_dead_zone", s.padDeadZone);
    if (!s.playerName.empty()) t.insert("player_name", s.playerName);
    t.insert("keys", std::move(keys));
    std::ostringstream text;
    text << "# Munchfall's settings. The game rewrites this file when a setting changes in play.\n"
         << "# window_scale: 0 fits the desktop; scaling: \"fill\" or \"whole\"; volume: percent "
            "in steps of 10; keys: SDL key "
            "names.\n"
         << t << "\n";
    const std::string body = text.str();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) throw Error("Cannot create the folder of \"" + path + "\": " + ec.message());
    WriteFileAtomically(path, std::vector<unsigned char>(body.begin(), body.end()));
}

}  // namespace tk
