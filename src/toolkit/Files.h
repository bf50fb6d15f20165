#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/Error.h"

namespace tk {

// The folder of the running executable, ending in '/'.
std::string ExecutableFolder();
// The full name of a data file: the folder plus a relative name in which '\' separates folders.
std::string AssetPath(const std::string& folder, const std::string& relative);
bool FileExists(const std::string& path);
// Whether anything of that name is there (a file, a folder, ...); a symbolic link only where
// what it names is there. An error other than "no such file" counts as there, so that opening
// it reports the error.
bool PathExists(const std::string& path);
// Creates an empty file (mode 0644 less the umask) where nothing of that name is, never through a
// symbolic link. False where it cannot (something is there, or the folder may not be written).
bool CreateEmptyFile(const std::string& path);
// The login name of the effective user; "Unknown" where there is none (in a browser, always).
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

// Opens a file for reading without ever waiting: a FIFO or a device where a file is expected
// would block a plain open, or a read, for good. Only a regular file is opened (its descriptor,
// read-only); otherwise -1, with `why` saying why: the system's reason, or what is there instead
// ("a FIFO, not a regular file").
int OpenForReading(const std::string& path, std::string& why);
// The whole content of a regular file of at most `limit` bytes. Raises tk::Error: "Cannot open
// file \"<path>\". <why>" where it cannot be opened, "Cannot read file ..." where reading
// fails or the file is longer than `limit`; or, with `refuseLonger` false, its first `limit` + 1
// bytes (one more than allowed tells it is longer).
std::vector<unsigned char> ReadFileUpTo(const std::string& path, std::size_t limit,
                                        bool refuseLonger = true);
// Writes a file whole, not atomically (a runner's shot: it may be /dev/stdout or a FIFO), with
// every failure reported: a short write, a full disk, a failing close. A regular file left cut
// short is removed. Raises tk::Error "Cannot write \"<path>\": <reason>".
void WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes);
// Whether the system said the file is not there (the message of a failed OpenForReading).
bool IsMissingReason(const std::string& why);

// Writes to a closed pipe or terminal fail instead of ending the program with SIGPIPE: a
// player who closed the terminal the program was started from still has it running.
void IgnoreBrokenPipes();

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
    // Opens an existing regular file for reading only, position 0, without waiting on a FIFO; a
    // folder, FIFO or device is refused.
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

// Raised where a save would replace a file that is not ours to replace: `path` is a symbolic
// link to something other than a regular file of the user running the program that holds what we
// keep there. Nothing has been touched.
class SaveRefused : public Error {
  public:
    using Error::Error;
};

// Whether the bytes of a file a link leads to are what the save keeps there (a table, a
// settings file of ours), so that the link may be written through. An empty file always is.
using IsOurs = std::function<bool(const std::vector<unsigned char>&)>;
// The most of an old file read to ask IsOurs: anything longer is no file of ours.
constexpr std::size_t kOursLimit = 1 << 20;

// Replaces a file with new content so that it is never left half written: the bytes go to a
// temporary file ".<name>.XXXXXX" in the same folder, are flushed to disk and renamed over the
// old file. On any failure the old file is untouched, the temporary one removed, and tk::Error
// raised naming the file and the reason (a file-size limit gives "File too large": SIGXFSZ is
// ignored from the first save on, unless the program handles it itself).
// - The new file keeps the old one's permission bits, its group where we may set it, and its
//   owner where we may (root); a new file gets mode 0644.
// - A symbolic link stays a link, and its target is replaced (the temporary file beside it),
//   but only a regular file of our own user for which `ours` holds (no `ours`: any such file).
//   Anything else raises SaveRefused and is left as it is: a link to a missing file, to a
//   folder, to another user's file or to one that holds something else. The target is opened
//   without following a link and checked with fstat, and the temporary file made and renamed
//   in that same opened folder, so that nothing swapped in between is written through.
// - Temporaries of an earlier save that was killed (older than five minutes and locked by no
//   one; a save holds a lock on its own) are removed first.
// - The folder must be writable: a file in a folder we may not write in is never rewritten in
//   place (a cut-short write there would lose the old content). The folder is never created.
void WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes,
                         const IsOurs& ours = {});

// What a save to `path` would replace, as WriteFileAtomically finds it.
struct SaveTarget {
    std::string file;  // the file replaced: `path`, or the file its link names
    bool link = false;
    bool exists = false;               // a regular file is there
    std::vector<unsigned char> bytes;  // its content (at most kOursLimit + 1 bytes), if readable
    bool readable = false;
    std::string refused;  // why a save would raise SaveRefused (not asking `ours`)
};
SaveTarget ExamineSaveTarget(const std::string& path);

// Why WriteFileAtomically(path, ..., ours) cannot be done, or should not be: a file there that
// is not a regular file, or that we may not write (its folder might let us replace it, but its
// mode says no), a link it would refuse, a folder we may not write in, a sticky folder where
// the file belongs to someone else (the rename would fail), a folder that cannot be made. The
// folder is tried for real: a temporary file is made there and renamed. Empty where it can be
// done (missing folders count as made where the nearest existing one is writable).
std::string WhyCannotSave(const std::string& path, const IsOurs& ours = {});

// Moves a file out of the way under the name `aside` (or `aside` + "-2", "-3", ... where that
// is taken), never over another file. Returns the name it took; raises tk::Error naming the
// file where it cannot.
std::string KeepAside(const std::string& path, const std::string& aside);

// An exclusive advisory lock for the saves of `path`, so that two running copies never save it at
// once: flock on ".<name>.lock" beside `path` (not beside what a link there leads to), removed
// again when the lock goes. Waits for another holder up to `waitMs`; where the lock cannot be had
// (a read-only folder, a holder that does not let go) the save goes on without it, and Held() says
// so.
class SaveLock {
  public:
    explicit SaveLock(const std::string& path, int waitMs = 5000);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    bool Held() const { return fd_ >= 0; }

  private:
    std::string lockFile_;
    int fd_ = -1;
};

}  // namespace tk
