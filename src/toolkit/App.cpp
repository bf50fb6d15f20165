#include "toolkit/App.h"

#include <algorithm>
#include <functional>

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

Application::Application(Platform& platform)
    : platform_(platform), scheduler_(platform.GetClock()) {}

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
    std::int64_t deadline = scheduler_.NextDeadlineUs();
    if (form_ && form_->Dirty() && !form_->InUpdate())
        deadline = std::min(deadline, lastFrameUs_ + minFrameUs_);  // a frame is waiting
    std::optional<Event> ev = platform_.WaitEvent(deadline);
    if (ev) {
        Dispatch(*ev);
        while (!terminated_ && (ev = platform_.PollEvent())) Dispatch(*ev);
    }
    if (terminated_) return;
    scheduler_.FireDue([this](Timer& t) {
        if (t.OnTimer) Guard(t.OnTimer);
    });
    Draw();
}

void Application::Draw() {
    if (!form_) return;
    if (!form_->Dirty() || form_->InUpdate()) return;
    const std::int64_t now = platform_.GetClock().NowUs();
    if (now < lastFrameUs_ + minFrameUs_) return;  // drawn with the next pass
    lastFrameUs_ = now;
    form_->ClearDirty();
    platform_.Present(*form_, OpenMessage());
    ++frames_;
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

void Application::Dispatch(const Event& ev) {
    switch (ev.type) {
        case Event::Quit:
            Terminate();
            break;
        case Event::KeyDown:
            keys_.Press(ev.key);
            if (modal_ && (ev.key == Key::Return || ev.key == Key::Escape)) modalClosed_ = true;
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
                MessageBoxLayout L = LayoutMessageBox(
                    modal_->text, fonts_, form_ ? static_cast<int>(form_->Width()) : 800,
                    form_ ? static_cast<int>(form_->Height()) : 600);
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
