#pragma once
#include <SDL.h>

#include <memory>

namespace tk {

// Sleeps on SDL's own X11 connection. SDL's timed wait pumps all its event sources twice
// before it sleeps (the X connection, the gamepads' device list, signals) and reads the
// connection again on the way; a game woken by its timers some 130 times a second spends more
// on that than on its rules. With this the loop looks at the connection only: SDL's events are
// pumped when the connection has something to read, when Xlib already holds events, when a
// signal came, and otherwise not more often than now and then (gamepads plugged in).
class X11Wait {
  public:
    // Null where the window is not on X11 (Wayland, the browser): SDL's own wait then.
    static std::unique_ptr<X11Wait> Open(SDL_Window* window);
    ~X11Wait();
    X11Wait(const X11Wait&) = delete;
    X11Wait& operator=(const X11Wait&) = delete;

    // Events read off the connection that SDL has not taken yet (no reading here).
    bool Queued() const;
    // Sends what SDL has asked of the server, then sleeps until the connection has something
    // to read, a signal comes, or `ms` pass; not at all if Xlib read events while sending.
    // True unless the time merely ran out.
    bool Sleep(int ms);

  private:
    struct Impl;
    explicit X11Wait(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tk
