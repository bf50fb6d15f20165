#include "toolkit/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "toolkit/Error.h"

namespace tk {

namespace {

// Length of the UTF-8 sequence that starts with `lead` and is present in [p, end): the lead
// byte and the continuation bytes after it, at most as many as the lead announces.
std::size_t Utf8SequenceLength(const char* p, const char* end) {
    const auto lead = static_cast<unsigned char>(*p);
    std::size_t want = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        want = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        want = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        want = 4;
    std::size_t n = 1;
    while (n < want && p + n < end && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) ++n;
    return n;
}

// Converts with iconv; each input sequence that cannot be converted is replaced by '?' and
// skipped (`skip` says how many bytes it takes).
std::string Convert(const char* to, const char* from, const std::string& in,
                    std::size_t (*skip)(const char*, const char*)) {
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        int e = errno;
        throw Error(std::string("Cannot convert text from ") + from + " to " + to + ": " +
                    std::strerror(e));
    }
    std::string out;
    std::vector<char> buf(in.size() * 4 + 16);
    char* inp = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    const char* inEnd = in.data() + in.size();
    while (inLeft > 0) {
        char* outp = buf.data();
        std::size_t outLeft = buf.size();
        std::size_t rc = ::iconv(cd, &inp, &inLeft, &outp, &outLeft);
        out.append(buf.data(), static_cast<std::size_t>(outp - buf.data()));
        if (rc != static_cast<std::size_t>(-1)) break;
        if (errno == EILSEQ || errno == EINVAL) {
            out += '?';
            std::size_t n = skip(inp, inEnd);
            inp += n;
            inLeft -= n;
        } else if (errno != E2BIG) {
            int e = errno;
            ::iconv_close(cd);
            throw Error(std::string("Cannot convert text from ") + from + " to " + to + ": " +
                        std::strerror(e));
        }
    }
    ::iconv_close(cd);
    return out;
}

std::size_t OneByte(const char*, const char*) {
    return 1;
}

}  // namespace

std::string Utf8ToCp1251(const std::string& utf8) {
    return Convert("CP1251", "UTF-8", utf8, Utf8SequenceLength);
}

std::string Cp1251ToUtf8(const std::string& cp1251) {
    return Convert("UTF-8", "CP1251", cp1251, OneByte);
}

}  // namespace tk
