#include "toolkit/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

#include "toolkit/Error.h"
#include "toolkit/Storage.h"

namespace tk {

std::string ExecutableFolder() {
    std::vector<char> buf(4096);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return "./";
        if (static_cast<std::size_t>(n) < buf.size()) {
            std::string exe(buf.data(), static_cast<std::size_t>(n));
            auto slash = exe.rfind('/');
            return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
        }
        buf.resize(buf.size() * 2);
    }
}

std::string AssetPath(const std::string& folder, const std::string& relative) {
    std::string r = relative;
    for (char& c : r) {
        if (c == '\\') c = '/';
    }
    return folder + r;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PathExists(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno != ENOENT;
    if (!S_ISLNK(st.st_mode)) return true;
    return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

bool CreateEmptyFile(const std::string& path) {
    // O_EXCL fails on any name that is there, a link to a missing file too.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    return ::close(fd) == 0;
}

namespace {

// What a file of this mode is, for a message about a file that is not a regular one.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a regular file";
}

std::string NotRegular(mode_t mode) {
    return KindOf(mode) + ", not a regular file";
}

}  // namespace

int OpenForReading(const std::string& path, std::string& why) {
    // O_NONBLOCK: opening a FIFO nobody writes to returns at once instead of waiting.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A folder in the words the system would use for it.
        why = S_ISREG(st.st_mode)   ? std::strerror(errno)
              : S_ISDIR(st.st_mode) ? std::strerror(EISDIR)
                                    : NotRegular(st.st_mode);
        ::close(fd);
        return -1;
    }
    // A regular file never blocks; reads go on as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool IsMissingReason(const std::string& why) {
    return why == std::strerror(ENOENT) || why == std::strerror(ENOTDIR);
}

namespace {

// Reads up to `limit` + 1 bytes from an open file: one more than allowed tells it is longer.
// 0, or the errno of the failure.
int ReadUpTo(int fd, std::size_t limit, std::vector<unsigned char>& out) {
    unsigned char buf[65536];
    for (;;) {
        const std::size_t room = limit + 1 - out.size();
        if (room == 0) return 0;
        const ssize_t n = ::read(fd, buf, std::min(sizeof buf, room));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return 0;
        out.insert(out.end(), buf, buf + n);
    }
}

}  // namespace

std::vector<unsigned char> ReadFileUpTo(const std::string& path, std::size_t limit,
                                        bool refuseLonger) {
    std::string why;
    const int fd = OpenForReading(path, why);
    if (fd < 0) throw Error("Cannot open file \"" + path + "\". " + why);
    std::vector<unsigned char> data;
    const int e = ReadUpTo(fd, limit, data);
    ::close(fd);
    if (e != 0) throw Error("Cannot read file \"" + path + "\". " + std::strerror(e));
    if (data.size() > limit && refuseLonger)
        throw Error("Cannot read file \"" + path + "\". It is larger than " +
                    std::to_string(limit) + " bytes");
    return data;
}

void WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) throw Error("Cannot write \"" + path + "\": " + std::strerror(errno));
    std::size_t done = 0;
    int e = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            e = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    struct stat st;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // A regular file's data reach the disk, or their failure is known, here.
    if (e == 0 && regular && ::fsync(fd) != 0 && errno != EINVAL) e = errno;
    if (::close(fd) != 0 && e == 0 && errno != EINTR) e = errno;
    if (e == 0) return;
    if (regular) ::unlink(path.c_str());
    throw Error("Cannot write \"" + path + "\": " + std::strerror(e));
}

void IgnoreBrokenPipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

namespace {

// The effective user's entry in the user database, handed to `take`; false where there is none.
template <typename F>
bool WithPasswdEntry(F take) {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd pw;
    struct passwd* res = nullptr;
    for (;;) {
        int rc = ::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &res);
        if (rc == ERANGE && buf.size() < (1u << 20)) {
            buf.resize(buf.size() * 2);
            continue;
        }
        if (rc != 0 || !res) return false;
        take(*res);
        return true;
    }
}

// The folder part of a path, without the trailing '/' ("." for a bare name, "/" for the root).
std::string FolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Access for the effective user, as the kernel would grant it.
bool MayAccess(const std::string& path, int mode) {
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

}  // namespace

std::string UserName() {
#ifdef __EMSCRIPTEN__
    return "Unknown";  // a browser has no login
#else
    std::string name;
    WithPasswdEntry([&](const passwd& pw) {
        if (pw.pw_name) name = pw.pw_name;
    });
    return name.empty() ? std::string("Unknown") : name;
#endif
}

std::string HomeFolder() {
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
        home = h;
    } else {
        WithPasswdEntry([&](const passwd& pw) {
            if (pw.pw_dir && pw.pw_dir[0] == '/') home = pw.pw_dir;
        });
    }
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    return home;
}

std::string UserDataFolder(const std::string& app) {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') {
        base = x;
    } else {
        const std::string home = HomeFolder();
        if (home.empty()) return {};
        base = home + (home == "/" ? "" : "/") + ".local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + (base == "/" ? "" : "/") + app + "/";
}

void CreateFolders(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) == 0) {
        if (!path.empty() && !S_ISDIR(st.st_mode)) {
            throw Error("Cannot create folder \"" + path + "\": " + std::strerror(ENOTDIR));
        }
        return;
    }
    const std::string parent = FolderOf(path);
    if (parent != path) CreateFolders(parent);
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        throw Error("Cannot create folder \"" + path + "\": " + std::strerror(errno));
    }
}

RecordFile::~RecordFile() {
    if (fd_ >= 0) ::close(fd_);
}

void RecordFile::Fail(const char* what) const {
    int e = errno;
    throw Error(std::string(what) + " \"" + path_ + "\": " + std::strerror(e));
}

void RecordFile::CheckOpen(const char* what) const {
    if (fd_ < 0) {
        errno = EBADF;
        Fail(what);
    }
}

void RecordFile::Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) Fail("Cannot open file");
    pos_ = 0;
}

void RecordFile::ResetForReading() {
    if (fd_ >= 0) ::close(fd_);
    std::string why;
    fd_ = OpenForReading(path_, why);
    if (fd_ < 0) throw Error("Cannot open file \"" + path_ + "\": " + why);
    pos_ = 0;
}

void RecordFile::Rewrite() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) Fail("Cannot create file");
    pos_ = 0;
}

std::int64_t RecordFile::FileSize() const {
    CheckOpen("Cannot get the size of file");
    struct stat st;
    if (::fstat(fd_, &st) != 0) Fail("Cannot get the size of file");
    return static_cast<std::int64_t>(st.st_size) / static_cast<std::int64_t>(recordSize_);
}

void RecordFile::Seek(std::int64_t record) {
    CheckOpen("Cannot seek in file");
    if (record < 0) {
        errno = EINVAL;
        Fail("Cannot seek in file");
    }
    pos_ = record;
}

void RecordFile::Read(void* record) {
    CheckOpen("Cannot read file");
    std::size_t done = 0;
    off_t off = static_cast<off_t>(pos_) * static_cast<off_t>(recordSize_);
    while (done < recordSize_) {
        ssize_t n = ::pread(fd_, static_cast<char*>(record) + done, recordSize_ - done,
                            off + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot read file");
        }
        if (n == 0) {
            throw Error("Read beyond end of file \"" + path_ + "\"");
        }
        done += static_cast<std::size_t>(n);
    }
    ++pos_;
}

void RecordFile::Write(const void* record) {
    CheckOpen("Cannot write file");
    std::size_t done = 0;
    off_t off = static_cast<off_t>(pos_) * static_cast<off_t>(recordSize_);
    while (done < recordSize_) {
        ssize_t n = ::pwrite(fd_, static_cast<const char*>(record) + done, recordSize_ - done,
                             off + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot write file");
        }
        done += static_cast<std::size_t>(n);
    }
    ++pos_;
}

void RecordFile::Close() {
    if (fd_ < 0) return;
    int rc = ::close(fd_);
    fd_ = -1;
    if (rc != 0) Fail("Cannot close file");
}

namespace {

// A temporary file older than this and locked by no one is left from a save that was killed.
constexpr std::time_t kStaleTemporarySeconds = 5 * 60;

[[noreturn]] void SaveFailed(const std::string& path, const std::string& why) {
    throw Error("Cannot save \"" + path + "\": " + why);
}

// A save's temporary files are named "." + name + "." + mkstemp's six letters or digits.
bool IsTemporaryOf(const std::string& entry, const std::string& name) {
    const std::string prefix = "." + name + ".";
    if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Removes the temporaries of `name` that earlier saves left behind when they were killed. A
// save holds a lock on its temporary until it is renamed, so an old one nobody locks is stale;
// the age keeps clear of a save that has just made its file and not yet locked it.
void RemoveStaleTemporaries(const std::string& dir, const std::string& name) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const int dfd = ::dirfd(d);
    const std::time_t now = std::time(nullptr);
    while (const dirent* e = ::readdir(d)) {
        const std::string entry = e->d_name;
        if (!IsTemporaryOf(entry, name)) continue;
        struct stat st;
        if (::fstatat(dfd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (now - st.st_mtime < kStaleTemporarySeconds) continue;
        const int fd = ::openat(dfd, entry.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlinkat(dfd, entry.c_str(), 0);
        ::close(fd);
    }
    ::closedir(d);
}

// A write past the file-size limit should fail with EFBIG, not end the program with SIGXFSZ.
// A handler the program set itself is left alone.
void IgnoreFileSizeSignal() {
    struct sigaction sa {};
    if (::sigaction(SIGXFSZ, nullptr, &sa) != 0) return;
    if (!(sa.sa_flags & SA_SIGINFO) && sa.sa_handler == SIG_DFL) std::signal(SIGXFSZ, SIG_IGN);
}

// Writes all the bytes from offset 0; 0, or the errno of the failure.
int WriteAll(int fd, const std::vector<unsigned char>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// The old file's owner and group on the new one, as far as we may set them: only root may give
// a file to another user, and only a member of a group may give it that group. 0, or the errno
// of a failure other than not being allowed.
int KeepOwner(int fd, const struct stat& old) {
    struct stat now;
    if (::fstat(fd, &now) != 0) return errno;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return 0;
    if (::fchown(fd, old.st_uid, old.st_gid) == 0) return 0;
    if (errno != EPERM && errno != EINVAL) return errno;
    if (now.st_gid == old.st_gid) return 0;
    if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0) return 0;
    return errno == EPERM || errno == EINVAL ? 0 : errno;
}

// The file a path names, through a symbolic link; empty where the link leads nowhere (`why`
// then says so).
std::string ResolveLink(const std::string& path, std::string& why) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) {
        why = errno == ENOENT ? "it is a link to a missing file" : std::strerror(errno);
        return {};
    }
    std::string target = real;
    std::free(real);
    return target;
}

std::string Join(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

// Six letters or digits, as mkstemp would choose them.
std::string RandomLetters() {
    static const char kAlphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 gen{std::random_device{}() ^
                               (static_cast<std::uint64_t>(::getpid()) << 32) ^
                               static_cast<std::uint64_t>(std::time(nullptr))};
    std::string s(6, 'a');
    for (char& c : s) c = kAlphabet[gen() % (sizeof kAlphabet - 1)];
    return s;
}

// Makes a new temporary file ".<name>.XXXXXX" in the opened folder `dfd`: its descriptor
// (read-write, mode 0600), or -1 with errno set. `tmp` gets its name.
int MakeTemporary(int dfd, const std::string& name, std::string& tmp) {
    for (int tries = 0; tries < 100; ++tries) {
        tmp = "." + name + "." + RandomLetters();
        const int fd =
            ::openat(dfd, tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The file a save to `path` replaces, opened for the checks: its folder, and the old file
// itself where there is one, neither through a link swapped in after the path was resolved.
struct Found {
    SaveTarget t;
    std::string dir, name;  // folder and name of t.file
    int dfd = -1;           // the folder, opened
    struct stat st {};      // the old file, where t.exists
    std::string failed;     // it cannot be examined: why
    Found() = default;
    Found(const Found&) = delete;
    Found& operator=(const Found&) = delete;
    ~Found() {
        if (dfd >= 0) ::close(dfd);
    }
};

void Find(const std::string& path, Found& f) {
    f.t.file = path;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            f.t.link = true;
            std::string why;
            f.t.file = ResolveLink(path, why);
            if (f.t.file.empty()) {
                f.t.refused = why;
                return;
            }
        }
    } else if (errno != ENOENT) {
        f.failed = std::strerror(errno);
        return;
    }
    f.dir = FolderOf(f.t.file);
    f.name = NameOf(f.t.file);
    f.dfd = ::open(f.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (f.dfd < 0) {
        f.failed = std::strerror(errno);
        return;
    }
    const std::string shown = f.t.link ? "it is a link to \"" + f.t.file + "\", " : "it is ";
    // The type before opening: opening a device can do things of its own.
    if (::fstatat(f.dfd, f.name.c_str(), &f.st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            f.failed = std::strerror(errno);
        } else if (f.t.link) {
            f.t.refused = "it is a link to a missing file";
        }
        return;  // nothing there: a new file
    }
    if (S_ISDIR(f.st.st_mode)) {
        if (f.t.link)
            f.t.refused = shown + "a folder";
        else
            f.failed = std::strerror(EISDIR);
        return;
    }
    if (!S_ISREG(f.st.st_mode)) {
        f.t.refused = shown + NotRegular(f.st.st_mode);
        return;
    }
    if (f.t.link && f.st.st_uid != ::geteuid()) {
        f.t.refused = shown + "a file of another user";
        return;
    }
    f.t.exists = true;
    const int fd = ::openat(f.dfd, f.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;  // unreadable: replaced all the same where it is no link
    struct stat now;
    if (::fstat(fd, &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == f.st.st_dev &&
        now.st_ino == f.st.st_ino) {
        f.t.readable = ReadUpTo(fd, kOursLimit, f.t.bytes) == 0;
    } else {
        f.t.refused = shown + "replaced while it was being read";
    }
    ::close(fd);
}

// Why the file found may not be replaced, asking `ours` about a link's target; empty if it may.
std::string Refusal(const Found& f, const IsOurs& ours) {
    if (!f.t.refused.empty()) return f.t.refused;
    if (!f.t.link || !f.t.exists || !ours) return {};
    if (!f.t.readable) return "it is a link to \"" + f.t.file + "\", which cannot be read";
    if (f.t.bytes.empty()) return {};
    if (f.t.bytes.size() > kOursLimit || !ours(f.t.bytes))
        return "it is a link to \"" + f.t.file + "\", which holds something else";
    return {};
}

}  // namespace

SaveTarget ExamineSaveTarget(const std::string& path) {
    Found f;
    Find(path, f);
    return std::move(f.t);
}

void WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes,
                         const IsOurs& ours) {
    IgnoreFileSizeSignal();
    Found f;
    Find(path, f);
    if (!f.failed.empty()) SaveFailed(path, f.failed);
    if (const std::string no = Refusal(f, ours); !no.empty())
        throw SaveRefused("Cannot save \"" + path + "\": " + no + "; it is left as it is");
    RemoveStaleTemporaries(f.dir, f.name);

    std::string tmp;
    const int fd = MakeTemporary(f.dfd, f.name, tmp);
    if (fd < 0) SaveFailed(path, std::strerror(errno));
    auto drop = [&](int e) {
        ::close(fd);
        ::unlinkat(f.dfd, tmp.c_str(), 0);
        SaveFailed(path, std::strerror(e));
    };
    // Held until the file is closed: a save in progress, not a stale temporary.
    ::flock(fd, LOCK_EX);
    if (f.t.exists) {
        if (int e = KeepOwner(fd, f.st); e != 0) drop(e);
    }
    if (::fchmod(fd, f.t.exists ? (f.st.st_mode & 07777) : 0644) != 0) drop(errno);
    if (int e = WriteAll(fd, bytes); e != 0) drop(e);
    if (::fsync(fd) != 0) drop(errno);
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlinkat(f.dfd, tmp.c_str(), 0);
        SaveFailed(path, std::strerror(e));
    }
    if (::renameat(f.dfd, tmp.c_str(), f.dfd, f.name.c_str()) != 0) {
        const int e = errno;
        ::unlinkat(f.dfd, tmp.c_str(), 0);
        SaveFailed(path, std::strerror(e));
    }
    ::fsync(f.dfd);  // the rename itself made durable
    SaveToStorage();
}

std::string WhyCannotSave(const std::string& path, const IsOurs& ours) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return std::strerror(errno);
        // A new file: its folder, or the nearest existing one above it, must let us in.
        std::string dir = FolderOf(path);
        while (::stat(dir.c_str(), &st) != 0) {
            if (errno != ENOENT) return "\"" + dir + "\": " + std::strerror(errno);
            const std::string up = FolderOf(dir);
            if (up == dir) return std::strerror(ENOENT);
            dir = up;
        }
        if (!S_ISDIR(st.st_mode)) return "\"" + dir + "\" is not a folder";
        if (!MayAccess(dir, W_OK | X_OK)) return "\"" + dir + "\": " + std::strerror(errno);
        if (dir != FolderOf(path)) return {};  // made by the save, ours
    }
    Found f;
    Find(path, f);
    if (!f.failed.empty()) return f.failed;
    if (const std::string no = Refusal(f, ours); !no.empty()) return no;
    if (f.t.exists && !MayAccess(f.t.file, W_OK)) return std::strerror(errno);
    struct stat dir;
    if (::fstat(f.dfd, &dir) != 0) return std::strerror(errno);
    if (!MayAccess(f.dir, W_OK | X_OK)) return "its folder is read-only";
    // In a sticky folder (/tmp, a shared data folder with mode 1777) only the owner of a file,
    // or of the folder, may rename over it.
    const uid_t me = ::geteuid();
    if ((dir.st_mode & S_ISVTX) && f.t.exists && me != 0 && f.st.st_uid != me && dir.st_uid != me)
        return "its folder is sticky and the file belongs to another user: " +
               std::string(std::strerror(EPERM));
    // The real thing: a temporary file made and renamed there.
    std::string tmp;
    const int fd = MakeTemporary(f.dfd, f.name, tmp);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    std::string moved;
    const int probe = MakeTemporary(f.dfd, f.name, moved);
    if (probe >= 0) ::close(probe);
    std::string why;
    if (probe < 0 || ::renameat(f.dfd, tmp.c_str(), f.dfd, moved.c_str()) != 0)
        why = std::strerror(errno);
    ::unlinkat(f.dfd, tmp.c_str(), 0);
    if (probe >= 0) ::unlinkat(f.dfd, moved.c_str(), 0);
    return why;
}

std::string KeepAside(const std::string& path, const std::string& aside) {
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? aside : aside + "-" + std::to_string(n);
        // A hard link never replaces a file already there; where the file system has none,
        // the rename goes to a name just seen free.
        if (::link(path.c_str(), name.c_str()) == 0) {
            if (::unlink(path.c_str()) != 0) {
                const int e = errno;
                ::unlink(name.c_str());
                throw Error("Cannot keep \"" + path + "\" aside: " + std::strerror(e));
            }
            return name;
        }
        if (errno == EEXIST) continue;
        if (errno != EPERM && errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP &&
            errno != EMLINK)
            throw Error("Cannot keep \"" + path + "\" aside: " + std::strerror(errno));
        struct stat st;
        if (::lstat(name.c_str(), &st) == 0) continue;
        if (::rename(path.c_str(), name.c_str()) == 0) return name;
        throw Error("Cannot keep \"" + path + "\" aside: " + std::strerror(errno));
    }
    throw Error("Cannot keep \"" + path + "\" aside: " + std::strerror(EEXIST));
}

SaveLock::SaveLock(const std::string& path, int waitMs) {
    // Beside the name saved to, never beside what a link leads to: a lock file in a folder of
    // someone else's would be a file made where this program has no business.
    lockFile_ = Join(FolderOf(path), "." + NameOf(path) + ".lock");
    const std::time_t start = std::time(nullptr);
    for (int waited = 0;;) {
        const int fd =
            ::open(lockFile_.c_str(),
                   O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
        struct stat st;
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            if (fd >= 0) ::close(fd);
            return;  // no lock here: the save goes on without
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before us may have removed the file after we opened it: then the lock
            // is on a file nobody else will find, and we take the new one.
            struct stat named;
            if (::lstat(lockFile_.c_str(), &named) == 0 && named.st_dev == st.st_dev &&
                named.st_ino == st.st_ino) {
                fd_ = fd;
                return;
            }
            ::close(fd);
            continue;
        }
        ::close(fd);
        if (errno != EWOULDBLOCK || waited >= waitMs || std::time(nullptr) - start > waitMs / 1000)
            return;
        ::usleep(10 * 1000);
        waited += 10;
    }
}

SaveLock::~SaveLock() {
    if (fd_ < 0) return;
    // Removed while still held, so that whoever opened it meanwhile sees it went (above).
    ::unlink(lockFile_.c_str());
    ::close(fd_);
}

}  // namespace tk
