#include "toolkit/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "toolkit/Error.h"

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

std::string UserName() {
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
        if (rc != 0 || !res || !res->pw_name || !*res->pw_name) return "Unknown";
        return res->pw_name;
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

void WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes) {
    auto slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string tmpl = dir + "/." + name + ".XXXXXX";
    std::vector<char> tmp(tmpl.begin(), tmpl.end());
    tmp.push_back('\0');
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        int e = errno;
        // A folder we may not write in, holding a file we may: overwrite the file in place,
        // but only when it is at least as long as the new content, so that no new disk
        // space is needed and a full disk cannot cut the write short.
        struct stat st;
        if (e == EACCES && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            static_cast<std::size_t>(st.st_size) >= bytes.size()) {
            int out = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            if (out >= 0) {
                std::size_t done = 0;
                bool ok = true;
                while (ok && done < bytes.size()) {
                    ssize_t n = ::pwrite(out, bytes.data() + done, bytes.size() - done,
                                         static_cast<off_t>(done));
                    if (n < 0 && errno == EINTR) continue;
                    ok = n > 0;
                    if (ok) done += static_cast<std::size_t>(n);
                }
                ok = ok && ::ftruncate(out, static_cast<off_t>(bytes.size())) == 0 &&
                     ::fsync(out) == 0;
                int e2 = errno;
                ok = (::close(out) == 0) && ok;
                if (ok) return;
                throw Error("Cannot save \"" + path + "\": " + std::strerror(e2));
            }
        }
        throw Error("Cannot save \"" + path + "\": " + std::strerror(e));
    }
    auto fail = [&](int e) {
        ::close(fd);
        ::unlink(tmp.data());
        throw Error("Cannot save \"" + path + "\": " + std::strerror(e));
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    ::fchmod(fd, 0644);
    if (::fsync(fd) != 0) fail(errno);
    if (::close(fd) != 0) {
        int e = errno;
        ::unlink(tmp.data());
        throw Error("Cannot save \"" + path + "\": " + std::strerror(e));
    }
    if (::rename(tmp.data(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp.data());
        throw Error("Cannot save \"" + path + "\": " + std::strerror(e));
    }
    // Make the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

}  // namespace tk
