#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tk {

// Decoded pixels, immutable once made. Shared by every bitmap and control that shows them.
struct PixelData {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // straight (not premultiplied) ARGB8888, row-major
    std::uint64_t id = 0;             // unique per decode; the renderer's cache key
};

// A picture slot: empty, or a handle to shared pixels. Copying a bitmap never copies pixels.
class Bitmap {
  public:
    bool Empty() const { return !data_; }
    int Width() const { return data_ ? data_->width : 0; }
    int Height() const { return data_ ? data_->height : 0; }
    const std::shared_ptr<const PixelData>& Data() const { return data_; }
    void Assign(const Bitmap& other) { data_ = other.data_; }
    void Clear() { data_.reset(); }

    // Reads the whole file and decodes it. A file that cannot be opened raises tk::Error
    // naming the full path; a file that does not decode leaves the bitmap as it was.
    void LoadFromFile(const std::string& path);
    // Decodes an in-memory PNG; leaves the bitmap as it was if it does not decode.
    void LoadFromMemory(const void* bytes, std::size_t size);

    bool operator==(const Bitmap& o) const { return data_ == o.data_; }

  private:
    std::shared_ptr<const PixelData> data_;
};

// Writes w x h opaque or straight-alpha ARGB8888 pixels, row by row, as a PNG file; raises
// tk::Error naming the path if it cannot be written.
void SavePng(const std::string& path, int w, int h, const std::uint32_t* argb);

// Reads a whole file; raises tk::Error naming the path and the system's reason.
std::vector<unsigned char> ReadWholeFile(const std::string& path);

}  // namespace tk
