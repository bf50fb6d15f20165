/*
 * Runs a scripted session on a virtual clock and renders forms offscreen. Posted events wait in a
 * queue sorted by time, then phase; WaitEvent moves the clock to the next event or the deadline,
 * while PollEvent takes only what is already due and leaves the clock alone. Both hand key events
 * through Deliver, which tracks Shift, so the order of delivery matters.
 */
#include "toolkit/VirtualPlatform.h"

#include <limits>

#include "toolkit/Error.h"

namespace tk {

std::optional<Event> VirtualPlatform::WaitEvent(std::int64_t deadlineUs) {
    if (!queue_.empty()) {
        auto it = queue_.begin();
        auto [t, phase] = it->first;
        // At a tie, phase 1 yields to the timers: with a deadline of 500, an event at (500, 0) is
        // delivered, but one at (500, 1) waits for a later call.
        if (t > deadlineUs || (t == deadlineUs && phase == 1)) {
            clock_.Set(deadlineUs);
            return std::nullopt;
        }
        clock_.Set(t);
        Event ev = std::move(it->second);
        queue_.erase(it);
        return Deliver(std::move(ev));
    }
    // The maximum value means no deadline, so the clock stays put.
    if (deadlineUs != std::numeric_limits<std::int64_t>::max()) clock_.Set(deadlineUs);
    return std::nullopt;
}

std::optional<Event> VirtualPlatform::PollEvent() {
    if (!queue_.empty() && queue_.begin()->first.first <= clock_.NowUs() &&
        (queue_.begin()->first.second == 0 || queue_.begin()->first.first < clock_.NowUs())) {
        auto it = queue_.begin();
        Event ev = std::move(it->second);
        queue_.erase(it);
        return Deliver(std::move(ev));
    }
    return std::nullopt;
}

Event VirtualPlatform::Deliver(Event ev) {
    if ((ev.type != Event::KeyDown && ev.type != Event::KeyUp) || ev.keyName.empty()) return ev;
    const bool down = ev.type == Event::KeyDown;
    if (ev.keyName == "Left Shift") leftShift_ = down;
    if (ev.keyName == "Right Shift") rightShift_ = down;
    ev.key = bindings_.Of(ev.keyName);
    // Read after the update above, so a Shift press itself already carries shift, and releasing
    // one Shift keeps it while the other is held.
    ev.shift = leftShift_ || rightShift_;
    return ev;
}

void VirtualPlatform::Post(std::int64_t timeUs, Event ev) {
    int phase = ev.afterTimers ? 1 : 0;
    queue_.emplace(std::make_pair(timeUs, phase), std::move(ev));
}

Snapshot::Snapshot(int width, int height, FontLibrary* fonts)
    : width_(width), height_(height), renderer_(std::make_unique<Renderer>(fonts)) {}

Snapshot::~Snapshot() = default;

void Snapshot::Draw(const Form& form, const MessageBoxView* box) {
    renderer_->Compose(form, box);
    width_ = static_cast<int>(form.Width());
    height_ = static_cast<int>(form.Height());
}

std::uint32_t Snapshot::Pixel(int x, int y) const {
    const auto& f = renderer_->Frame();
    // Until the first Draw the size is the constructor's, which the frame may not match.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ ||
        static_cast<std::size_t>(y) * width_ + x >= f.size())
        return 0;
    return f[static_cast<std::size_t>(y) * width_ + x];
}

void Snapshot::SavePng(const std::string& path) const {
    const auto& f = renderer_->Frame();
    if (f.size() != static_cast<std::size_t>(width_) * height_)
        throw Error("Cannot write \"" + path + "\": no frame has been drawn");
    tk::SavePng(path, width_, height_, f.data());
}

}  // namespace tk
