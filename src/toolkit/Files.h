#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tk {

// The folder of the running executable, ending in '/'.
std::string ExecutableFolder();
// The full name of a game file: the folder plus a relative name in which '\' separates folders.
std::string AssetPath(const std::string& folder, const std::string& relative);
bool FileExists(const std::string& path);
// The login name of the effective user; "Unknown" where there is none.
std::string UserName();

// A file of fixed-size records. Every failing operation raises tk::Error naming the file and
// the system's reason.
class RecordFile {
  public:
    explicit RecordFile(std::size_t recordSize) : recordSize_(recordSize) {}
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    void Assign(const std::string& path) { path_ = path; }
    const std::string& Path() const { return path_; }
    // Opens an existing file for reading and writing, position 0.
    void Reset();
    // Creates the file, or empties an existing one, for reading and writing.
    void Rewrite();
    // Length in whole records.
    std::int64_t FileSize() const;
    std::int64_t Position() const { return pos_; }
    bool Eof() const { return pos_ >= FileSize(); }
    void Seek(std::int64_t record);
    void Read(void* record);
    void Write(const void* record);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

  private:
    [[noreturn]] void Fail(const char* what) const;
    void CheckOpen(const char* what) const;
    std::size_t recordSize_;
    std::string path_;
    int fd_ = -1;
    std::int64_t pos_ = 0;
};

// Replaces a file with new content so that it is never left half written: the bytes go to a
// temporary file in the same folder, are flushed to disk and renamed over the old file. On any
// failure the old file is untouched, the temporary one removed, and tk::Error raised.
void WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace tk
