#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "toolkit/App.h"
#include "toolkit/Render.h"

namespace tk {

// A machine with no window and no sound, on a virtual clock: time moves only to the next
// timer deadline or posted event, so a scripted run gives the same result every time.
class VirtualPlatform : public Platform {
  public:
    VirtualPlatform() = default;
    const Clock& GetClock() const override { return clock_; }
    VirtualClock& Time() { return clock_; }
    std::optional<Event> WaitEvent(std::int64_t deadlineUs) override;
    std::optional<Event> PollEvent() override;
    void Present(const Form& form, const MessageBoxView* box) override {
        ++presents_;
        if (onPresent) onPresent(form, box);
    }
    // Called with every frame the loop shows (tests draw them).
    std::function<void(const Form&, const MessageBoxView*)> onPresent;
    AudioBackend& Audio() override { return audio_; }
    // Key events posted with a keyName get their `key` from these bindings when they come,
    // and their `shift` from the Shift keys posted before them, as a real keyboard's do.
    void SetKeyBindings(const KeyBindings& bindings) override { bindings_ = bindings; }

    // Queues an event for the given time; events at equal times keep their posting order.
    // An event marked afterTimers comes after the timers due at its time, others before them.
    void Post(std::int64_t timeUs, Event ev);
    std::uint64_t Presents() const { return presents_; }
    bool Idle() const { return queue_.empty(); }

  private:
    Event Deliver(Event ev);
    VirtualClock clock_;
    KeyBindings bindings_;
    bool leftShift_ = false, rightShift_ = false;
    NullAudio audio_;
    std::multimap<std::pair<std::int64_t, int>, Event> queue_;  // (time, phase)
    std::uint64_t presents_ = 0;
};

// An offscreen frame drawn with the same renderer as the window, at the form's size.
class Snapshot {
  public:
    Snapshot(int width, int height, FontLibrary* fonts);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    void Draw(const Form& form, const MessageBoxView* box);
    // ARGB8888 pixel at (x, y) of the last frame.
    std::uint32_t Pixel(int x, int y) const;
    // Raises tk::Error if the file cannot be written.
    void SavePng(const std::string& path) const;
    // The last frame, row by row, opaque ARGB8888.
    const std::vector<std::uint32_t>& Frame() const { return renderer_->Frame(); }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    int width_, height_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace tk
