#pragma once
#include <SDL.h>

#include <memory>

namespace tk {

// Shows frames in SDL's window on a local X11 display through a shared-memory image of our own,
// on an X connection of our own, without waiting for the server after each frame: the image is
// sent with XShmPutImage and the server's note that it has read it (ShmCompletion) is picked up,
// without blocking, before the next frame is drawn into it; only a frame drawn while the server
// still reads the last one waits. SDL's window surface waits for a round trip (XSync) after
// every update instead. Our connection is not one SDL waits on, so its notes wake no one.
class X11Presenter {
  public:
    // Null where this cannot work: not X11, a remote display, no MIT-SHM, a visual other than
    // 24-bit XRGB, or any failure on the way. SDL's window surface shows the frames then.
    static std::unique_ptr<X11Presenter> Open(SDL_Window* window);
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    // The image, as a surface of the window's size in pixels (XRGB8888), made anew when that
    // size changed; null if that failed. Its pixels may still be in the server's hands: only
    // its size may be read.
    SDL_Surface* Target();
    // The same, once the server has read the last frame out of it: ready to be drawn into.
    SDL_Surface* DrawTarget();
    // Sends parts of the image (or all of it) to the window.
    void UpdateRects(const SDL_Rect* rects, int count);
    void UpdateAll();
    // An X error on our connection, or an image that could not be made: from now on SDL's
    // window surface must show the frames.
    bool Failed() const;

  private:
    struct Impl;
    explicit X11Presenter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tk
