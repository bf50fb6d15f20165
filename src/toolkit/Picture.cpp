#include "toolkit/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "toolkit/Error.h"

namespace tk {

namespace {
std::atomic<std::uint64_t> g_nextPictureId{1};

std::shared_ptr<const PixelData> Decode(const void* bytes, std::size_t size) {
    if (size == 0) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) return nullptr;
    SDL_Surface* raw = IMG_Load_RW(rw, 1);
    if (!raw) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return nullptr;
    auto pd = std::make_shared<PixelData>();
    pd->width = s->w;
    pd->height = s->h;
    pd->argb.resize(static_cast<std::size_t>(s->w) * s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        std::memcpy(
            pd->argb.data() + static_cast<std::size_t>(y) * s->w,
            static_cast<const unsigned char*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch,
            static_cast<std::size_t>(s->w) * 4);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    pd->id = g_nextPictureId++;
    return pd;
}
}  // namespace

void SavePng(const std::string& path, int w, int h, const std::uint32_t* argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb), w, h, 32,
                                                        w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) throw Error("Cannot write \"" + path + "\": " + SDL_GetError());
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) throw Error("Cannot write \"" + path + "\": " + IMG_GetError());
}

std::vector<unsigned char> ReadWholeFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        throw Error("Cannot open file \"" + path + "\". " + std::strerror(errno));
    }
    std::vector<unsigned char> data;
    unsigned char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    bool failed = std::ferror(f) != 0;
    int err = errno;
    std::fclose(f);
    if (failed) throw Error("Cannot read file \"" + path + "\". " + std::strerror(err));
    return data;
}

void Bitmap::LoadFromFile(const std::string& path) {
    std::vector<unsigned char> bytes = ReadWholeFile(path);
    if (auto pd = Decode(bytes.data(), bytes.size())) data_ = std::move(pd);
}

void Bitmap::LoadFromMemory(const void* bytes, std::size_t size) {
    if (auto pd = Decode(bytes, size)) data_ = std::move(pd);
}

}  // namespace tk
