#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Game.h"
#include "toolkit/Text.h"
#include "toolkit/VirtualPlatform.h"

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// An enum's 32-bit value, for comparing with the numbers of a table.
template <typename E>
constexpr std::int32_t Num(E e) {
    return static_cast<std::int32_t>(e);
}

// The item pictures, "Food/..." and "Bonuses/...", in slot order.
const std::vector<std::string>& ItemPictureFiles();
// Every picture file the game folder must hold, relative, with '/' separators.
const std::vector<std::string>& GameFolderPictures();
// The menu buttons' pictures the game shows in English instead (a game in Russian reads none).
const std::vector<std::string>& EnglishButtonPictures();
// The sound effects the game loads, by name (sfx/<name>.wav).
const std::vector<std::string>& SoundEffectNames();

// A fresh game folder in /tmp with small plain pictures for every file the game loads, and the
// bundled fonts. Removed with the object.
class TempGameFolder {
  public:
    // `name` is the last part of the folder's name (any UTF-8).
    explicit TempGameFolder(const std::string& name = "game");
    ~TempGameFolder();
    TempGameFolder(const TempGameFolder&) = delete;
    TempGameFolder& operator=(const TempGameFolder&) = delete;

    const std::string& Path() const { return path_; }  // ends in '/'
    std::string File(const std::string& rel) const { return path_ + rel; }
    void Remove(const std::string& rel) const;
    void Truncate(const std::string& rel) const;
    void Write(const std::string& rel, const std::string& bytes) const;
    // Writes a w x h picture of one colour (ARGB).
    void WritePicture(const std::string& rel, int w, int h, std::uint32_t argb) const;
    // Writes a short silent 16-bit WAV file.
    void WriteSound(const std::string& rel) const;

  private:
    std::string root_;
    std::string path_;
};

// The real game, headless, on a virtual clock.
class TestGame {
  public:
    explicit TestGame(const std::string& folder);
    ~TestGame();

    // Runs the start-up (raises what it raises).
    void Start();
    // Runs the loop until virtual time `ms` (events at that time first, then the timers due).
    void RunUntil(double ms);
    void RunFor(double ms) { RunUntil(NowMs() + ms); }
    double NowMs() const;

    // Queues input at a virtual time (ms).
    void KeyDown(double ms, tk::ActionId k);
    void KeyUp(double ms, tk::ActionId k);
    void Move(double ms, float x, float y);
    void Click(double ms, float x, float y);
    // Runs code inside the loop at a virtual time (for looking at state while a box is open).
    void At(double ms, std::function<void()> f);

    tk::VirtualPlatform platform;
    tk::FontLibrary fonts;
    std::unique_ptr<tk::Application> app;
    std::unique_ptr<Game> game;
    Game& g() { return *game; }
    GameWindow& window() { return game->window; }
};
