#include "toolkit/App.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "toolkit/Text.h"

namespace tk {

namespace {
bool InTree(const Control* root, const Control* c) {
    if (root == c) return true;
    for (const Control* k : root->Children()) {
        if (InTree(k, c)) return true;
    }
    return false;
}
}  // namespace

Application::Application(Platform& platform, Controls controls)
    : platform_(platform), controls_(std::move(controls)), scheduler_(platform.GetClock()) {}

Application::~Application() = default;

void Application::Guard(const std::function<void()>& handler) {
    const int depth = form_ ? form_->UpdateDepth() : 0;
    std::string message;
    try {
        handler();
        return;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "Unknown error";
    }
    // A handler that raised inside an update bracket must not freeze the screen.
    if (form_) {
        form_->RestoreUpdateDepth(depth);
        form_->MarkDirty();
    }
    ShowMessage(message);
}

void Application::Run() {
    while (!terminated_) Pass();
}

void Application::Pass() {
    const std::int64_t timers = scheduler_.NextDeadlineUs();
    std::int64_t deadline = timers;
    const bool frameWaits = form_ && form_->Dirty() && !form_->InUpdate();
    const std::int64_t frame = FrameDueUs();
    if (frameWaits) deadline = std::min(deadline, frame);  // a frame is waiting
    const auto invoke = [this](Timer& t) {
        if (t.OnTimer) Guard(t.OnTimer);
    };
    if (slackUs_ > 0 && deadline != std::numeric_limits<std::int64_t>::max()) {
        // One wake-up for what is due within the slack of the first deadline.
        const std::int64_t limit = deadline + slackUs_;
        std::int64_t wake = scheduler_.LatestDeadlineUpTo(deadline, limit);
        if (frameWaits && frame <= limit) wake = std::max(wake, frame);
        std::optional<Event> ev = platform_.WaitEvent(wake);
        if (ev) {
            // The timers due before the input came fire before it, as they would have had the
            // loop woken at their deadlines.
            const std::int64_t now = platform_.GetClock().NowUs();
            scheduler_.FireDue(invoke, ev->afterTimers ? now : now - 1);
            if (terminated_) return;
            Dispatch(*ev);
            while (!terminated_ && (ev = platform_.PollEvent())) Dispatch(*ev);
        }
    } else if (std::optional<Event> ev = platform_.WaitEvent(deadline)) {
        Dispatch(*ev);
        while (!terminated_ && (ev = platform_.PollEvent())) Dispatch(*ev);
    }
    if (terminated_) return;
    scheduler_.FireDue(invoke);
    Draw();
}

void Application::Draw() {
    if (!form_) return;
    if (!form_->Dirty() || form_->InUpdate()) return;
    const std::int64_t now = platform_.GetClock().NowUs();
    if (now < FrameDueUs()) return;  // drawn with the next pass
    lastFrameUs_ = now;
    form_->ClearDirty();
    platform_.Present(*form_, OpenMessage());
    ++frames_;
}

std::int64_t Application::FrameDueUs() const {
    // Frames are paced from the moment the last one was shown, a little after the deadline
    // that woke the loop; counted from there the pace would drift off the timers' grid and
    // need wake-ups of its own. The slack takes that up.
    return lastFrameUs_ + std::max<std::int64_t>(0, minFrameUs_ - slackUs_);
}

void Application::UpdateHover() {
    if (!form_) return;
    Control* now = form_->HitTest(px_, py_);
    if (now == hover_ && (!now || now->Serial() == hoverSerial_)) return;
    Control* old = hover_;
    bool oldAlive = old && InTree(form_, old) && old->Serial() == hoverSerial_;
    hover_ = now;
    hoverSerial_ = now ? now->Serial() : 0;
    if (oldAlive && old->OnMouseLeave) Guard(old->OnMouseLeave);
    // The leave handler may have changed the scene; enter the control still under the pointer.
    if (now && InTree(form_, now) && now->OnMouseEnter) Guard(now->OnMouseEnter);
}

void Application::Pause() {
    if (Paused()) return;
    scheduler_.Pause();
    keys_.ReleaseAll();
    pressed_ = nullptr;
    if (form_) form_->MarkDirty();
}

void Application::Resume() {
    if (!Paused()) return;
    scheduler_.Resume();
    keys_.ReleaseAll();  // nothing pressed during the pause carries over
    pressed_ = nullptr;  // nor a button pressed during it
    if (form_) form_->MarkDirty();
}

void Application::ForgetHover() {
    Control* old = hover_;
    const bool alive = old && form_ && InTree(form_, old) && old->Serial() == hoverSerial_;
    hover_ = nullptr;
    hoverSerial_ = 0;
    if (alive && old->OnMouseLeave) Guard(old->OnMouseLeave);
}

// One change of what the pads hold together, as the application's PadDown or PadUp.
void Application::DispatchPad(PadButton b, bool down) {
    Event ev;
    ev.type = down ? Event::PadDown : Event::PadUp;
    ev.button = b;
    bool taken = false;
    if (OnInput) Guard([&] { taken = OnInput(ev); });
    if (!down) {
        keys_.ReleasePad(controls_.PadHolds(b));  // whoever took it, a let-go button holds nothing
        return;
    }
    if (taken || terminated_) return;
    if (modal_) {
        if (b == PadButton::South || b == PadButton::Start)
            modalClosed_ = true;
        else
            keys_.PressPad(controls_.PadHolds(b));
        return;
    }
    if (Paused()) return;
    keys_.PressPad(controls_.PadHolds(b));
}

void Application::Dispatch(const Event& ev) {
    // An event may change what an idle timer's handler reads. The deadlines before it passed
    // (at its instant too, for a virtual event after the timers) as they would have.
    const std::int64_t now = platform_.GetClock().NowUs();
    scheduler_.OtherWork(ev.afterTimers ? now : now - 1);
    // The machine's pad events change what the pads hold; the application hears of the changes.
    auto feed = [this](const std::vector<Gamepads::Change>& changes) {
        for (const Gamepads::Change& c : changes) DispatchPad(c.button, c.down);
    };
    switch (ev.type) {
        case Event::PadButtonDown:
        case Event::PadButtonUp:
            feed(pads_.Button(ev.pad, ev.button, ev.type == Event::PadButtonDown));
            return;
        case Event::PadStick:
            feed(pads_.Stick(ev.pad, ev.x, ev.y));
            return;
        case Event::PadRemoved:
            feed(pads_.Remove(ev.pad));
            return;
        default:
            break;
    }
    if (ev.type != Event::Quit && ev.type != Event::Call && OnInput) {
        bool taken = false;
        Guard([&] { taken = OnInput(ev); });
        if (taken) return;
    }
    if (Paused() && !modal_ && ev.type != Event::Quit && ev.type != Event::Call) {
        if (ev.type == Event::PointerMove || ev.type == Event::PointerDown ||
            ev.type == Event::PointerUp) {
            px_ = ev.x;
            py_ = ev.y;
        }
        return;
    }
    switch (ev.type) {
        case Event::Quit:
            Terminate();
            break;
        case Event::KeyDown:
            keys_.Press(ev.key);
            if (modal_ && !ev.key.None() &&
                (ev.key == controls_.boxOk || ev.key == controls_.boxCancel))
                modalClosed_ = true;
            break;
        case Event::KeyUp:
            keys_.Release(ev.key);
            break;
        case Event::PointerMove:
        case Event::PointerDown:
        case Event::PointerUp: {
            px_ = ev.x;
            py_ = ev.y;
            if (modal_) {
                if (!form_) break;  // a box is drawn over the scene: without one, none to hit
                MessageBoxLayout L =
                    LayoutMessageBox(modal_->text, fonts_, static_cast<int>(form_->Width()),
                                     static_cast<int>(form_->Height()));
                bool hot = L.ok.Contains(ev.x, ev.y);
                if (hot != modal_->okHot) {
                    modal_->okHot = hot;
                    if (form_) form_->MarkDirty();
                }
                if (ev.type == Event::PointerDown) modalPressedOk_ = hot;
                if (ev.type == Event::PointerUp) {
                    if (modalPressedOk_ && hot) modalClosed_ = true;
                    modalPressedOk_ = false;
                }
                break;
            }
            UpdateHover();
            if (ev.type == Event::PointerDown) {
                pressed_ = hover_;
                pressedSerial_ = hoverSerial_;
            } else if (ev.type == Event::PointerUp) {
                Control* target = pressed_;
                pressed_ = nullptr;
                if (target && target == hover_ && target->Serial() == pressedSerial_ &&
                    target->OnClick && target->Shown() && target->Enabled()) {
                    Guard(target->OnClick);
                }
            }
            break;
        }
        case Event::Call:
            if (ev.call) ev.call();
            break;
        case Event::FocusLost:
        case Event::FocusGained:
        case Event::Text:  // only the application's OnInput reads letters
            break;
        case Event::PadButtonDown:  // fed to the pads above
        case Event::PadButtonUp:
        case Event::PadStick:
        case Event::PadRemoved:
        case Event::PadDown:  // the application's own, never the machine's
        case Event::PadUp:
            break;
    }
}

void Application::ShowMessage(const std::string& text) {
    std::optional<MessageBoxView> outer = modal_;
    modal_ = MessageBoxView{text, false};
    modalClosed_ = false;
    modalPressedOk_ = false;
    pressed_ = nullptr;
    if (form_) form_->MarkDirty();
    while (!modalClosed_ && !terminated_) Pass();
    modal_ = outer;
    modalClosed_ = false;
    if (form_) form_->MarkDirty();
}

}  // namespace tk
