#include "toolkit/X11Wait.h"

#if defined(__EMSCRIPTEN__) || !defined(__linux__)

namespace tk {
struct X11Wait::Impl {};
std::unique_ptr<X11Wait> X11Wait::Open(SDL_Window*) {
    return nullptr;
}
X11Wait::X11Wait(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11Wait::~X11Wait() = default;
bool X11Wait::Queued() const {
    return false;
}
bool X11Wait::Sleep(int) {
    return true;
}
}  // namespace tk

#else

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace tk {

struct X11Wait::Impl {
    Display* display = nullptr;  // SDL's, not ours to close
};

X11Wait::X11Wait(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11Wait::~X11Wait() = default;

std::unique_ptr<X11Wait> X11Wait::Open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
        !info.info.x11.display)
        return nullptr;
    auto m = std::make_unique<Impl>();
    m->display = info.info.x11.display;
    return std::unique_ptr<X11Wait>(new X11Wait(std::move(m)));
}

bool X11Wait::Queued() const {
    return XEventsQueued(impl_->display, QueuedAlready) > 0;
}

bool X11Wait::Sleep(int ms) {
    // Xlib reads what has come while it flushes: that is not on the connection any more.
    XFlush(impl_->display);
    if (XEventsQueued(impl_->display, QueuedAlready) > 0) return true;
    pollfd p{ConnectionNumber(impl_->display), POLLIN, 0};
    // A signal (EINTR) or a broken connection wakes the caller too: SDL's pump deals with both.
    return poll(&p, 1, ms) != 0;
}

}  // namespace tk

#endif
