// munchfall-sim: runs the real game headless on a virtual clock, driven by a script.
//
//   munchfall-sim --folder DIR [--script FILE] [--settings FILE] [--language en|ru]
//                 [--until MS] [--shot MS:FILE.png]... [--dump MS:FILE.json]...
//
// Time 0 is the moment start-up has returned. Script lines: "MS key down NAME", "MS key up NAME"
// (NAME a physical key by its SDL name, as in the settings file: A, D, Space, Left, Right, Up,
// Down, Tab, "Left Shift", P, Pause, M, "-" or Minus, "=" or Equals, Return, Escape, ...; it
// does what the bindings in force when it comes make it do, in a round and in the menus), "MS move
// X Y", "MS click X Y", "MS focus lost", "MS focus gained", a gamepad's "MS pad down NAME", "MS pad
// up NAME" (Left, Right, Up, Down, South, Start), "MS pad stick X Y" (the left stick, each -1 .. 1,
// y down) and "MS pad unplugged", and "#" comments. The player's own settings are never read: only
// a --settings FILE is. The game speaks Russian unless told --language en, whatever the
// environment or a settings file say; its catalogues are the ones beside this executable
// (locale/), as the game's are. Exit status: 0 when every shot and dump was written; 2 for bad
// options; 1 for a bad script, a failed start-up, a file that could not be written, or a game that
// ended before a shot or dump.
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Dump.h"
#include "appinfo/GameInfo.h"
#include "game/Game.h"
#include "game/Startup.h"
#include "toolkit/Error.h"
#include "toolkit/Files.h"
#include "toolkit/Gamepad.h"
#include "toolkit/Install.h"
#include "toolkit/Keyboard.h"
#include "toolkit/Settings.h"
#include "toolkit/Text.h"
#include "toolkit/VirtualPlatform.h"

namespace {

struct Probe {
    std::int64_t us;
    std::string file;
    bool done = false;  // its time came and it was taken (written or reported as failed)
};

// The latest time a run may name, ms: about 31 years of game time. Times are kept in µs as
// int64, and timers add their intervals to deadlines, so this leaves ample headroom.
constexpr double kMaxMs = 1e12;
const std::string kTimeRule = "a time is a plain number of ms from 0 to 1000000000000";

[[noreturn]] void Usage(const std::string& why) {
    std::cerr << "munchfall-sim: " << why << "\n"
              << "usage: munchfall-sim --folder DIR [--script FILE] [--settings FILE] "
                 "[--language en|ru] [--until MS] [--shot MS:FILE.png]... "
                 "[--dump MS:FILE.json]...\n";
    std::exit(2);
}

// The form of a number ParseMs takes: digits with an optional point, an optional exponent, an
// optional leading '-' (no '+', no spaces, no hex, no "inf"). Checked by hand and then read by a
// stream in the classic locale, since the web build's C++ library has no floating-point
// from_chars.
bool IsPlainNumber(const std::string& s) {
    std::size_t i = s.empty() || s[0] != '-' ? 0 : 1;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i - from;
    };
    std::size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == s.size();
}

// A time in ms ("250", "12.5", "1e3") as µs, or nothing if it is not a number from 0 to
// kMaxMs with nothing after it.
std::optional<std::int64_t> ParseMs(const std::string& s) {
    if (!IsPlainNumber(s)) return std::nullopt;
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    double ms = 0;
    in >> ms;  // out of range fails the stream
    if (in.fail() || !std::isfinite(ms)) return std::nullopt;
    if (s.front() == '-' || ms > kMaxMs) return std::nullopt;
    return static_cast<std::int64_t>(ms * 1000.0 + 0.5);
}

std::int64_t ParseMsOption(const std::string& s, const std::string& what) {
    std::optional<std::int64_t> us = ParseMs(s);
    if (!us) Usage("bad time in " + what + ": '" + s + "' (" + kTimeRule + ")");
    return *us;
}

Probe ParseProbe(const std::string& arg, const char* opt) {
    auto colon = arg.find(':');
    if (colon == std::string::npos) Usage(std::string(opt) + " needs MS:FILE");
    if (colon + 1 == arg.size()) Usage(std::string(opt) + " needs a file name after the ':'");
    return Probe{ParseMsOption(arg.substr(0, colon), opt), arg.substr(colon + 1)};
}

// A script's key name as the settings file spells it: two keys have word names too.
std::string SettingsKeyName(const std::string& name) {
    if (name == "Minus") return "-";
    if (name == "Equals") return "=";
    return name;
}

// The longest script line, bytes; and the most of a token an error quotes, characters.
constexpr std::size_t kMaxScriptLine = 4096;
constexpr std::size_t kMaxQuoted = 80;

// A token of the script as an error quotes it: cut to its first kMaxQuoted bytes.
std::string Quoted(const std::string& token) {
    if (token.size() <= kMaxQuoted) return "'" + token + "'";
    return "'" + token.substr(0, kMaxQuoted) + "...' (" + std::to_string(token.size()) + " bytes)";
}

// Reads a script line by line, none longer than kMaxScriptLine, never waiting on a FIFO.
class ScriptReader {
  public:
    explicit ScriptReader(const std::string& path) : path_(path) {
        std::string why;
        fd_ = tk::OpenForReading(path, why);
        if (fd_ < 0) {
            if (why == std::strerror(EISDIR))
                throw tk::Error("script \"" + path + "\" is a folder, not a file");
            throw tk::Error("Cannot open script \"" + path + "\": " + why);
        }
    }
    ~ScriptReader() { ::close(fd_); }
    ScriptReader(const ScriptReader&) = delete;
    ScriptReader& operator=(const ScriptReader&) = delete;

    // The next line (without its newline) as line `number`; false at the end.
    bool Next(std::string& line, int number) {
        line.clear();
        for (;;) {
            if (at_ == got_) {
                if (ended_) return !line.empty();
                const ssize_t n = ::read(fd_, buf_, sizeof buf_);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) throw tk::Error("cannot read script \"" + path_ + "\"");
                at_ = 0;
                got_ = static_cast<std::size_t>(n);
                if (n == 0) ended_ = true;
                continue;
            }
            const char c = buf_[at_++];
            if (c == '\n') return true;
            if (line.size() == kMaxScriptLine)
                throw tk::Error("script " + path_ + " line " + std::to_string(number) +
                                ": longer than " + std::to_string(kMaxScriptLine) +
                                " bytes, starting " + Quoted(line));
            line += c;
        }
    }

  private:
    std::string path_;
    int fd_ = -1;
    char buf_[65536];
    std::size_t at_ = 0, got_ = 0;
    bool ended_ = false;
};

void LoadScript(const std::string& path, tk::VirtualPlatform& vp) {
    ScriptReader in(path);
    std::string line;
    int n = 0;
    while (in.Next(line, n + 1)) {
        ++n;
        auto hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream ls(line);
        std::string ms, verb;
        if (!(ls >> ms)) continue;
        auto bad = [&](const std::string& why) {
            throw tk::Error("script " + path + " line " + std::to_string(n) + ": " + why);
        };
        if (!(ls >> verb)) bad("missing action");
        const std::optional<std::int64_t> parsed = ParseMs(ms);
        if (!parsed) bad("bad time " + Quoted(ms) + " (" + kTimeRule + ")");
        const std::int64_t us = *parsed;
        tk::Event ev;
        if (verb == "key") {
            std::string dir, name;
            // The name is the rest of the line: "Keypad Enter", "Left Shift".
            if (!(ls >> dir >> std::ws) || !std::getline(ls, name))
                bad("expected 'key down|up NAME'");
            while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
                name.pop_back();
            // The key itself; what it does is up to the bindings in force when it comes.
            ev.keyName = tk::CanonicalKeyName(SettingsKeyName(name));
            if (ev.keyName.empty()) bad(Quoted(name) + " is no key SDL knows");
            if (dir == "down")
                ev.type = tk::Event::KeyDown;
            else if (dir == "up")
                ev.type = tk::Event::KeyUp;
            else
                bad("expected 'down' or 'up', got " + Quoted(dir));
            vp.Post(us, ev);
        } else if (verb == "move" || verb == "click") {
            float x, y;
            if (!(ls >> x >> y)) bad("expected X Y");
            ev.x = x;
            ev.y = y;
            ev.type = tk::Event::PointerMove;
            vp.Post(us, ev);
            if (verb == "click") {
                ev.type = tk::Event::PointerDown;
                vp.Post(us, ev);
                ev.type = tk::Event::PointerUp;
                vp.Post(us, ev);
            }
        } else if (verb == "pad") {
            // One pad, as the machine would report it; the application works out the rest.
            std::string what;
            if (!(ls >> what))
                bad("expected 'pad down|up NAME', 'pad stick X Y' or 'pad unplugged'");
            if (what == "down" || what == "up") {
                std::string name;
                if (!(ls >> name)) bad("expected 'pad " + what + " NAME'");
                ev.button = tk::PadButtonFromName(name);
                if (ev.button == tk::PadButton::Count)
                    bad("pad button " + Quoted(name) +
                        " is none of Left, Right, Up, Down, South, Start");
                ev.type = what == "down" ? tk::Event::PadButtonDown : tk::Event::PadButtonUp;
            } else if (what == "stick") {
                float x, y;
                if (!(ls >> x >> y) || !(std::fabs(x) <= 1) || !(std::fabs(y) <= 1))
                    bad("expected 'pad stick X Y', each from -1 to 1");
                ev.type = tk::Event::PadStick;
                ev.x = x;
                ev.y = y;
            } else if (what == "unplugged") {
                ev.type = tk::Event::PadRemoved;
            } else {
                bad("expected 'pad down', 'pad up', 'pad stick' or 'pad unplugged', got " +
                    Quoted("pad " + what));
            }
            vp.Post(us, ev);
        } else if (verb == "focus") {
            std::string what;
            if (!(ls >> what) || (what != "lost" && what != "gained"))
                bad("expected 'focus lost' or 'focus gained'");
            ev.type = what == "lost" ? tk::Event::FocusLost : tk::Event::FocusGained;
            vp.Post(us, ev);
        } else {
            bad("unknown action " + Quoted(verb));
        }
        std::string extra;
        if (ls >> extra) bad("unexpected " + Quoted(extra));
    }
}

// The files of the probes whose time never came, comma-separated; empty if every one was taken.
std::string NotTaken(const std::vector<Probe>& shots, const std::vector<Probe>& dumps) {
    std::string list;
    for (const std::vector<Probe>* probes : {&shots, &dumps})
        for (const Probe& p : *probes)
            if (!p.done) list += (list.empty() ? "" : ", ") + p.file;
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    tk::IgnoreBrokenPipes();  // a closed stderr fails a warning, never the run
    std::string folder, script, settingsFile;
    Language language = Language::Russian;
    std::int64_t untilUs = -1;
    std::vector<Probe> shots, dumps;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) Usage(a + " needs a value");
            return argv[++i];
        };
        if (a == "--folder")
            folder = next();
        else if (a == "--script")
            script = next();
        else if (a == "--settings")
            settingsFile = next();
        else if (a == "--language") {
            const std::string code = next();
            const std::optional<Language> l = LanguageOfCode(code);
            if (!l) Usage("--language must be en or ru, not '" + code + "'");
            language = *l;
        } else if (a == "--until")
            untilUs = ParseMsOption(next(), "--until");
        else if (a == "--shot")
            shots.push_back(ParseProbe(next(), "--shot"));
        else if (a == "--dump")
            dumps.push_back(ParseProbe(next(), "--dump"));
        else if (a == "-h" || a == "--help")
            Usage("help");
        else
            Usage("unknown option '" + a + "'");
    }
    if (folder.empty()) Usage("--folder is required");
    if (folder.back() != '/') folder += '/';
    if (folder.front() != '/') {
        char* cwd = realpath(".", nullptr);
        if (cwd) {
            folder = std::string(cwd) + "/" + folder;
            std::free(cwd);
        }
    }

    try {
        // The defaults, not the player's: a run gives the same result on every machine.
        tk::Settings settings = tk::DefaultSettings(GameInfo());
        if (!settingsFile.empty()) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(settingsFile, ec))
                throw tk::Error("Cannot read settings \"" + settingsFile + "\"");
            settings = tk::LoadSettings(settingsFile, GameInfo(), std::cerr);
        }
        tk::VirtualPlatform platform;
        tk::FontLibrary fonts(folder, GameFaces());
        tk::Application app(platform, GameInfo().controls);
        app.SetFonts(&fonts);
        Game game(app);
        game.folder = folder;
        game.settings = settings;
        game.language = language;
#ifdef __EMSCRIPTEN__
        game.localeFolder = MUNCHFALL_SIM_LOCALE_DIR;  // under node the executable is node's
#else
        try {
            game.localeFolder = tk::FindGameFolders().locale;
        } catch (const tk::Error& e) {
            // A player who may not look into the runner's own folder (a build under /root run as
            // another user) still plays, with the game folder's catalogues where it has them.
            std::cerr << "munchfall-sim: " << e.what() << "\n";
            game.localeFolder = folder + "locale/";
        }
#endif
        // What the player changes in play is written back to the settings file, as the game
        // writes its own; a run without one writes nothing.
        if (!settingsFile.empty()) {
            game.settingsChanged = [&settingsFile](const tk::Settings& s) {
                try {
                    tk::SaveSettings(s, settingsFile, GameInfo());
                } catch (const std::exception& e) {
                    std::cerr << "munchfall-sim: " << e.what() << "\n";
                }
            };
        }
        try {
            StartUp(game);
        } catch (const std::exception& e) {
            std::cerr << "munchfall-sim: start-up failed: " << e.what() << "\n";
            return 1;
        }
        // Start-up took no virtual time: time 0 is now.
        if (!script.empty()) LoadScript(script, platform);
        std::int64_t end = untilUs;
        for (const Probe& p : shots) end = std::max(end, p.us);
        for (const Probe& p : dumps) end = std::max(end, p.us);
        if (end < 0) end = 0;

        std::unique_ptr<tk::Snapshot> snap;
        int failures = 0;
        for (Probe& p : shots) {
            tk::Event ev;
            ev.type = tk::Event::Call;
            ev.afterTimers = true;
            ev.call = [&, probe = &p] {
                probe->done = true;
                if (!snap) snap = std::make_unique<tk::Snapshot>(800, 600, &fonts);
                snap->Draw(game.window, app.OpenMessage());
                try {
                    snap->SavePng(probe->file);
                } catch (const std::exception& e) {
                    std::cerr << "munchfall-sim: " << e.what() << "\n";
                    ++failures;
                }
            };
            platform.Post(p.us, ev);
        }
        for (Probe& p : dumps) {
            tk::Event ev;
            ev.type = tk::Event::Call;
            ev.afterTimers = true;
            ev.call = [&, probe = &p] {
                probe->done = true;
                std::ofstream out(probe->file);
                // Every text in the dump is UTF-8 already; should one not be, it is replaced
                // rather than ending the run.
                out << DumpGame(game).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                    << "\n";
                if (!out) {
                    std::cerr << "munchfall-sim: cannot write \"" << probe->file << "\"\n";
                    ++failures;
                }
            };
            platform.Post(p.us, ev);
        }
        tk::Event quit;
        quit.type = tk::Event::Quit;
        quit.afterTimers = true;
        platform.Post(end, quit);
        app.Run();
        // The game can end itself first (its Exit button): what was still to come is missing.
        if (std::string missing = NotTaken(shots, dumps); !missing.empty()) {
            std::cerr << "munchfall-sim: the game ended at " << platform.GetClock().NowUs() / 1000.0
                      << " ms, before these were written: " << missing << "\n";
            ++failures;
        }
        return failures ? 1 : 0;
    } catch (const std::exception& e) {
        std::cerr << "munchfall-sim: " << e.what() << "\n";
        return 1;
    }
}
