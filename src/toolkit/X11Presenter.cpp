#include "toolkit/X11Presenter.h"

#if defined(__EMSCRIPTEN__) || !defined(__linux__)

namespace tk {
struct X11Presenter::Impl {};
std::unique_ptr<X11Presenter> X11Presenter::Open(SDL_Window*) {
    return nullptr;
}
X11Presenter::X11Presenter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11Presenter::~X11Presenter() = default;
SDL_Surface* X11Presenter::Target() {
    return nullptr;
}
SDL_Surface* X11Presenter::DrawTarget() {
    return nullptr;
}
void X11Presenter::UpdateRects(const SDL_Rect*, int) {}
void X11Presenter::UpdateAll() {}
bool X11Presenter::Failed() const {
    return true;
}
}  // namespace tk

#else

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tk {

namespace {

// Xlib reports errors to one handler for the whole process. Ours takes the errors of our own
// connection (marking it failed) and passes every other one on to the handler before it (SDL's
// or Xlib's), so SDL's connection is handled as before.
Display* gOurDisplay = nullptr;  // the connection whose errors are ours
bool gOurError = false;
int (*gPreviousHandler)(Display*, XErrorEvent*) = nullptr;

int OnXError(Display* d, XErrorEvent* e) {
    if (d == gOurDisplay) {
        gOurError = true;
        return 0;
    }
    return gPreviousHandler ? gPreviousHandler(d, e) : 0;
}

// As SDL decides for its own shared memory: a display reached through a local socket.
bool IsLocal(const char* name) {
    if (!name) return false;
    const std::string n = name;
    return !n.empty() && (n[0] == ':' || n.rfind("unix:", 0) == 0);
}

// A shared-memory image and its segment. The image keeps a pointer to the segment's info,
// so that lives on the heap and moves with it.
struct ShmImage {
    XImage* image = nullptr;
    std::unique_ptr<XShmSegmentInfo> shm;
};

// Frees the image's own structure only: Xlib would free its data and its segment info too,
// which are not Xlib's.
void DestroyImageOnly(XImage* image) {
    image->data = nullptr;
    image->obdata = nullptr;
    XDestroyImage(image);
}

// Frees an image the server no longer reads.
void FreeImage(Display* d, ShmImage& i) {
    if (!i.image) return;
    XShmDetach(d, i.shm.get());
    XSync(d, False);  // detached before the segment goes
    DestroyImageOnly(i.image);
    shmdt(i.shm->shmaddr);
    i = ShmImage{};
}

// How long the server may take to read a frame before we stop waiting for it and leave the
// showing to SDL (milliseconds).
constexpr int kServerPatienceMs = 1000;

}  // namespace

struct X11Presenter::Impl {
    SDL_Window* sdlWindow = nullptr;
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    int completionType = 0;  // the ShmCompletion event's type on our connection
    ShmImage image;          // of the size the window had when it was made
    SDL_Surface* surface = nullptr;
    bool pending = false;         // the server has not yet said it read the last frame sent
    std::vector<SDL_Rect> parts;  // of the update being sent
    bool failed = false;

    ~Impl() {
        if (!display) return;
        WaitForServer();
        if (surface) SDL_FreeSurface(surface);
        FreeImage(display, image);
        if (gc) XFreeGC(display, gc);
        XCloseDisplay(display);
        if (gOurDisplay == display) {
            XSetErrorHandler(gPreviousHandler);
            gOurDisplay = nullptr;
        }
    }

    bool Check() {
        if (gOurError) failed = true;
        return !failed;
    }

    // Until the server has read the last frame: the notes already here are taken without
    // waiting; only if the one awaited is not among them does this block, on our socket, until
    // it comes or an error says it never will.
    void WaitForServer() {
        XEvent e;
        for (int waited = 0; pending && Check();) {
            if (XCheckTypedEvent(display, completionType, &e)) {
                pending = false;
                break;
            }
            if (waited >= kServerPatienceMs) {
                failed = true;
                break;
            }
            pollfd p{ConnectionNumber(display), POLLIN, 0};
            if (poll(&p, 1, 50) == 0) waited += 50;
        }
        pending = false;
    }

    // A new image of w x h, or an empty one.
    ShmImage MakeImage(int w, int h) {
        ShmImage i;
        i.shm = std::make_unique<XShmSegmentInfo>();
        i.image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr,
                                  i.shm.get(), static_cast<unsigned>(w), static_cast<unsigned>(h));
        if (!i.image) return {};
        if (i.image->bits_per_pixel != 32 || i.image->byte_order != LSBFirst ||
            i.image->bytes_per_line % 4 != 0) {
            DestroyImageOnly(i.image);
            return {};
        }
        const std::size_t bytes = static_cast<std::size_t>(i.image->bytes_per_line) * h;
        i.shm->shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (i.shm->shmid < 0) {
            DestroyImageOnly(i.image);
            return {};
        }
        void* at = shmat(i.shm->shmid, nullptr, 0);
        if (at == reinterpret_cast<void*>(-1)) {
            shmctl(i.shm->shmid, IPC_RMID, nullptr);
            DestroyImageOnly(i.image);
            return {};
        }
        i.shm->shmaddr = i.image->data = static_cast<char*>(at);
        i.shm->readOnly = False;
        const bool attached = XShmAttach(display, i.shm.get()) != 0;
        XSync(display, False);  // once per size: an attach the server refused shows here
        shmctl(i.shm->shmid, IPC_RMID, nullptr);  // gone once every side has let go of it
        if (!attached || !Check()) {
            DestroyImageOnly(i.image);
            shmdt(at);
            return {};
        }
        return i;
    }
};

X11Presenter::X11Presenter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11Presenter::~X11Presenter() = default;

std::unique_ptr<X11Presenter> X11Presenter::Open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    if (gOurDisplay) return nullptr;  // one at a time: the error handler knows one connection
    const char* name = XDisplayString(info.info.x11.display);
    if (!IsLocal(name)) return nullptr;
    auto m = std::make_unique<Impl>();
    m->sdlWindow = window;
    m->window = info.info.x11.window;
    m->display = XOpenDisplay(name);
    if (!m->display) return nullptr;
    gOurDisplay = m->display;
    gOurError = false;
    gPreviousHandler = XSetErrorHandler(OnXError);
    int major = 0, minor = 0;
    Bool pixmaps = False;
    if (!XShmQueryVersion(m->display, &major, &minor, &pixmaps)) return nullptr;
    m->completionType = XShmGetEventBase(m->display) + ShmCompletion;
    XWindowAttributes a;
    if (!XGetWindowAttributes(m->display, m->window, &a) || !m->Check()) return nullptr;
    // Our frames are opaque XRGB: a 24-bit visual with these masks reads them as they are
    // (DirectColor too, Xvfb's: its colormap applies as it does to SDL's own images).
    if (a.depth != 24 || !a.visual ||
        (a.visual->c_class != TrueColor && a.visual->c_class != DirectColor) ||
        a.visual->red_mask != 0xff0000 || a.visual->green_mask != 0xff00 ||
        a.visual->blue_mask != 0xff)
        return nullptr;
    m->visual = a.visual;
    m->depth = a.depth;
    m->gc = XCreateGC(m->display, m->window, 0, nullptr);
    XSync(m->display, False);
    if (!m->gc || !m->Check()) return nullptr;
    auto p = std::unique_ptr<X11Presenter>(new X11Presenter(std::move(m)));
    if (!p->Target()) return nullptr;  // a first image, to know that one can be made
    return p;
}

SDL_Surface* X11Presenter::Target() {
    Impl& m = *impl_;
    if (!m.Check()) return nullptr;
    int w = 0, h = 0;
    SDL_GetWindowSize(m.sdlWindow, &w, &h);  // on X11 in pixels
    if (w <= 0 || h <= 0) return nullptr;
    if (m.surface && m.surface->w == w && m.surface->h == h) return m.surface;
    m.WaitForServer();
    ShmImage made = m.MakeImage(w, h);
    // Made before the old surface is freed: a new surface never has the address of the one it
    // replaces, which the platform tells surfaces apart by.
    SDL_Surface* s = made.image ? SDL_CreateRGBSurfaceWithFormatFrom(made.image->data, w, h, 32,
                                                                     made.image->bytes_per_line,
                                                                     SDL_PIXELFORMAT_RGB888)
                                : nullptr;
    if (m.surface) SDL_FreeSurface(m.surface);
    FreeImage(m.display, m.image);
    m.image = std::move(made);
    m.surface = s;
    if (!s) m.failed = true;
    return s;
}

SDL_Surface* X11Presenter::DrawTarget() {
    SDL_Surface* s = Target();
    if (!s) return nullptr;
    impl_->WaitForServer();
    return impl_->Check() ? s : nullptr;
}

void X11Presenter::UpdateRects(const SDL_Rect* rects, int count) {
    Impl& m = *impl_;
    if (!m.image.image || !m.Check()) return;
    // Clipped to the image. The last one asks for the note that the server has read it:
    // requests are handled in order, so that note covers the others.
    m.parts.clear();
    const int w = m.image.image->width, h = m.image.image->height;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
        const int x1 = std::min(w, r.x + r.w), y1 = std::min(h, r.y + r.h);
        if (x1 > x0 && y1 > y0) m.parts.push_back(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
    }
    if (m.parts.empty()) return;
    for (std::size_t i = 0; i < m.parts.size(); ++i) {
        const SDL_Rect& r = m.parts[i];
        const bool last = i + 1 == m.parts.size();
        XShmPutImage(m.display, m.window, m.gc, m.image.image, r.x, r.y, r.x, r.y,
                     static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), last ? True : False);
    }
    m.pending = true;
    XFlush(m.display);
}

void X11Presenter::UpdateAll() {
    if (!impl_->image.image) return;
    const SDL_Rect all{0, 0, impl_->image.image->width, impl_->image.image->height};
    UpdateRects(&all, 1);
}

bool X11Presenter::Failed() const {
    return impl_->failed || gOurError;
}

}  // namespace tk

#endif
