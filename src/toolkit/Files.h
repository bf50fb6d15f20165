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
// Whether anything of that name is there (a file, a folder, ...); a symbolic link only where
// what it names is there. An error other than "no such file" counts as there, so that opening
// it reports the error.
bool PathExists(const std::string& path);
// Creates an empty file (mode 0644 less the umask) where nothing of that name is, never through a
// symbolic link. False where it cannot (something is there, or the folder may not be written).
bool CreateEmptyFile(const std::string& path);
// The login name of the effective user; "Unknown" where there is none.
std::string UserName();
// The effective user's home folder, without a trailing '/': HOME where it is an absolute path,
// otherwise the one the user database gives. Empty where there is none.
std::string HomeFolder();
// The folder of this user's own files of application `app`, ending in '/':
// $XDG_DATA_HOME/app/ where XDG_DATA_HOME is an absolute path (a relative one is ignored),
// otherwise <home>/.local/share/app/. Empty where the user has no home.
std::string UserDataFolder(const std::string& app);
// Makes a folder and the missing folders above it, each new one with mode 0700 (the player's
// own data is nobody else's business). Raises tk::Error naming the folder that cannot be made.
void CreateFolders(const std::string& folder);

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
    // Opens an existing file for reading only, position 0. A folder is refused.
    void ResetForReading();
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
// temporary file ".<name>.XXXXXX" in the same folder, are flushed to disk and renamed over the
// old file. On any failure the old file is untouched, the temporary one removed, and tk::Error
// raised naming the file and the reason (a file-size limit gives "File too large": SIGXFSZ is
// ignored from the first save on, unless the program handles it itself).
// - The new file keeps the old one's permission bits, its group where we may set it, and its
//   owner where we may (root); a new file gets mode 0644.
// - A symbolic link stays a link: its target is replaced, with the temporary file beside the
//   target. A link to a missing file is refused, never followed to create one.
// - Temporaries of an earlier save that was killed (older than five minutes and locked by no
//   one; a save holds a lock on its own) are removed first.
// - In a folder we may not write in, a file we may write is overwritten in place, but only
//   when it is at least as long as the new content: no new disk space is needed, so a full disk
//   cannot cut the write short. The folder is never created.
void WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes);

// Why WriteFileAtomically(path, `size` bytes) cannot be done, or should not be: a file there
// that is not a file, or that we may not write (its folder might let us replace it, but its
// mode says no), a link to a missing file, a folder we may not write in with no file there at
// least `size` bytes long to overwrite, a folder that cannot be made. Empty where it can be
// done (missing folders count as made where the nearest existing one is writable).
std::string WhyCannotSave(const std::string& path, std::size_t size);

}  // namespace tk
