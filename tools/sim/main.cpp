// munchfall-sim: runs the real game headless on a virtual clock, driven by a script.
//
//   munchfall-sim --folder DIR [--script FILE] [--until MS] [--shot MS:FILE.png]...
//                 [--dump MS:FILE.json]...
//
// Time 0 is the moment start-up has returned. Script lines: "MS key down NAME", "MS key up NAME"
// (A, D, Space, Return, Escape), "MS move X Y", "MS click X Y", and "#" comments.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Dump.h"
#include "scene/Game.h"
#include "shell/Startup.h"
#include "toolkit/Error.h"
#include "toolkit/Keyboard.h"
#include "toolkit/Text.h"
#include "toolkit/VirtualPlatform.h"

namespace {

struct Probe {
    std::int64_t us;
    std::string file;
};

[[noreturn]] void Usage(const std::string& why) {
    std::cerr << "munchfall-sim: " << why << "\n"
              << "usage: munchfall-sim --folder DIR [--script FILE] [--until MS] "
                 "[--shot MS:FILE.png]... [--dump MS:FILE.json]...\n";
    std::exit(2);
}

std::int64_t ParseMs(const std::string& s, const std::string& what) {
    char* end = nullptr;
    double ms = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0' || ms < 0) Usage("bad time in " + what + ": '" + s + "'");
    return static_cast<std::int64_t>(ms * 1000.0 + 0.5);
}

Probe ParseProbe(const std::string& arg, const char* opt) {
    auto colon = arg.find(':');
    if (colon == std::string::npos) Usage(std::string(opt) + " needs MS:FILE");
    return Probe{ParseMs(arg.substr(0, colon), opt), arg.substr(colon + 1)};
}

void LoadScript(const std::string& path, tk::VirtualPlatform& vp) {
    std::ifstream in(path);
    if (!in) throw tk::Error("Cannot open script \"" + path + "\"");
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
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
        char* end = nullptr;
        double t = std::strtod(ms.c_str(), &end);
        if (*end != '\0' || t < 0) bad("bad time '" + ms + "'");
        const std::int64_t us = static_cast<std::int64_t>(t * 1000.0 + 0.5);
        tk::Event ev;
        if (verb == "key") {
            std::string dir, name;
            if (!(ls >> dir >> name)) bad("expected 'key down|up NAME'");
            ev.key = tk::KeyFromName(name);
            if (ev.key == tk::Key::Count) bad("unknown key '" + name + "'");
            if (dir == "down")
                ev.type = tk::Event::KeyDown;
            else if (dir == "up")
                ev.type = tk::Event::KeyUp;
            else
                bad("expected 'down' or 'up', got '" + dir + "'");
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
        } else {
            bad("unknown action '" + verb + "'");
        }
        std::string extra;
        if (ls >> extra) bad("unexpected '" + extra + "'");
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder, script;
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
        else if (a == "--until")
            untilUs = ParseMs(next(), "--until");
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
        tk::VirtualPlatform platform;
        tk::FontLibrary fonts(folder);
        tk::Application app(platform);
        app.SetFonts(&fonts);
        Game game(app);
        game.st.Path = folder;
        try {
            FormCreate(game);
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
        for (const Probe& p : shots) {
            tk::Event ev;
            ev.type = tk::Event::Call;
            ev.afterTimers = true;
            ev.call = [&, p] {
                if (!snap) snap = std::make_unique<tk::Snapshot>(800, 600, &fonts);
                snap->Draw(game.form, app.OpenMessage());
                try {
                    snap->SavePng(p.file);
                } catch (const std::exception& e) {
                    std::cerr << "munchfall-sim: " << e.what() << "\n";
                    ++failures;
                }
            };
            platform.Post(p.us, ev);
        }
        for (const Probe& p : dumps) {
            tk::Event ev;
            ev.type = tk::Event::Call;
            ev.afterTimers = true;
            ev.call = [&, p] {
                std::ofstream out(p.file);
                out << DumpGame(game).dump(2) << "\n";
                if (!out) {
                    std::cerr << "munchfall-sim: cannot write \"" << p.file << "\"\n";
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
        return failures ? 1 : 0;
    } catch (const std::exception& e) {
        std::cerr << "munchfall-sim: " << e.what() << "\n";
        return 1;
    }
}
