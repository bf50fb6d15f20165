#pragma once
#include <functional>
#include <memory>
#include <string>

#include "toolkit/App.h"
#include "toolkit/AppInfo.h"
#include "toolkit/Picture.h"
#include "toolkit/Render.h"
#include "toolkit/Settings.h"

namespace tk {

// The real machine: an SDL window, SDL events, SDL_mixer sound. The scene is composed at its
// own size (width x height) by our renderer and put on the window's own surface scaled once:
// in a window at a whole-number scale, nearest neighbour; fullscreen or in a window of another
// size, centred, filling it at the largest size that keeps its aspect (sharp: SharpScaler) or,
// with Scaling::Whole, at the largest whole scale that fits, black bars around. Pointer events come
// in scene coordinates at every scale. The window's own keys never reach the application: F11 and
// Alt+Enter switch fullscreen; Ctrl + = and Ctrl + - (or the keypad's + and -) make the window a
// step larger or smaller, from 1x to the largest that fits the desktop. Gamepads come through SDL's
// game controller API, plugged in before the start or while running, with SDL's mappings, those of
// SDL_GAMECONTROLLERCONFIG and the player's gamecontrollerdb.txt beside the settings file; their
// D-pad, left stick, south button and Start come as the pad events of tk::Event.
class SdlPlatform : public Platform {
  public:
    // Opens SDL and a hidden, resizable window for a scene of width x height at the largest
    // scale that fits the desktop; raises tk::Error if there is no display. The application's
    // name and id say where the player's gamepad mappings are and start what is said of them.
    SdlPlatform(const AppInfo& app, const std::string& caption, int width, int height);
    ~SdlPlatform() override;

    const Clock& GetClock() const override { return clock_; }
    std::optional<Event> WaitEvent(std::int64_t deadlineUs) override;
    std::optional<Event> PollEvent() override;
    void Present(const Form& form, const MessageBoxView* box) override;
    void ShowWindow() override;
    AudioBackend& Audio() override { return *audio_; }
    void SetFonts(FontLibrary* fonts);
    // The picture the window manager shows for the window; a large one is scaled down to a
    // size every window system takes.
    void SetIcon(const Bitmap& picture);
    // What each physical key does from now on; key names SDL does not know are left out.
    // Until called, the application's default bindings hold.
    void SetKeyBindings(const KeyBindings& bindings) override;
    // An error before the window was shown: on stderr, and in a small window of its own
    // drawn like the message box (MessageBoxView) with the bundled font (so it needs nothing of the
    // desktop's). Returns once the player closes it (OK, Enter, Escape, the close box) or the
    // program is asked to end (SIGINT, SIGTERM, SIGHUP).
    void ShowFatalError(const std::string& caption, const std::string& message);

    // The window from the player's settings: a saved windowScale that fits the desktop (0, or
    // one too large, gives the largest that fits), and fullscreen, which starts when the window
    // is shown. Call before ShowWindow.
    void ApplyDisplaySettings(const Settings& settings);
    // Called after the player changed the window with its keys, with what to keep in the
    // settings: the window scale chosen (0 while it is still the automatic one) and whether
    // the window is fullscreen.
    std::function<void(int windowScale, bool fullscreen)> onDisplayChanged;
    // The whole-number scale the window shows the scene at (in a window; in fullscreen, the
    // one it goes back to), and whether it is fullscreen.
    int WindowScale() const;
    bool Fullscreen() const;
    // The largest whole-number window scale the desktop the window is on takes.
    int LargestWindowScale() const;
    // How fullscreen and a window resized to no whole multiple show the scene: filled at the
    // largest size that keeps its aspect, or at the largest whole scale with bars. Applies at
    // once; the window's own steps (Ctrl + = and -) stay whole either way.
    void SetScaling(Scaling scaling);
    Scaling GetScaling() const;

  private:
    struct Impl;  // the SDL window, its renderer, the streamed frame and how it is shown
    RealClock clock_;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<AudioBackend> audio_;
};

// An error where there is no window to show it in: on stderr only.
void ReportFatalError(const std::string& caption, const std::string& message);

}  // namespace tk
