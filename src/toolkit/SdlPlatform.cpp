#include "toolkit/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <limits>

#include "toolkit/Error.h"
#include "toolkit/Text.h"

namespace tk {

struct SdlPlatform::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;  // the frame, streamed to the window
    int textureW = 0, textureH = 0;
    std::unique_ptr<Renderer> composer;
    FontLibrary* fonts = nullptr;

    std::optional<Event> Translate(const SDL_Event& e);
    void Present(const Form& form, const MessageBoxView* box);
};

SdlPlatform::SdlPlatform(const std::string& caption, int width, int height)
    : impl_(std::make_unique<Impl>()) {
    // SIGINT and SIGTERM end the game: SDL turns them into a quit event, but only for signals
    // left at their default; a game started in the background by a script inherits SIGINT
    // ignored, and would then outlive a Ctrl+C or a kill -INT.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    // The software rasteriser, chosen before SDL starts its video.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        throw Error(std::string("Cannot open the game window: ") + SDL_GetError());
    }
    // Without a display SDL falls back to drawing nowhere; a game nobody can see is no game.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_Quit();
        throw Error("Cannot open the game window: no display (is DISPLAY or WAYLAND_DISPLAY set?)");
    }
    SDL_Window*& window_ = impl_->window;
    SDL_Renderer*& sdlRenderer_ = impl_->renderer;
    window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               width, height, SDL_WINDOW_HIDDEN);
    if (!window_) {
        std::string e = SDL_GetError();
        SDL_Quit();
        throw Error("Cannot open the game window: " + e);
    }
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer_) {
        std::string e = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw Error("Cannot open the game window: " + e);
    }
    audio_ = OpenMixerAudio();
}

SdlPlatform::~SdlPlatform() {
    impl_->composer.reset();
    audio_.reset();
    if (impl_->texture) SDL_DestroyTexture(impl_->texture);
    if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_Quit();
}

void SdlPlatform::SetFonts(FontLibrary* fonts) {
    impl_->fonts = fonts;
    impl_->composer = std::make_unique<Renderer>(fonts);
}

void SdlPlatform::ShowWindow() {
    SDL_ShowWindow(impl_->window);
}

void SdlPlatform::SetIcon(const Bitmap& picture) {
    if (picture.Empty()) return;
    const PixelData& pd = *picture.Data();
    // X11 carries the icon in one window property; a picture of thousands of pixels a side is
    // more than the server takes (BadLength). 128 px is plenty for any panel or switcher.
    constexpr int kMaxSide = 128;
    int w = pd.width, h = pd.height;
    std::unique_ptr<std::uint32_t[]> scaled;
    const std::uint32_t* px = pd.argb.data();
    if (w > kMaxSide || h > kMaxSide) {
        const double k = static_cast<double>(kMaxSide) / std::max(w, h);
        const int sw = std::max(1, static_cast<int>(w * k)),
                  sh = std::max(1, static_cast<int>(h * k));
        scaled = TransformPixels(pd, sw, sh, true, 0.0f, w, h);
        px = scaled.get();
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(px), w, h, 32,
                                                        w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(impl_->window, s);
    SDL_FreeSurface(s);
}

namespace {
Key KeyOf(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        default:
            return Key::Count;
    }
}
}  // namespace

std::optional<Event> SdlPlatform::Impl::Translate(const SDL_Event& e) {
    Event ev;
    switch (e.type) {
        case SDL_QUIT:
            ev.type = Event::Quit;
            return ev;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return std::nullopt;
            ev.key = KeyOf(e.key.keysym.scancode);
            if (ev.key == Key::Count) return std::nullopt;
            ev.type = e.type == SDL_KEYDOWN ? Event::KeyDown : Event::KeyUp;
            return ev;
        case SDL_MOUSEMOTION:
            ev.type = Event::PointerMove;
            ev.x = static_cast<float>(e.motion.x);
            ev.y = static_cast<float>(e.motion.y);
            return ev;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
            ev.type = e.type == SDL_MOUSEBUTTONDOWN ? Event::PointerDown : Event::PointerUp;
            ev.x = static_cast<float>(e.button.x);
            ev.y = static_cast<float>(e.button.y);
            return ev;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED && renderer) {
                // The last frame is still in the window surface: show it again.
                SDL_RenderPresent(renderer);
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<Event> SdlPlatform::WaitEvent(std::int64_t deadlineUs) {
    SDL_Event e;
    for (;;) {
        const std::int64_t now = clock_.NowUs();
        int got;
        if (deadlineUs == std::numeric_limits<std::int64_t>::max()) {
            got = SDL_WaitEvent(&e);
        } else if (deadlineUs <= now) {
            got = SDL_PollEvent(&e);
            if (!got) return std::nullopt;
        } else {
            // Round up so the wait never ends before the deadline (no busy spinning).
            std::int64_t ms = (deadlineUs - now + 999) / 1000;
            got = SDL_WaitEventTimeout(&e, static_cast<int>(std::min<std::int64_t>(ms, 1 << 30)));
            if (!got && clock_.NowUs() >= deadlineUs) return std::nullopt;
        }
        if (got) {
            if (auto ev = impl_->Translate(e)) return ev;
        }
    }
}

std::optional<Event> SdlPlatform::PollEvent() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (auto ev = impl_->Translate(e)) return ev;
    }
    return std::nullopt;
}

void SdlPlatform::Present(const Form& form, const MessageBoxView* box) {
    impl_->Present(form, box);
}

void SdlPlatform::Impl::Present(const Form& form, const MessageBoxView* box) {
    if (!composer) return;
    const int w = static_cast<int>(form.Width()), h = static_cast<int>(form.Height());
    if (!texture || w != textureW || h != textureH) {
        if (texture) SDL_DestroyTexture(texture);
        textureW = w;
        textureH = h;
        // The window's own pixel layout, when it is 32-bit RGB: the copy to it is then a plain
        // memory copy. Our pixels are premultiplied ARGB and the frame is opaque, so an XRGB
        // target reads them as they are.
        Uint32 fmt = SDL_PIXELFORMAT_ARGB8888;
        const Uint32 wf = SDL_GetWindowPixelFormat(window);
        if (wf == SDL_PIXELFORMAT_RGB888 || wf == SDL_PIXELFORMAT_ARGB8888) fmt = wf;
        texture = SDL_CreateTexture(renderer, fmt, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
    // Composed straight into the texture: no extra copy of the frame.
    composer->ComposeInto(form, box, Canvas{static_cast<std::uint32_t*>(pixels), w, h, pitch / 4});
    SDL_UnlockTexture(texture);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

void ReportFatalError(const std::string& caption, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.c_str());
    std::fflush(stderr);
}

void SdlPlatform::ShowFatalError(const std::string& caption, const std::string& message) {
    ReportFatalError(caption, message);
    if (!impl_->composer) return;
    // Laid out as the game's box in its 800 x 600 window; the window is just the panel.
    constexpr int kW = 800, kH = 600;
    const MessageBoxLayout L = LayoutMessageBox(message, impl_->fonts, kW, kH);
    SDL_Window* win = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, L.panel.w, L.panel.h, 0);
    if (!win) return;
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* t = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           L.panel.w, L.panel.h)
                       : nullptr;
    if (!t) {
        if (r) SDL_DestroyRenderer(r);
        SDL_DestroyWindow(win);
        return;
    }
    const Uint32 id = SDL_GetWindowID(win);
    Form backdrop(kW, kH);  // nothing but the box
    MessageBoxView view{message, false};
    auto draw = [&] {
        impl_->composer->Compose(backdrop, &view);
        const std::vector<std::uint32_t>& f = impl_->composer->Frame();
        SDL_UpdateTexture(t, nullptr,
                          f.data() + static_cast<std::size_t>(L.panel.y) * kW + L.panel.x, kW * 4);
        SDL_RenderCopy(r, t, nullptr, nullptr);
        SDL_RenderPresent(r);
    };
    draw();
    bool pressed = false;  // the left button went down on OK
    bool keyDown = false;  // Enter or Escape went down in this window
    for (bool done = false; !done;) {
        SDL_Event e;
        if (!SDL_WaitEvent(&e)) break;
        const bool ours =
            (e.type == SDL_WINDOWEVENT && e.window.windowID == id) ||
            ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.windowID == id) ||
            (e.type == SDL_MOUSEMOTION && e.motion.windowID == id) ||
            ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) &&
             e.button.windowID == id);
        if (e.type == SDL_QUIT) break;  // the close box, or SIGINT / SIGTERM
        if (!ours) continue;
        switch (e.type) {
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) done = true;
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) draw();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Closed when the key comes up again, so its release reaches no window that
                // has gone; a key already down when the box came is ignored.
                const SDL_Scancode sc = e.key.keysym.scancode;
                const bool closes = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER ||
                                    sc == SDL_SCANCODE_ESCAPE;
                if (!closes) break;
                if (e.type == SDL_KEYDOWN)
                    keyDown = true;
                else
                    done = keyDown;
                break;
            }
            case SDL_MOUSEMOTION: {
                const bool hot = L.ok.Contains(static_cast<float>(e.motion.x + L.panel.x),
                                               static_cast<float>(e.motion.y + L.panel.y));
                if (hot != view.okHot) {
                    view.okHot = hot;
                    draw();
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.button != SDL_BUTTON_LEFT) break;
                const bool onOk = L.ok.Contains(static_cast<float>(e.button.x + L.panel.x),
                                                static_cast<float>(e.button.y + L.panel.y));
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    pressed = onOk;
                else
                    done = pressed && onOk;
                break;
            }
            default:
                break;
        }
    }
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
}

}  // namespace tk
