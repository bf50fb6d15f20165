#include "toolkit/SdlPlatform.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>

#include "toolkit/Error.h"
#include "toolkit/Files.h"
#include "toolkit/Text.h"
#include "toolkit/Viewport.h"
#include "toolkit/X11Presenter.h"
#include "toolkit/X11Wait.h"

namespace tk {

namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kInBrowser = true;
#else
constexpr bool kInBrowser = false;
#endif

// The most of a gamepad mapping file read: SDL's whole community database is under 300 KiB.
constexpr std::size_t kControllerDbLimit = 1 << 20;

// Passes a hang-up on as SIGTERM, which SDL turns into a quit event (raise is safe in a signal
// handler; SDL's handler only sets a flag).
void HangUpAsTerminate(int) {
    std::raise(SIGTERM);
}

// The gamepads, through SDL's game controller API, which gives every pad it has a mapping for
// the same layout: SDL's built-in mappings, those of SDL_GAMECONTROLLERCONFIG (SDL reads it
// itself), and the player's own gamecontrollerdb.txt in the settings folder. Pads plugged in
// before the start and while running are opened as SDL reports them, closed as they go; they
// are told apart by their joystick instance. What a pad holds is worked out above the
// machine (tk::Gamepads); here its buttons and its left stick only become events.
class SdlPads {
  public:
    // Starts SDL's game controllers; without them the application runs on without pads.
    void Start(const AppInfo& app) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
        started_ = true;
        const std::string settings = SettingsPath(app);
        const std::size_t slash = settings.rfind('/');
        if (slash != std::string::npos) {
            const std::string db = settings.substr(0, slash + 1) + "gamecontrollerdb.txt";
            // Read by us, not SDL: a FIFO there must not hang the start, nor a huge file fill
            // the memory.
            std::string why;
            const int fd = OpenForReading(db, why);  // only to tell a missing file from others
            if (fd < 0) {
                if (!IsMissingReason(why))
                    std::fprintf(stderr, "%s: \"%s\" is not read: %s\n", app.title.c_str(),
                                 db.c_str(), why.c_str());
            } else {
                ::close(fd);
                try {
                    const std::vector<unsigned char> text = ReadFileUpTo(db, kControllerDbLimit);
                    SDL_RWops* f = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
                    if (f && SDL_GameControllerAddMappingsFromRW(f, 1) < 0)
                        std::fprintf(stderr, "%s: %s\n", db.c_str(), SDL_GetError());
                } catch (const Error& e) {
                    std::fprintf(stderr, "%s: %s\n", app.title.c_str(), e.what());
                }
            }
        }
        // Every pad there now; SDL's own reports of them were made before the player's file
        // was read, and leave out a pad only that file maps.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
    }
    // Before SDL_Quit.
    void CloseAll() {
        for (auto& [id, pad] : open_) SDL_GameControllerClose(pad.controller);
        open_.clear();
        if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        started_ = false;
    }
    std::optional<Event> Translate(const SDL_Event& e) {
        Event ev;
        switch (e.type) {
            case SDL_CONTROLLERDEVICEADDED:
                Open(e.cdevice.which);  // a device index
                return std::nullopt;
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto it = open_.find(e.cdevice.which);  // an instance
                if (it == open_.end()) return std::nullopt;
                SDL_GameControllerClose(it->second.controller);
                open_.erase(it);
                ev.type = Event::PadRemoved;
                ev.pad = e.cdevice.which;
                return ev;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                ev.button = ButtonOf(e.cbutton.button);
                if (ev.button == PadButton::Count || !open_.count(e.cbutton.which))
                    return std::nullopt;
                ev.type =
                    e.type == SDL_CONTROLLERBUTTONDOWN ? Event::PadButtonDown : Event::PadButtonUp;
                ev.pad = e.cbutton.which;
                return ev;
            case SDL_CONTROLLERAXISMOTION: {
                auto it = open_.find(e.caxis.which);
                if (it == open_.end()) return std::nullopt;
                const float v = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                    it->second.x = v;
                else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                    it->second.y = v;
                else
                    return std::nullopt;
                ev.type = Event::PadStick;
                ev.pad = e.caxis.which;
                ev.x = it->second.x;
                ev.y = it->second.y;
                return ev;
            }
            default:
                return std::nullopt;
        }
    }

  private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        float x = 0, y = 0;  // the left stick, -1 .. 1
    };
    void Open(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        if (id < 0 || open_.count(id)) return;
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (c) open_[id] = Pad{c};
    }
    static PadButton ButtonOf(Uint8 b) {
        switch (b) {
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                return PadButton::Left;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                return PadButton::Right;
            case SDL_CONTROLLER_BUTTON_DPAD_UP:
                return PadButton::Up;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                return PadButton::Down;
            case SDL_CONTROLLER_BUTTON_A:  // the south face button, whatever it is labelled
                return PadButton::South;
            case SDL_CONTROLLER_BUTTON_START:
                return PadButton::Start;
            default:
                return PadButton::Count;
        }
    }
    std::map<SDL_JoystickID, Pad> open_;
    bool started_ = false;
};

}  // namespace

struct SdlPlatform::Impl {
    SDL_Window* window = nullptr;
    SdlPads pads;
    std::unique_ptr<Renderer> composer;  // the frame, composed at the scene's size
    FontLibrary* fonts = nullptr;

    // How the frame is shown.
    int sceneW = 0, sceneH = 0;
    int chosenScale = 0;           // the player's window scale; 0: the largest that fits
    int windowedScale = 1;         // the window's whole-number scale outside fullscreen
    bool fullscreen = false;       // desktop fullscreen
    bool fill = true;              // a fractional scale that fills the window (Scaling::Fill)
    bool startFullscreen = false;  // fullscreen once the window is shown
    bool shown = false;
    bool framed = false;  // the composer holds a frame of the scene
    // At 1x in a window of the scene's size the frame is composed straight into the window's
    // surface, where the display reads it, and kept there: no copy of it is made.
    bool direct = false;              // the last frame went straight into directOn
    SDL_Surface* directOn = nullptr;  // forgotten when the window's size changes
    // The form of the last frame and its message box, to compose again when the window's
    // surface is made anew. The form is the application's, alive while events come.
    const Form* lastForm = nullptr;
    std::optional<MessageBoxView> lastBox;
    SDL_Surface* barsPaintedOn = nullptr;  // the window surface keeps its bars between frames
    FramePresenter presenter;              // what the surface shows: only changes are sent
    SDL_Surface* presentedOn = nullptr;    // the surface it was put on
    std::vector<SDL_Rect> changed;
    // On a local X11 display frames go through our own shared-memory image instead of the
    // window's surface, with no round trip to the server per frame; null elsewhere, and from
    // the first failure on.
    std::unique_ptr<X11Presenter> x11;
    // On X11 the loop sleeps on SDL's connection and pumps SDL's events only when something may
    // have come for them; null elsewhere (SDL's own timed wait).
    std::unique_ptr<X11Wait> xwait;
    std::int64_t lastPumpUs = 0;  // when SDL's events were last pumped (the clock's µs)
    std::array<bool, SDL_NUM_SCANCODES> windowKeyDown{};  // pressed as a window key
    std::function<void(int, bool)>* onDisplayChanged = nullptr;

    // What each physical key does (by scancode, so any keyboard layout plays the same).
    std::array<ActionId, SDL_NUM_SCANCODES> keys;
    ActionId KeyOf(SDL_Scancode sc) const {
        return sc >= 0 && sc < SDL_NUM_SCANCODES ? keys[sc] : kNoAction;
    }

    std::optional<Event> Translate(const SDL_Event& e);
    void Present(const Form& form, const MessageBoxView* box);
    Viewport CurrentViewport() const;
    double PixelsPerPoint() const;
    std::pair<int, int> UsableArea() const;
    int LargestScale() const;
    void SetWindowScale(int scale);
    void SetFullscreen(bool on);
    bool WindowKey(const SDL_KeyboardEvent& k);
    // The last composed frame, scaled, with its bars; `fresh`: just composed, so that only
    // what the composer drew anew need go.
    void Show(bool fresh = false);
    // Composes the last form where it is to be shown (straight into the window's surface, or
    // into the composer's frame to be scaled) and shows it.
    void ComposeAndShow();
    bool ComposesIntoSurface(const SDL_Surface* out, const Viewport& v) const;
    void Changed() const;
    // Where frames are shown: `Surface` only to read its size, `DrawSurface` to draw into.
    SDL_Surface* Surface() const;
    SDL_Surface* DrawSurface();
    void UpdateAll();
    void UpdateRects(const std::vector<SDL_Rect>& rects);
    // Back to the window's own surface after a failure of our image; the next frame goes whole.
    void DropX11IfFailed();
    // Waits on the X connection for the next SDL event until the deadline: 1 with one in `e`,
    // 0 once the deadline has come.
    int WaitOnX(SDL_Event& e, std::int64_t deadlineUs, const Clock& clock);
};

namespace {
// A wake-up this long after the last pump pumps, input or not: what comes by other ways than
// the X connection (gamepads plugged in, other threads' events) is taken within about this.
constexpr std::int64_t kPumpEveryUs = 100'000;
// No sleep goes longer without a pump.
constexpr std::int64_t kLongestSleepUs = 500'000;
}  // namespace

int SdlPlatform::Impl::WaitOnX(SDL_Event& e, std::int64_t deadlineUs, const Clock& clock) {
    auto pump = [&] {
        SDL_PumpEvents();
        lastPumpUs = clock.NowUs();
    };
    for (;;) {
        // Events SDL queued by itself (a window's size, shown, hidden) or pumped before.
        if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return 1;
        std::int64_t now = clock.NowUs();
        if (xwait->Queued() || now - lastPumpUs >= kPumpEveryUs) {
            pump();
            if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return 1;
            now = clock.NowUs();
        }
        if (now >= deadlineUs) return 0;
        const std::int64_t until = std::min(deadlineUs, lastPumpUs + kLongestSleepUs);
        // Rounded up, so that the sleep never ends before the deadline.
        const std::int64_t ms = std::max<std::int64_t>(0, (until - now + 999) / 1000);
        if (xwait->Sleep(static_cast<int>(std::min<std::int64_t>(ms, 1 << 30)))) pump();
    }
}

void SdlPlatform::Impl::DropX11IfFailed() {
    if (!x11 || !x11->Failed()) return;
    x11.reset();
    barsPaintedOn = nullptr;
    presentedOn = nullptr;
    directOn = nullptr;
}

SDL_Surface* SdlPlatform::Impl::Surface() const {
    if (x11 && !x11->Failed()) return x11->Target();
    return SDL_GetWindowSurface(window);
}

SDL_Surface* SdlPlatform::Impl::DrawSurface() {
    if (x11) {
        SDL_Surface* s = x11->DrawTarget();
        if (s || !x11->Failed()) return s;
        DropX11IfFailed();
    }
    return SDL_GetWindowSurface(window);
}

void SdlPlatform::Impl::UpdateAll() {
    if (x11)
        x11->UpdateAll();
    else
        SDL_UpdateWindowSurface(window);
}

void SdlPlatform::Impl::UpdateRects(const std::vector<SDL_Rect>& rects) {
    if (rects.empty()) return;
    if (x11)
        x11->UpdateRects(rects.data(), static_cast<int>(rects.size()));
    else
        SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
}

SdlPlatform::SdlPlatform(const AppInfo& app, const std::string& caption, int width, int height)
    : impl_(std::make_unique<Impl>()) {
    // SIGINT and SIGTERM end the program: SDL turns them into a quit event, but only for signals
    // left at their default; a program started in the background by a script inherits SIGINT
    // ignored, and would then outlive a Ctrl+C or a kill -INT.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    // SIGHUP (the terminal closed, the session ended) ends the program as SIGTERM does, through
    // SDL's own handler for that, installed by SDL_Init below; by default it would kill the
    // program on the spot. One started with nohup keeps ignoring it.
    if (std::signal(SIGHUP, HangUpAsTerminate) == SIG_IGN) std::signal(SIGHUP, SIG_IGN);
    // The software rasteriser, chosen before SDL starts its video.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        throw Error(std::string("Cannot open the game window: ") + SDL_GetError());
    }
    // Without a display SDL falls back to drawing nowhere; a window nobody can see is no use.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_Quit();
        throw Error("Cannot open the game window: no display (is DISPLAY or WAYLAND_DISPLAY set?)");
    }
    SDL_Window*& window_ = impl_->window;
    impl_->sceneW = width;
    impl_->sceneH = height;
    window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               width, height,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        std::string e = SDL_GetError();
        SDL_Quit();
        throw Error("Cannot open the game window: " + e);
    }
    // Frames go to our own shared-memory image on a local X11 display, elsewhere to the
    // window's own surface; our scaler fills either in one pass.
    impl_->x11 = X11Presenter::Open(window_);
    impl_->xwait = X11Wait::Open(window_);
    if (!impl_->x11 && !SDL_GetWindowSurface(window_)) {
        std::string e = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_Quit();
        throw Error("Cannot open the game window: " + e);
    }
    impl_->onDisplayChanged = &onDisplayChanged;
    // The window opens at the largest scale that fits. It may be made smaller than 1x (down to
    // half), as fullscreen on a desktop smaller than the scene must: the scene then shrinks.
    const double k = impl_->PixelsPerPoint();
    SDL_SetWindowMinimumSize(window_, static_cast<int>(std::ceil(width / k / 2)),
                             static_cast<int>(std::ceil(height / k / 2)));
    impl_->SetWindowScale(impl_->LargestScale());
    audio_ = OpenMixerAudio();
    SetKeyBindings(KeyBindings(app.controls));
    impl_->pads.Start(app);
}

SdlPlatform::~SdlPlatform() {
    impl_->pads.CloseAll();
    impl_->composer.reset();
    impl_->x11.reset();  // before the window it draws on
    audio_.reset();
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_Quit();
}

void SdlPlatform::SetFonts(FontLibrary* fonts) {
    impl_->fonts = fonts;
    impl_->composer = std::make_unique<Renderer>(fonts);
}

void SdlPlatform::ShowWindow() {
    SDL_ShowWindow(impl_->window);
    impl_->shown = true;
    if (impl_->startFullscreen) impl_->SetFullscreen(true);
}

void SdlPlatform::ApplyDisplaySettings(const Settings& settings) {
    Impl& m = *impl_;
    m.chosenScale = settings.windowScale;
    const auto [w, h] = m.UsableArea();
    m.SetWindowScale(StartingWindowScale(settings.windowScale, m.sceneW, m.sceneH, w, h));
    m.startFullscreen = settings.fullscreen;
    SetScaling(settings.scaling);
    if (m.shown) m.SetFullscreen(settings.fullscreen);
}

void SdlPlatform::SetScaling(Scaling scaling) {
    Impl& m = *impl_;
    const bool fill = scaling == Scaling::Fill;
    if (fill == m.fill) return;
    m.fill = fill;
    m.barsPaintedOn = nullptr;  // the scene takes another place: bars and frame anew
    m.presentedOn = nullptr;
    m.directOn = nullptr;
    if (m.shown) m.Show();
}

int SdlPlatform::LargestWindowScale() const {
    return impl_->LargestScale();
}

Scaling SdlPlatform::GetScaling() const {
    return impl_->fill ? Scaling::Fill : Scaling::Whole;
}

int SdlPlatform::WindowScale() const {
    return impl_->windowedScale;
}

bool SdlPlatform::Fullscreen() const {
    return impl_->fullscreen;
}

// Output pixels per window coordinate: 1, or more on a HiDPI desktop.
double SdlPlatform::Impl::PixelsPerPoint() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    const SDL_Surface* out = Surface();
    if (!out || ww <= 0 || out->w <= 0) return 1.0;
    return static_cast<double>(out->w) / ww;
}

// The usable area of the desktop the window is on (without panels), in output pixels.
std::pair<int, int> SdlPlatform::Impl::UsableArea() const {
    SDL_Rect usable{};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return {sceneW, sceneH};
    const double k = PixelsPerPoint();
    return {static_cast<int>(usable.w * k), static_cast<int>(usable.h * k)};
}

// The largest whole-number window scale for the desktop the window is on.
int SdlPlatform::Impl::LargestScale() const {
    const auto [w, h] = UsableArea();
    return tk::LargestWindowScale(sceneW, sceneH, w, h);
}

void SdlPlatform::Impl::SetWindowScale(int scale) {
    windowedScale = std::max(1, scale);
    const double k = PixelsPerPoint();
    const int w = static_cast<int>(std::ceil(sceneW * windowedScale / k));
    const int h = static_cast<int>(std::ceil(sceneH * windowedScale / k));
    int oldX = 0, oldY = 0, oldW = 0, oldH = 0;
    SDL_GetWindowPosition(window, &oldX, &oldY);
    SDL_GetWindowSize(window, &oldW, &oldH);
    SDL_SetWindowSize(window, w, h);
    barsPaintedOn = nullptr;
    directOn = nullptr;
    // Where it grows or shrinks: a window not yet shown opens in the middle of the desktop; a
    // shown one keeps its centre, moved as little as it takes to stay on the desktop.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    SDL_Rect u{};
    if (!shown || SDL_GetDisplayUsableBounds(display, &u) != 0) {
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        return;
    }
    const int x = std::clamp(oldX + (oldW - w) / 2, u.x, std::max(u.x, u.x + u.w - w));
    const int y = std::clamp(oldY + (oldH - h) / 2, u.y, std::max(u.y, u.y + u.h - h));
    SDL_SetWindowPosition(window, x, y);
}

void SdlPlatform::Impl::SetFullscreen(bool on) {
    if (on == fullscreen) return;
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    fullscreen = on;
    barsPaintedOn = nullptr;
    directOn = nullptr;
}

void SdlPlatform::Impl::Changed() const {
    if (onDisplayChanged && *onDisplayChanged) (*onDisplayChanged)(chosenScale, fullscreen);
}

// F11 and Alt+Enter switch fullscreen; Ctrl + = and Ctrl + - (or the keypad's + and -) step
// the window's scale. Returns whether the key was one of these: it is then the window's, and
// so is its release and any repeat while it is held.
bool SdlPlatform::Impl::WindowKey(const SDL_KeyboardEvent& k) {
    const SDL_Scancode sc = k.keysym.scancode;
    if (sc < 0 || sc >= SDL_NUM_SCANCODES) return false;
    if (k.type == SDL_KEYUP || k.repeat) {
        const bool ours = windowKeyDown[sc];
        if (k.type == SDL_KEYUP) windowKeyDown[sc] = false;
        return ours;
    }
    const bool ctrl = (k.keysym.mod & KMOD_CTRL) != 0, alt = (k.keysym.mod & KMOD_ALT) != 0;
    int step = 0;
    bool toggle = false;
    if (sc == SDL_SCANCODE_F11 ||
        (alt && !ctrl && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER))) {
        toggle = true;
    } else if (ctrl && !alt && (sc == SDL_SCANCODE_EQUALS || sc == SDL_SCANCODE_KP_PLUS)) {
        step = 1;
    } else if (ctrl && !alt && (sc == SDL_SCANCODE_MINUS || sc == SDL_SCANCODE_KP_MINUS)) {
        step = -1;
    } else {
        return false;
    }
    windowKeyDown[sc] = true;
    if (toggle) {
        const bool was = fullscreen;
        SetFullscreen(!fullscreen);
        if (fullscreen != was) Changed();
    } else if (!fullscreen) {
        // From the scale shown now (the player may have dragged the window's edge), to the
        // next whole one: the window snaps to it.
        const Viewport v = CurrentViewport();
        const int now = std::max(1, static_cast<int>(v.scale));
        const int next = std::clamp(now + step, 1, std::max(1, LargestScale()));
        const bool exact = v.Covers() && v.scale == next;
        if (!exact) {
            SetWindowScale(next);
            chosenScale = next;
            Changed();
        }
    }
    return true;
}

Viewport SdlPlatform::Impl::CurrentViewport() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    const SDL_Surface* out = Surface();
    return FitViewport(sceneW, sceneH, out ? out->w : ww, out ? out->h : wh, ww, wh, fill);
}

bool SdlPlatform::Impl::ComposesIntoSurface(const SDL_Surface* out, const Viewport& v) const {
    const Uint32 fmt = out->format->format;
    return v.scale == 1 && v.Covers() && v.w == sceneW && v.h == sceneH && !SDL_MUSTLOCK(out) &&
           out->pitch % 4 == 0 &&
           (fmt == SDL_PIXELFORMAT_RGB888 || fmt == SDL_PIXELFORMAT_ARGB8888);
}

void SdlPlatform::Impl::ComposeAndShow() {
    if (!composer || !lastForm) return;
    const MessageBoxView* box = lastBox ? &*lastBox : nullptr;
    SDL_Surface* out = DrawSurface();
    const Viewport v = CurrentViewport();
    if (out && ComposesIntoSurface(out, v)) {
        // Our pixels are premultiplied ARGB and the frame is opaque, so an XRGB surface reads
        // them as they are. Only what the composer drew anew goes to the display.
        if (out != directOn) composer->Invalidate();
        composer->ComposeInto(
            *lastForm, box,
            Canvas{static_cast<std::uint32_t*>(out->pixels), sceneW, sceneH, out->pitch / 4});
        direct = true;
        directOn = out;
        framed = false;         // the composer's own frame is not this one
        presentedOn = nullptr;  // nor does the presenter know what the surface holds
        barsPaintedOn = nullptr;
        changed.clear();
        for (const PixelRect& r : composer->Changed())
            changed.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
        UpdateRects(changed);
        return;
    }
    direct = false;
    directOn = nullptr;
    composer->Compose(*lastForm, box);
    framed = true;
    Show(true);
}

void SdlPlatform::Impl::Show(bool fresh) {
    if (!composer) return;
    if (!fresh && !framed) {
        // The frame is in the window's surface, or nowhere yet.
        DropX11IfFailed();
        SDL_Surface* out = Surface();
        if (direct && out && out == directOn && ComposesIntoSurface(out, CurrentViewport()))
            UpdateAll();  // still there: all of it to the display again
        else if (lastForm && !lastForm->InUpdate())
            ComposeAndShow();
        return;
    }
    if (!framed) return;
    // A frame not shown leaves the surface behind the composer: the next goes whole.
    SDL_Surface* out = DrawSurface();  // made anew after a change of size
    const Viewport v = CurrentViewport();
    if (!out || v.w <= 0 || v.h <= 0 || (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0)) {
        presentedOn = nullptr;
        return;
    }
    // The bars, once per surface: it keeps them from frame to frame.
    const bool bars = !v.Covers() && barsPaintedOn != out;
    if (bars) {
        const SDL_Rect r[4] = {{0, 0, v.outW, v.y},
                               {0, v.y + v.h, v.outW, v.outH - v.y - v.h},
                               {0, v.y, v.x, v.h},
                               {v.x + v.w, v.y, v.outW - v.x - v.w, v.h}};
        SDL_FillRects(out, r, 4, SDL_MapRGB(out->format, 0, 0, 0));
    }
    barsPaintedOn = out;
    const std::vector<std::uint32_t>& frame = composer->Frame();
    const Uint32 fmt = out->format->format;
    SDL_Rect dst{v.x, v.y, v.w, v.h};
    if (v.scale < 1 || (fmt != SDL_PIXELFORMAT_RGB888 && fmt != SDL_PIXELFORMAT_ARGB8888)) {
        // Another pixel layout, or a scale below 1: SDL converts, nearest neighbour.
        if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
        presentedOn = nullptr;
        SDL_Surface* src =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(frame.data()), sceneW,
                                               sceneH, 32, sceneW * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!src) return;
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(src, nullptr, out, &dst);
        SDL_FreeSurface(src);
        UpdateAll();
        return;
    }
    // Our pixels are premultiplied ARGB and the frame is opaque, so an XRGB surface reads them
    // as they are: scaled in one pass, by a whole number nearest neighbour, or sharp to fill.
    if (presentedOn != out || bars) presenter.Reset();
    presentedOn = out;
    changed.clear();
    for (const PixelRect& r :
         presenter.Put(frame.data(), v, static_cast<std::uint32_t*>(out->pixels), out->pitch / 4,
                       fresh ? &composer->Changed() : nullptr))
        changed.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    if (bars)
        UpdateAll();
    else
        UpdateRects(changed);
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

void SdlPlatform::SetKeyBindings(const KeyBindings& bindings) {
    impl_->keys.fill(kNoAction);
    for (const auto& [name, key] : bindings.Pairs()) {
        const SDL_Scancode sc = SDL_GetScancodeFromName(name.c_str());
        if (sc != SDL_SCANCODE_UNKNOWN && impl_->keys[sc].None()) impl_->keys[sc] = key;
    }
}

std::optional<Event> SdlPlatform::Impl::Translate(const SDL_Event& e) {
    Event ev;
    switch (e.type) {
        case SDL_QUIT:
            ev.type = Event::Quit;
            return ev;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (WindowKey(e.key)) return std::nullopt;  // the window's, not the application's
            if (e.key.repeat || e.key.keysym.scancode == SDL_SCANCODE_UNKNOWN) return std::nullopt;
            // Every key comes, bound or not: the menus read the physical key, the round what
            // it is bound to.
            ev.key = KeyOf(e.key.keysym.scancode);
            ev.keyName = SDL_GetScancodeName(e.key.keysym.scancode);
            ev.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            ev.type = e.type == SDL_KEYDOWN ? Event::KeyDown : Event::KeyUp;
            return ev;
        case SDL_TEXTINPUT:
            ev.type = Event::Text;
            ev.text = e.text.text;
            return ev;
        case SDL_MOUSEMOTION: {
            ev.type = Event::PointerMove;
            const Viewport::Point p = CurrentViewport().ToScene(static_cast<float>(e.motion.x),
                                                                static_cast<float>(e.motion.y));
            ev.x = p.x;
            ev.y = p.y;
            return ev;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
            ev.type = e.type == SDL_MOUSEBUTTONDOWN ? Event::PointerDown : Event::PointerUp;
            {
                const Viewport::Point p = CurrentViewport().ToScene(static_cast<float>(e.button.x),
                                                                    static_cast<float>(e.button.y));
                ev.x = p.x;
                ev.y = p.y;
            }
            return ev;
        case SDL_WINDOWEVENT:
            // A browser tab that is hidden (another tab, a minimised window) counts as well.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                (kInBrowser && e.window.event == SDL_WINDOWEVENT_HIDDEN)) {
                ev.type = Event::FocusLost;
                return ev;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                ev.type = Event::FocusGained;
                return ev;
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                barsPaintedOn = nullptr;  // all of it to the display again
                presentedOn = nullptr;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) directOn = nullptr;
            }
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The last frame is still in the composer: show it again, at the new size.
                Show();
            }
            return std::nullopt;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            return pads.Translate(e);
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
            if (kInBrowser) {
                // SDL's own wait looks every millisecond, and in a browser each look is a trip
                // through the page's event loop (4 ms at the least): one sleep to the deadline
                // instead. The page's input reaches SDL's queue meanwhile and is taken after.
                got = SDL_PollEvent(&e);
                if (!got) {
                    SDL_Delay(static_cast<Uint32>(std::min<std::int64_t>(ms, 1 << 30)));
                    got = SDL_PollEvent(&e);
                }
            } else if (impl_->xwait && SDL_NumJoysticks() == 0) {
                // With a pad SDL reads it by polling, which its own wait does.
                got = impl_->WaitOnX(e, deadlineUs, clock_);
            } else {
                got =
                    SDL_WaitEventTimeout(&e, static_cast<int>(std::min<std::int64_t>(ms, 1 << 30)));
            }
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
    // Composed at the scene's own size, whatever the window's; kept, so that an exposed window
    // is shown again without composing.
    lastForm = &form;
    lastBox = box ? std::optional<MessageBoxView>(*box) : std::nullopt;
    sceneW = static_cast<int>(form.Width());
    sceneH = static_cast<int>(form.Height());
    ComposeAndShow();
}

void ReportFatalError(const std::string& caption, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.c_str());
    std::fflush(stderr);
}

void SdlPlatform::ShowFatalError(const std::string& caption, const std::string& message) {
    ReportFatalError(caption, message);
    if (!impl_->composer) return;
    // Laid out as the message box in a window of the scene's size; the window is just the panel.
    const int sceneW = impl_->sceneW, sceneH = impl_->sceneH;
    const MessageBoxLayout L = LayoutMessageBox(message, impl_->fonts, sceneW, sceneH);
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
    Form backdrop(sceneW, sceneH);  // nothing but the box
    MessageBoxView view{message, false};
    auto draw = [&] {
        impl_->composer->Compose(backdrop, &view);
        const std::vector<std::uint32_t>& f = impl_->composer->Frame();
        SDL_UpdateTexture(t, nullptr,
                          f.data() + static_cast<std::size_t>(L.panel.y) * sceneW + L.panel.x,
                          sceneW * 4);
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
        if (e.type == SDL_QUIT) break;  // the close box, or SIGINT / SIGTERM / SIGHUP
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
