// The floor under the game's CPU share: a program that does nothing but show a prebuilt
// 800 x 600 frame 64 times a second through the window's surface, as the game shows its
// frames (the same SDL hints, the whole frame copied and sent each time), sleeping in SDL's
// event wait until the next frame is due. Runs until closed or for the seconds given.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0;  // 0: until closed
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "present_floor: %s\n", SDL_GetError());
        return 1;
    }
    constexpr int kW = 800, kH = 600;
    SDL_Window* window = SDL_CreateWindow("Present floor", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, kW, kH, 0);
    SDL_Surface* out = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!out || out->format->BytesPerPixel != 4) {
        std::fprintf(stderr, "present_floor: no 32-bit window surface: %s\n", SDL_GetError());
        return 1;
    }
    // A frame with detail in it, made once.
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            frame[static_cast<std::size_t>(y) * kW + x] =
                0xFF000000u | static_cast<std::uint32_t>((x * 7) & 255) << 16 |
                static_cast<std::uint32_t>((y * 5) & 255) << 8 |
                static_cast<std::uint32_t>((x ^ y) & 255);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    constexpr std::int64_t kPeriodUs = 15625;  // 64 Hz
    for (std::int64_t k = 1;; ++k) {
        const auto due = start + std::chrono::microseconds(k * kPeriodUs);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  due - Clock::now() + std::chrono::microseconds(999))
                                  .count();
            SDL_Event e;
            if (left <= 0) break;
            if (SDL_WaitEventTimeout(&e, static_cast<int>(left)) && e.type == SDL_QUIT) {
                SDL_Quit();
                return 0;
            }
        }
        out = SDL_GetWindowSurface(window);
        if (!out) break;
        for (int y = 0; y < kH && y < out->h; ++y)
            std::memcpy(
                static_cast<char*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch,
                frame.data() + static_cast<std::size_t>(y) * kW, kW * 4);
        SDL_UpdateWindowSurface(window);
        if (seconds > 0 && std::chrono::duration<double>(Clock::now() - start).count() >= seconds)
            break;
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
