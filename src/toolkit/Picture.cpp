#include "toolkit/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "toolkit/Error.h"
#include "toolkit/Files.h"

namespace tk {

namespace {
std::atomic<std::uint64_t> g_nextPictureId{1};

// The largest picture decoded, in pixels (256 MiB of ARGB), far beyond any scene's art. A
// bigger one, or a file not of a format read here, is refused like a broken picture before
// the decoder allocates anything for it.
constexpr std::uint64_t kMaxPixels = 8192ull * 8192ull;
// The most of a picture file read, bytes.
constexpr std::size_t kPictureFileLimit = 64u << 20;

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// Whether the bytes are a PNG whose header gives a size we decode: the signature, then the
// IHDR chunk with the width and height.
bool IsPngWeDecode(const unsigned char* b, std::size_t size) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 24 || std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0)
        return false;
    const std::uint64_t w = BigEndian32(b + 16);
    const std::uint64_t h = BigEndian32(b + 20);
    return w > 0 && h > 0 && w * h <= kMaxPixels;
}

std::shared_ptr<const PixelData> Decode(const void* bytes, std::size_t size) {
    if (size == 0) return nullptr;
    // Pictures are PNGs only: only a PNG's header tells its size cheaply.
    if (!IsPngWeDecode(static_cast<const unsigned char*>(bytes), size)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) return nullptr;
    SDL_Surface* raw = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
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

namespace {

// An SDL stream that collects what is written to it in memory.
Sint64 GrowSize(SDL_RWops* rw) {
    return static_cast<Sint64>(
        static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1)->size());
}
size_t GrowWrite(SDL_RWops* rw, const void* p, size_t size, size_t n) {
    auto* out = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
    const auto* b = static_cast<const unsigned char*>(p);
    out->insert(out->end(), b, b + size * n);
    return n;
}
Sint64 GrowSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    // Only asked where it stands (the PNG writer never seeks back).
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return GrowSize(rw);
    return -1;
}
size_t GrowRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
int GrowClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

void SavePng(const std::string& path, int w, int h, const std::uint32_t* argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb), w, h, 32,
                                                        w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) throw Error("Cannot write \"" + path + "\": " + SDL_GetError());
    // Encoded in memory, then written by us: SDL's file stream does not report a write that
    // fails when the file is closed (a full disk), and the PNG would be cut short unsaid.
    std::vector<unsigned char> png;
    SDL_RWops* rw = SDL_AllocRW();
    int rc = -1;
    if (rw) {
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &png;
        rw->size = GrowSize;
        rw->seek = GrowSeek;
        rw->read = GrowRead;
        rw->write = GrowWrite;
        rw->close = GrowClose;
        rc = IMG_SavePNG_RW(s, rw, 1);
    }
    SDL_FreeSurface(s);
    if (rc != 0 || png.empty()) throw Error("Cannot write \"" + path + "\": " + IMG_GetError());
    WriteWholeFile(path, png);
}

std::vector<unsigned char> ReadWholeFile(const std::string& path) {
    return ReadFileUpTo(path, kPictureFileLimit);
}

void Bitmap::LoadFromFile(const std::string& path) {
    std::vector<unsigned char> bytes = ReadWholeFile(path);
    if (auto pd = Decode(bytes.data(), bytes.size())) data_ = std::move(pd);
}

void Bitmap::LoadFromMemory(const void* bytes, std::size_t size) {
    if (auto pd = Decode(bytes, size)) data_ = std::move(pd);
}

}  // namespace tk
