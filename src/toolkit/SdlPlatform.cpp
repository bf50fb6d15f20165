#include "toolkit/SdlPlatform.h"

#include <SDL.h>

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

    std::optional<Event> Translate(const SDL_Event& e);
    void Present(const Form& form, const MessageBoxView* box);
};

SdlPlatform::SdlPlatform(const std::string& caption, int width, int height)
    : impl_(std::make_unique<Impl>()) {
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
    impl_->composer = std::make_unique<Renderer>(fonts);
}

void SdlPlatform::ShowWindow() {
    SDL_ShowWindow(impl_->window);
}

void SdlPlatform::SetIcon(const Bitmap& picture) {
    if (picture.Empty()) return;
    const PixelData& pd = *picture.Data();
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pd.argb.data()), pd.width,
                                           pd.height, 32, pd.width * 4, SDL_PIXELFORMAT_ARGB8888);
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
    if (SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), message.c_str(), nullptr);
    }
}

}  // namespace tk
