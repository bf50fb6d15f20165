#include "toolkit/Settings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>

#include "toolkit/AppInfo.h"
#include "toolkit/Error.h"
#include "toolkit/Files.h"
#include "toolkit/KeyNames.h"
#include "toolkit/Language.h"

namespace tk {

namespace {

// The longest player's name, in bytes of UTF-8: short enough for a line of the score table.
constexpr std::size_t kMaxPlayerName = 40;

bool IsAbsolute(const char* p) {
    return p && p[0] == '/';
}

void Warn(std::ostream& out, const AppInfo& app, const std::string& path, const std::string& what) {
    out << app.title << ": " << path << ": " << what << "; the default is used\n";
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

// A settings file longer than this is no settings file of ours: it is not read.
constexpr std::size_t kSettingsLimit = 1 << 20;
// How deep tables, arrays and dotted keys may nest. Ours nest two deep; the TOML parser
// recurses for each level, and a file nesting thousands deep would overflow the stack.
constexpr int kNestingLimit = 32;

// The deepest nesting in a TOML text: dotted key parts, table headers' parts, arrays and inline
// tables, counted outside strings and comments (a conservative count, the text may not even be
// TOML). Stops counting past kNestingLimit.
int NestingDepth(const std::string& text) {
    int depth = 0;        // open '[' and '{' of values
    int keyParts = 0;     // parts of the key being read, so far
    bool inKey = true;    // reading a key (a line's start, a header, after '{' or ',')
    bool header = false;  // inside a [table] or [[array]] header
    int deepest = 0;
    std::vector<char> open;  // the brackets of values, innermost last
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n && deepest <= kNestingLimit; ++i) {
        const char c = text[i];
        if (c == '#') {
            while (i < n && text[i] != '\n') ++i;
            --i;
            continue;
        }
        if (c == '"' || c == '\'') {
            const bool triple = i + 2 < n && text[i + 1] == c && text[i + 2] == c;
            const std::string end = triple ? std::string(3, c) : std::string(1, c);
            std::size_t j = i + end.size();
            for (; j < n; ++j) {
                if (c == '"' && text[j] == '\\') {
                    ++j;
                    continue;
                }
                if (!triple && text[j] == '\n') break;
                if (text.compare(j, end.size(), end) == 0) break;
            }
            i = j + end.size() - 1;
            if (inKey && keyParts == 0) keyParts = 1;
            continue;
        }
        if (c == '\n') {
            if (open.empty()) {
                inKey = true;
                header = false;
                keyParts = 0;
            }
            continue;
        }
        if (inKey) {
            if (c == '[' && !header && keyParts == 0 && open.empty()) {
                header = true;  // [[x]] counts its second bracket as a level too
                ++depth;
            } else if (c == ']' && header) {
                --depth;
                if (depth <= 0) inKey = false, depth = 0;
            } else if (c == '.') {
                ++keyParts;
            } else if (c == '=') {
                inKey = false;
                keyParts = 0;
            } else if (keyParts == 0 && c != ' ' && c != '\t' && c != '\r') {
                keyParts = 1;
            }
            deepest = std::max(deepest, depth + keyParts + static_cast<int>(open.size()));
            continue;
        }
        if (c == '[' || c == '{') {
            open.push_back(c);
            if (c == '{') {
                inKey = true;
                keyParts = 0;
            }
        } else if ((c == ']' || c == '}') && !open.empty()) {
            open.pop_back();
        } else if (c == ',' && !open.empty() && open.back() == '{') {
            inKey = true;
            keyParts = 0;
        }
        deepest = std::max(deepest, static_cast<int>(open.size()));
    }
    return deepest;
}

// The settings file's text, or why it cannot be had (empty: there is none).
std::optional<std::string> ReadSettingsText(const std::string& path, std::string& why) {
    std::vector<unsigned char> bytes;
    try {
        bytes = ReadFileUpTo(path, kSettingsLimit);
    } catch (const Error& e) {
        const std::string what = e.what();
        // "Cannot open file "<path>". <reason>": the reason alone.
        const std::size_t at = what.rfind("\". ");
        why = at == std::string::npos ? what : what.substr(at + 3);
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

// The parsed table, or why the text is none of ours to read.
std::optional<toml::table> ParseSettingsText(const std::string& text, const std::string& path,
                                             std::string& why) {
    if (NestingDepth(text) > kNestingLimit) {
        why = "nests deeper than " + std::to_string(kNestingLimit) + " levels";
        return std::nullopt;
    }
    try {
        return toml::parse(text, path);
    } catch (const toml::parse_error& e) {
        std::ostringstream w;
        w << e.description() << ", line " << e.source().begin.line;
        why = w.str();
        return std::nullopt;
    }
}

// What a language setting may say: "\"auto\" (the desktop's), \"en\" or \"ru\"".
std::string LanguageChoices(const AppInfo& app) {
    std::string choices = "\"auto\" (the desktop's)";
    const std::size_t n = app.languages.size();
    for (std::size_t i = 0; i < n; ++i)
        choices += (i + 1 == n ? " or \"" : ", \"") + app.languages[i].code + "\"";
    return choices;
}

}  // namespace

bool IsSettingsText(const std::vector<unsigned char>& bytes) {
    if (bytes.size() > kSettingsLimit) return false;
    std::string why;
    return ParseSettingsText(std::string(bytes.begin(), bytes.end()), "settings", why).has_value();
}

Settings DefaultSettings(const AppInfo& app) {
    Settings s = app.defaults;
    s.keys = app.controls.DefaultKeys();
    return s;
}

std::string SettingsPath(const AppInfo& app) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (IsAbsolute(config)) {
        base = config;
    } else {
        const std::string home = HomeFolder();
        if (home.empty()) return "";  // no home: no settings file, the defaults
        base = home + "/.config";
    }
    return base + "/" + app.id + "/settings.toml";
}

Settings LoadSettings(const std::string& path, const AppInfo& app, std::ostream& warnings) {
    Settings s = DefaultSettings(app);
    std::string why;
    const std::optional<std::string> text = ReadSettingsText(path, why);
    if (!text) {
        if (!IsMissingReason(why)) Warn(warnings, app, path, "cannot be read (" + why + ")");
        return s;
    }
    const std::optional<toml::table> parsed = ParseSettingsText(*text, path, why);
    if (!parsed) {
        Warn(warnings, app, path,
             "cannot be read (" + why +
                 "); it is kept as it is until a setting changes, then "
                 "as \"" +
                 path + ".bad\"");
        return s;
    }
    const toml::table& t = *parsed;
    for (const auto& [key, node] : t) {
        const std::string k(key.str());
        auto bad = [&](const std::string& what) {
            Warn(warnings, app, path, "'" + k + "' " + what);
        };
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
        } else if (k == "language") {
            const auto v = node.value<std::string>();
            if (v && (*v == "auto" || LanguageFromCode(app, *v)))
                s.language = *v;
            else
                bad("must be " + LanguageChoices(app));
        } else if (k == "keys") {
            const toml::table* keys = node.as_table();
            if (!keys) {
                bad("must be a table of actions");
                continue;
            }
            for (const auto& [action, list] : *keys) {
                const std::string a(action.str());
                if (app.controls.Named(a).None()) {
                    Warn(warnings, app, path, "unknown action 'keys." + a + "' is ignored");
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
                if (!ok) {
                    Warn(warnings, app, path, "'keys." + a + "' must be a list of key names");
                    continue;
                }
                // A name SDL does not know binds nothing; the action keeps the keys it knows.
                std::vector<std::string> known;
                for (const std::string& name : v) {
                    if (CanonicalKeyName(name).empty())
                        warnings << app.title << ": " << path << ": unknown key name '" << name
                                 << "' in 'keys." << a << "' is ignored\n";
                    else
                        known.push_back(name);
                }
                s.keys[a] = known;
            }
        } else {
            Warn(warnings, app, path, "unknown setting '" + k + "' is ignored");
        }
    }
    return s;
}

std::string SaveSettings(const Settings& s, const std::string& path, const AppInfo& app) {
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
    t.insert("language", s.language);
    if (!s.playerName.empty()) t.insert("player_name", s.playerName);
    t.insert("keys", std::move(keys));
    std::ostringstream text;
    text << "# " << app.title << "'s settings." << (app.settingsNote.empty() ? "" : " ")
         << app.settingsNote << "\n"
         << "# window_scale: 0 fits the desktop; scaling: \"fill\" or \"whole\"; volume: percent "
            "in steps of 10; keys: SDL key "
            "names.\n"
         << t << "\n";
    const std::string body = text.str();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) throw Error("Cannot create the folder of \"" + path + "\": " + ec.message());
    // A file of the player's that is no settings file of ours (it does not parse, it is too big
    // or deep, it holds other keys) is kept aside, never written over. A link to one is left
    // alone: WriteFileAtomically refuses it.
    std::string note;
    const SaveTarget found = ExamineSaveTarget(path);
    if (found.exists && !found.link && found.refused.empty() &&
        !(found.readable && IsSettingsText(found.bytes))) {
        const std::string aside = KeepAside(found.file, found.file + ".bad");
        note = "\"" + path + "\" could not be read as settings; it is kept as \"" + aside + "\"";
    }
    WriteFileAtomically(path, std::vector<unsigned char>(body.begin(), body.end()), IsSettingsText);
    return note;
}

}  // namespace tk
