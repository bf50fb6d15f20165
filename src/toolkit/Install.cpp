#include "toolkit/Install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "toolkit/Error.h"
#include "toolkit/Files.h"

// The installed catalogues' folder relative to the installed data folder; the build says where
// it put them.
#ifndef TK_LOCALE_FROM_DATA
#define TK_LOCALE_FROM_DATA "../../locale/"
#endif

namespace tk {

namespace {

// The file that makes a copy an installed one (see Install.h).
constexpr const char* kMarker = "data-folder";
constexpr std::size_t kMarkerLimit = 4096;  // a path and a comment or two

std::string Reason(int e) {
    return std::strerror(e);
}

// The canonical name of an existing path; empty (errno set) where there is none.
std::string RealPath(const std::string& path) {
    char* r = ::realpath(path.c_str(), nullptr);
    if (!r) return {};
    std::string s(r);
    std::free(r);
    return s;
}

// The whole marker, or tk::Error naming it and the reason.
std::string ReadMarker(const std::string& marker) {
    std::string why;
    const int fd = OpenForReading(marker, why);  // a FIFO there must not hang the start
    if (fd < 0) throw Error("Cannot read \"" + marker + "\": " + why);
    std::string text;
    char buf[512];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            throw Error("Cannot read \"" + marker + "\": " + Reason(e));
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        if (text.size() > kMarkerLimit) {
            ::close(fd);
            throw Error("Cannot read \"" + marker + "\": " + Reason(EFBIG));
        }
    }
    ::close(fd);
    return text;
}

// The first line that is neither empty nor a '#' comment, without the blanks around it.
std::string FirstEntry(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        const auto last = line.find_last_not_of(" \t\r");
        return line.substr(first, last - first + 1);
    }
    return {};
}

}  // namespace

GameFolders FindGameFolders() {
    // The executable's real folder: the command on PATH is a symbolic link to it.
    std::string folder;
    const std::string exe = RealPath("/proc/self/exe");
    if (exe.empty()) {
        folder = ExecutableFolder();
    } else {
        folder = exe.substr(0, exe.rfind('/') + 1);
    }

    const std::string marker = folder + kMarker;
    struct stat st;
    if (::lstat(marker.c_str(), &st) != 0 && errno == ENOENT) {
        // Built or unpacked: everything is beside the executable.
        return {folder, false, folder + "locale/"};
    }
    const std::string named = FirstEntry(ReadMarker(marker));
    if (named.empty()) throw Error("\"" + marker + "\" names no data folder");

    const std::string wanted = named[0] == '/' ? named : folder + named;
    const std::string data = RealPath(wanted);
    if (data.empty()) {
        const int e = errno;
        throw Error("The data folder \"" + wanted + "\" named in \"" + marker +
                    "\" cannot be opened: " + Reason(e));
    }
    if (::stat(data.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        throw Error("The data folder \"" + wanted + "\" named in \"" + marker +
                    "\" cannot be opened: " + Reason(ENOTDIR));
    }
    const std::string dataFolder = data == "/" ? data : data + "/";
    return {dataFolder, true, dataFolder + TK_LOCALE_FROM_DATA};
}

}  // namespace tk
