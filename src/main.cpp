// Munchfall: the game window. Takes no options but --help and --version; the game's files are
// found through the executable's folder (tk::FindGameFolders). It speaks the language of the
// settings, or else the desktop's (DesktopLanguage).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>

#include "appinfo/GameInfo.h"
#include "common/Texts.h"
#include "game/Game.h"
#include "game/Screens.h"
#include "game/Startup.h"
#include "toolkit/Error.h"
#include "toolkit/Files.h"
#include "toolkit/Install.h"
#include "toolkit/SdlPlatform.h"
#include "toolkit/Settings.h"
#include "toolkit/Text.h"

#ifndef MUNCHFALL_VERSION
#define MUNCHFALL_VERSION "(unknown version)"
#endif

namespace {

constexpr const char* kUsage = N_("Usage: munchfall [--help | --version]\n");
constexpr const char* kHelp =
    N_("\n"
       "Munchfall, an arcade game: an orc walks along the bottom of the window and catches\n"
       "falling food with its mouth. The game is played from its menu and takes no options.\n"
       "\n"
       "  A, D or Left, Right      walk left, right\n"
       "  Space or Up              hold to charge a jump, release to jump\n"
       "  P, Pause or Esc          pause the round and go on (a click goes on too)\n"
       "  M                        sound off and on\n"
       "  - and =                  the volume down and up by 10 %\n"
       "  F11 or Alt+Enter         fullscreen\n"
       "  Ctrl+= and Ctrl+-        a larger or smaller window\n"
       "\n"
       "A gamepad plays too: the D-pad or the left stick walks (and moves through the menu),\n"
       "the south button (A, Cross) jumps and presses, Start pauses and goes on.\n"
       "\n"
       "Keys and the rest of the settings are kept in $XDG_CONFIG_HOME/munchfall/settings.toml\n"
       "(~/.config/munchfall/settings.toml). The game speaks the desktop's language (English\n"
       "or Russian, from LANGUAGE, LC_ALL, LC_MESSAGES or LANG); the setting language = \"en\"\n"
       "or \"ru\" chooses one.\n"
       "\n"
       "The ten best results are kept in Records.dat, in $XDG_DATA_HOME/munchfall/\n"
       "(~/.local/share/munchfall/) for an installed game; a game run from the folder it was\n"
       "built or unpacked in keeps it there where it may write it, else in that data folder.\n"
       "See munchfall(6).\n"
       "\n"
       "  --help     show this text and exit\n"
       "  --version  show the version and exit\n");

// The language of the texts: the settings' choice, else the desktop's.
Language ChosenLanguage(const tk::Settings& settings) {
    if (const std::optional<Language> l = LanguageOfCode(settings.language)) return *l;
    return DesktopLanguage();
}

// The command line. Returns the exit status when the game is not to be started: 0 after
// answering --help or --version, 2 (with the usage on stderr) for anything else.
std::optional<int> AnswerCommandLine(int argc, char** argv, const Texts& texts) {
    if (argc <= 1) return std::nullopt;
    const std::string_view arg = argv[1];
    if (argc == 2 && (arg == "--help" || arg == "--version")) {
        if (arg == "--help") {
            std::fputs(texts.T(kUsage).c_str(), stdout);
            std::fputs(texts.T(kHelp).c_str(), stdout);
        } else {
            std::fputs("munchfall " MUNCHFALL_VERSION "\n", stdout);
        }
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (arg == "--help" || arg == "--version") {
        std::fputs(texts.T(N_("munchfall: too many arguments\n")).c_str(), stderr);
    } else {
        std::fputs(tk::FormatText(texts.T(N_("munchfall: unknown argument '%s'\n")), {arg}).c_str(),
                   stderr);
    }
    std::fputs(texts.T(kUsage).c_str(), stderr);
    std::fputs(texts.T(N_("Try 'munchfall --help' for more.\n")).c_str(), stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // A closed terminal or pipe on stderr makes a warning fail, never ends the game.
    tk::IgnoreBrokenPipes();
    const char* caption = Texts::kWindowCaption;
    // The folders and the settings come first: the command line is answered in the player's
    // language too (a settings file's complaints wait for the game itself).
    tk::GameFolders folders;
    std::optional<tk::Error> badFolders;
    try {
        folders = tk::FindGameFolders();
    } catch (const tk::Error& e) {
        badFolders = e;
    }
    const std::string settingsPath = tk::SettingsPath(GameInfo());
    if (argc > 1) {
        std::ostringstream quiet;
        const tk::Settings s = settingsPath.empty()
                                   ? tk::DefaultSettings(GameInfo())
                                   : tk::LoadSettings(settingsPath, GameInfo(), quiet);
        const Language language = ChosenLanguage(s);
        const Texts texts(language, LoadCatalogue(folders.locale, language, quiet));
        if (const std::optional<int> status = AnswerCommandLine(argc, argv, texts)) return *status;
    }
    try {
        tk::SdlPlatform platform(GameInfo(), caption, kSceneWidth, kSceneHeight);
        // The player's settings: a missing file means the defaults, a bad entry is named on
        // stderr and left at its default.
        const std::string settingsPath = tk::SettingsPath(GameInfo());
        // The very first start: how to play opens by itself, once.
        std::error_code noFile;
        const bool firstStart =
            !settingsPath.empty() && !std::filesystem::exists(settingsPath, noFile);
        const tk::Settings settings = settingsPath.empty()
                                          ? tk::DefaultSettings(GameInfo())
                                          : tk::LoadSettings(settingsPath, GameInfo(), std::cerr);
        platform.ApplyDisplaySettings(settings);
        if (badFolders) throw *badFolders;
        tk::FontLibrary fonts(folders.data, GameFaces());
        platform.SetFonts(&fonts);
        tk::Application app(platform, GameInfo().controls);
        app.SetFonts(&fonts);
        // One frame per system timer tick at most: the two 64 Hz game ticks share it.
        app.SetMinFrameInterval(tk::kTimerResolutionUs);
        // Timers and the frame due within 2 ms of each other share one wake-up.
        app.SetTimerSlack(2000);
        Game game(app);
        game.folder = folders.data;
        game.installed = folders.installed;
        game.localeFolder = folders.locale;
        game.language = ChosenLanguage(settings);
        game.settings = settings;
        // Kept whenever a setting changes in play; a failure is said and play goes on. A link
        // the save may not write through is said once: every later change would say it again.
        auto refusedOnce = std::make_shared<bool>(false);
        auto keep = [&settingsPath, refusedOnce](const tk::Settings& s) {
            if (settingsPath.empty()) return;
            try {
                const std::string note = tk::SaveSettings(s, settingsPath, GameInfo());
                if (!note.empty())
                    std::fprintf(stderr, "%s: %s\n", Texts::kWindowCaption, note.c_str());
            } catch (const tk::SaveRefused& e) {
                if (*refusedOnce) return;
                *refusedOnce = true;
                std::fprintf(stderr, "%s: %s; the settings are kept only until the game ends\n",
                             Texts::kWindowCaption, e.what());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s: %s\n", Texts::kWindowCaption, e.what());
            }
        };
        game.settingsChanged = keep;
        // The options screen's window settings: each applied as it changes.
        game.applyDisplay = [&platform](const tk::Settings& s) {
            if (s.scaling != platform.GetScaling())
                platform.SetScaling(s.scaling);
            else
                platform.ApplyDisplaySettings(s);
        };
        game.largestWindowScale = [&platform] { return platform.LargestWindowScale(); };
        platform.onDisplayChanged = [&game, keep](int windowScale, bool fullscreen) {
            game.settings.windowScale = windowScale;
            game.settings.fullscreen = fullscreen;
            keep(game.settings);
        };
        try {
            StartUp(game);
        } catch (const std::exception& e) {
            // Nothing of the game is shown: the error, then the end.
            platform.ShowFatalError(caption, game.texts.CannotStart(e.what()));
            return 1;
        }
        if (firstStart) {
            OpenPanel(game, Panel::Help);
            keep(game.settings);  // from now on there is a settings file
        }
        // The orc's head, square and centred; the head's own picture where the icon is missing.
        tk::Bitmap icon;
        try {
            icon.LoadFromFile(tk::AssetPath(game.folder, "GUI/Icon.png"));
        } catch (const tk::Error&) {
        }
        platform.SetIcon(icon.Empty() ? game.pictures.orc[1][1][1] : icon);
        platform.ShowWindow();
        app.Run();
        return 0;
    } catch (const std::exception& e) {
        tk::ReportFatalError(caption, e.what());
        return 1;
    }
}
