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
    return BrowserPlayerName();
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
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) Fail("Cannot open file");
    struct stat st;
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        errno = EISDIR;
        Fail("Cannot open file");
    }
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

// Overwrites an existing file that is at least as long as the new content; empty, or why not.
std::string OverwriteInPlace(const std::string& target, const std::vector<unsigned char>& bytes) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::strerror(errno);
    struct stat st;
    std::string why;
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode) || static_cast<std::uintmax_t>(st.st_size) < bytes.size()) {
        why = "its folder is read-only and the file is too short to be rewritten in place";
    } else if (int e = WriteAll(fd, bytes); e != 0) {
        why = std::strerror(e);
    } else if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0) {
        why = std::strerror(errno);
    }
    if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
    return why;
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

}  // namespace

void WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes) {
    IgnoreFileSizeSignal();
    // The file the bytes replace: the path itself, or the file its link names.
    std::string target = path;
    struct stat old {};
    bool exists = false;
    struct stat link;
    if (::lstat(path.c_str(), &link) == 0) {
        if (S_ISLNK(link.st_mode)) {
            std::string why;
            target = ResolveLink(path, why);
            if (target.empty()) SaveFailed(path, why);
        }
        if (::stat(target.c_str(), &old) != 0) SaveFailed(path, std::strerror(errno));
        if (S_ISDIR(old.st_mode)) SaveFailed(path, std::strerror(EISDIR));
        if (!S_ISREG(old.st_mode)) SaveFailed(path, "not a regular file");
        exists = true;
    } else if (errno != ENOENT) {
        SaveFailed(path, std::strerror(errno));
    }
    const std::string dir = FolderOf(target);
    const std::string name = NameOf(target);
    RemoveStaleTemporaries(dir, name);

    const std::string tmpl = Join(dir, "." + name + ".XXXXXX");
    std::vector<char> tmp(tmpl.begin(), tmpl.end());
    tmp.push_back('\0');
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        // A folder we may not write in, holding a file we may write: overwrite it in place.
        if (e == EACCES && exists && static_cast<std::uintmax_t>(old.st_size) >= bytes.size()) {
            const std::string why = OverwriteInPlace(target, bytes);
            if (why.empty()) {
                SaveToStorage();
                return;
            }
            SaveFailed(path, why);
        }
        SaveFailed(path, std::strerror(e));
    }
    auto drop = [&](int e) {
        ::close(fd);
        ::unlink(tmp.data());
        SaveFailed(path, std::strerror(e));
    };
    // Held until the file is closed: a save in progress, not a stale temporary.
    ::flock(fd, LOCK_EX);
    if (exists) {
        if (int e = KeepOwner(fd, old); e != 0) drop(e);
    }
    if (::fchmod(fd, exists ? (old.st_mode & 07777) : 0644) != 0) drop(errno);
    if (int e = WriteAll(fd, bytes); e != 0) drop(e);
    if (::fsync(fd) != 0) drop(errno);
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(tmp.data());
        SaveFailed(path, std::strerror(e));
    }
    if (::rename(tmp.data(), target.c_str()) != 0) {
        const int e = errno;
        ::unlink(tmp.data());
        SaveFailed(path, std::strerror(e));
    }
    // Make the rename itself durable.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    SaveToStorage();
}

std::string WhyCannotSave(const std::string& path, std::size_t size) {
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
        return {};
    }
    std::string target = path;
    if (S_ISLNK(st.st_mode)) {
        std::string why;
        target = ResolveLink(path, why);
        if (target.empty()) return why;
    }
    if (::stat(target.c_str(), &st) != 0) return std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    if (!MayAccess(target, W_OK)) return std::strerror(errno);
    if (MayAccess(FolderOf(target), W_OK | X_OK)) return {};
    if (static_cast<std::uintmax_t>(st.st_size) >= size) return {};
    return "its folder is read-only and the file is too short to be rewritten in place";
}

}  // namespace tk
