#pragma once
#include <memory>
#include <string>

#include "toolkit/App.h"
#include "toolkit/Picture.h"
#include "toolkit/Render.h"

namespace tk {

// The real machine: an SDL window with the software renderer, SDL events, SDL_mixer sound.
class SdlPlatform : public Platform {
  public:
    // Opens SDL (software renderer chosen first) and a hidden window; raises tk::Error if there
    // is no display.
    SdlPlatform(const std::string& caption, int width, int height);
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
    // An error before the game window was shown: on stderr, and in a small window of its own
    // drawn like the game's message box with the bundled font (so it needs nothing of the
    // desktop's). Returns once the player closes it (OK, Enter, Escape, the close box) or the
    // program is asked to end (SIGINT, SIGTERM).
    void ShowFatalError(const std::string& caption, const std::string& message);

  private:
    struct Impl;  // the SDL window, its renderer and the streamed frame
    RealClock clock_;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<AudioBackend> audio_;
};

// An error where there is no window to show it in: on stderr only.
void ReportFatalError(const std::string& caption, const std::string& message);

}  // namespace tk
