#include "toolkit/VirtualPlatform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <limits>

#include "toolkit/Error.h"

namespace tk {

std::optional<Event> VirtualPlatform::WaitEvent(std::int64_t deadlineUs) {
    if (!queue_.empty()) {
        auto it = queue_.begin();
        auto [t, phase] = it->first;
        if (t > deadlineUs || (t == deadlineUs && phase == 1)) {
            clock_.Set(deadlineUs);
            return std::nullopt;
        }
        clock_.Set(t);
        Event ev = std::move(it->second);
        queue_.erase(it);
        return ev;
    }
    if (deadlineUs != std::numeric_limits<std::int64_t>::max()) clock_.Set(deadlineUs);
    return std::nullopt;
}

std::optional<Event> VirtualPlatform::PollEvent() {
    if (!queue_.empty() && queue_.begin()->first.first <= clock_.NowUs() &&
        (queue_.begin()->first.second == 0 || queue_.begin()->first.first < clock_.NowUs())) {
        auto it = queue_.begin();
        Event ev = std::move(it->second);
        queue_.erase(it);
        return ev;
    }
    return std::nullopt;
}

void VirtualPlatform::Post(std::int64_t timeUs, Event ev) {
    int phase = ev.afterTimers ? 1 : 0;
    queue_.emplace(std::make_pair(timeUs, phase), std::move(ev));
}

Snapshot::Snapshot(int width, int height, FontLibrary* fonts) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw Error(std::string("Cannot make an offscreen frame: ") + SDL_GetError());
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        SDL_FreeSurface(surface_);
        throw Error(std::string("Cannot make an offscreen renderer: ") + SDL_GetError());
    }
    renderer_ = std::make_unique<Renderer>(sdl_, fonts);
}

Snapshot::~Snapshot() {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Snapshot::Draw(const Form& form, const MessageBoxView* box) {
    renderer_->Draw(form, box);
    SDL_RenderPresent(sdl_);
}

std::uint32_t Snapshot::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    const auto* row = static_cast<const unsigned char*>(surface_->pixels) + y * surface_->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

void Snapshot::SavePng(const std::string& path) const {
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        throw Error("Cannot write \"" + path + "\": " + IMG_GetError());
    }
}

}  // namespace tk
