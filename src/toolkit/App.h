#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/Clock.h"
#include "toolkit/Gamepad.h"
#include "toolkit/Keyboard.h"
#include "toolkit/Modal.h"
#include "toolkit/Scene.h"
#include "toolkit/Sound.h"
#include "toolkit/Timer.h"

namespace tk {

class FontLibrary;

struct Event {
    // FocusLost: the window lost the keyboard focus or was minimised; FocusGained: it has the
    // focus again.
    //
    // A gamepad, as the machine reports it: PadButtonDown and PadButtonUp (`pad`, `button`),
    // PadStick (`pad`, the left stick at `x`, `y`, each -1 .. 1, y down), PadRemoved (`pad`
    // unplugged). The application turns them into what the pads hold together (Gamepads) and
    // gives its handlers PadDown and PadUp (`button`), a direction for the stick past its dead
    // zone included; they never see the machine's own pad events.
    enum Type {
        Quit,
        KeyDown,
        KeyUp,
        PointerMove,
        PointerDown,
        PointerUp,
        Call,
        FocusLost,
        FocusGained,
        PadButtonDown,
        PadButtonUp,
        PadStick,
        PadRemoved,
        PadDown,
        PadUp,
        Text  // letters typed (`text`, UTF-8), as the keyboard's layout makes them
    };
    Type type = Quit;
    // KeyDown and KeyUp: what the key does under the bindings in force (none: nothing), the
    // physical key by its SDL scancode name ("Down", "Tab", "Keypad Enter"), whatever it is
    // bound to, and whether a Shift key was held with it.
    ActionId key;
    std::string keyName;
    bool shift = false;
    std::string text;    // for Text
    float x = 0, y = 0;  // scene coordinates for pointer events; the stick for PadStick
    int pad = 0;         // which pad, for the machine's pad events
    PadButton button = PadButton::Count;
    std::function<void()> call;  // for Call: run inside the loop (the runner's probes)
    // Virtual machines only: handled after the timers due at the same instant, not before.
    bool afterTimers = false;
};

// What the loop needs from the machine: time, events, and a place to show frames.
class Platform {
  public:
    virtual ~Platform() = default;
    virtual const Clock& GetClock() const = 0;
    // Waits for the next event until the deadline (microseconds on the platform's clock).
    // Returns the event if one came first; otherwise returns nothing once the deadline is here.
    virtual std::optional<Event> WaitEvent(std::int64_t deadlineUs) = 0;
    // An event that is already waiting, without blocking.
    virtual std::optional<Event> PollEvent() = 0;
    // Shows a frame of the scene (and the message box, if one is open).
    virtual void Present(const Form& form, const MessageBoxView* box) = 0;
    virtual void ShowWindow() {}
    virtual AudioBackend& Audio() = 0;
    // What each physical key does from now on (the `key` of the key events it gives).
    virtual void SetKeyBindings(const KeyBindings& bindings) = 0;
};

// The application object: runs the main loop on one thread, fires the timers, dispatches the
// pointer and the keys, reports errors raised in handlers in a modal message box, and draws
// the scene at most once per loop pass, never inside a form update.
class Application {
  public:
    // `controls` say which actions close a message box and what the pads' buttons hold.
    Application(Platform& platform, Controls controls);
    ~Application();

    Platform& GetPlatform() { return platform_; }
    TimerScheduler& Timers() { return scheduler_; }
    Keyboard& Keys() { return keys_; }
    FontLibrary* Fonts() const { return fonts_; }
    void SetFonts(FontLibrary* f) { fonts_ = f; }

    // The form the loop drives and draws.
    void SetForm(Form* form) { form_ = form; }
    Form* GetForm() const { return form_; }

    // Runs the loop until Terminate.
    void Run();
    // Ends the loop after the current event.
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    // Lets Run be called again after a Terminate (tests stepping the virtual clock).
    void ClearTerminate() { terminated_ = false; }

    // Shows a modal box with one line of text and waits until it is closed (OK, Enter or
    // Escape, a pad's south button or Start). Meanwhile the enabled timers keep firing and the
    // scene keeps redrawing; no control takes input.
    void ShowMessage(const std::string& text);
    // The text of the open message box, if any.
    const MessageBoxView* OpenMessage() const { return modal_ ? &*modal_ : nullptr; }

    // Runs a handler; a std::exception it raises is shown in a message box, and the loop goes on.
    void Guard(const std::function<void()>& handler);

    // The application's first look at every input event (keys, pointer, focus, PadDown and PadUp):
    // returning true takes the event, and the loop does nothing more with it, except that a
    // PadUp always lets go of its key. Not asked about Quit and Call, nor about the machine's
    // own pad events.
    std::function<bool(const Event&)> OnInput;

    // What the gamepads hold. A pad feeds the key state (Keys()) with the action its button
    // holds under the controls. In a message box the south button and Start close it instead.
    Gamepads& Pads() { return pads_; }
    const Gamepads& Pads() const { return pads_; }

    // Leaves the control under the pointer (its OnMouseLeave runs), for a highlight that
    // takes over from the pointer; the pointer's next event enters what is under it again.
    void ForgetHover();

    // A paused application fires only the timers that run while paused, forgets every held
    // key, and gives neither keys nor pointer to the scene: input reaches OnInput alone. The
    // scene is still drawn when it changes. See TimerScheduler::Pause.
    void Pause();
    void Resume();
    bool Paused() const { return scheduler_.Paused(); }

    // Where the pointer was last seen, in scene coordinates.
    float PointerX() const { return px_; }
    float PointerY() const { return py_; }

    std::uint64_t FramesDrawn() const { return frames_; }
    // Frames are shown at most this often (microseconds), less the timer slack; changes in
    // between are drawn together. 0 draws after every loop pass that changed something.
    void SetMinFrameInterval(std::int64_t us) { minFrameUs_ = us; }
    // How late (microseconds) a timer may fire so as to share a wake-up with the timers and the
    // frame due soon after it: the loop then sleeps until the last deadline within that much of
    // the first. Never early, and always in order: a timer's deadlines stay on its grid, and
    // timers fire by deadline, each before any input that came after its deadline. 0 (the
    // default) wakes at every deadline. A frame may come that much sooner than the minimum
    // frame interval, so that it is shown in the wake-up of the timer that made it.
    void SetTimerSlack(std::int64_t us) { slackUs_ = us; }

  private:
    void Pass();
    void Dispatch(const Event& ev);
    void DispatchPad(PadButton b, bool down);
    void UpdateHover();
    void Draw();
    std::int64_t FrameDueUs() const;  // the earliest moment for the next frame

    Platform& platform_;
    Controls controls_;
    TimerScheduler scheduler_;
    Keyboard keys_;
    Gamepads pads_;
    FontLibrary* fonts_ = nullptr;
    Form* form_ = nullptr;
    bool terminated_ = false;
    std::optional<MessageBoxView> modal_;
    bool modalClosed_ = false;
    bool modalPressedOk_ = false;
    Control* hover_ = nullptr;
    std::uint64_t hoverSerial_ = 0;
    Control* pressed_ = nullptr;
    std::uint64_t pressedSerial_ = 0;
    float px_ = -1, py_ = -1;
    std::uint64_t frames_ = 0;
    std::int64_t minFrameUs_ = 0;
    std::int64_t slackUs_ = 0;
    std::int64_t lastFrameUs_ = -1000000000;
};

}  // namespace tk
