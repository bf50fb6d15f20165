/*
 * Reads a compiled gettext catalogue into a lookup table and serves translations out of it. Load
 * reads the bytes and hands them to Parse, which checks the tables, stores the usable entries and
 * has PluralParser compile the header's plural rule into nodes. Text and Plural then look up
 * originals, and Plural runs Eval over those nodes to choose a form. A file with a damaged
 * structure is refused whole, while an entry with an unsuitable translation is just left out.
 * FormatText is separate from the catalogue: it fills arguments into a finished text.
 */
#include "toolkit/Catalogue.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

namespace tk {

namespace {

// A catalogue of a program's texts runs to kB, at most hundreds; 4 MiB is far bigger than any.
constexpr std::size_t kMaxFileBytes = 4u << 20;
// The file's first word. Read in the other byte order it appears reversed, which tells Parse to
// swap the words it reads.
constexpr std::uint32_t kMagic = 0x950412de;
// Plural rules nest a few levels; this keeps a hostile one from exhausting the stack.
constexpr int kMaxRuleDepth = 40;
// Limits both the count a rule may declare and the forms an entry may hold.
constexpr std::size_t kMaxPluralForms = 6;

// Decodes each character by hand: the lead byte gives the length, and each following byte adds six
// bits. For D0 A0 the length is 2, the lead byte leaves 0x10, and 0x10 << 6 | 0x20 gives 0x420. A
// stray continuation byte or a sequence cut off by the end of the text is refused.
bool ValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80         ? 1
                          : (c >> 5) == 6  ? 2
                          : (c >> 4) == 14 ? 3
                          : (c >> 3) == 30 ? 4
                                           : 0;
        if (len == 0 || i + len > s.size()) return false;
        std::uint32_t cp = len == 1   ? c
                           : len == 2 ? (c & 0x1f)
                           : len == 3 ? (c & 0x0f)
                                      : (c & 0x07);
        for (std::size_t k = 1; k < len; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d >> 6) != 2) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        const bool overlong =
            (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        // The range checks come after decoding because the bit patterns alone allow these values.
        // C0 80, for instance, decodes to 0 in two bytes and is refused as overlong.
        if (overlong || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += len;
    }
    return true;
}

// The conversions of a format text, in order ("ds" for "%d of %s"); "%%" is none, and so is a
// '%' before anything but a letter ("10 %").
std::string Conversions(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != '%') continue;
        // Steps past the character after '%' whatever it is, so "%%d" yields nothing: the second
        // '%' is used up and 'd' is plain text.
        const char c = s[++i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) out += c;
    }
    return out;
}

}  // namespace

// Parses "nplurals=N; plural=EXPR;" into the catalogue's rule (C's operators and precedence,
// as gettext's headers write them).
struct PluralParser {
    Catalogue& cat;
    std::string_view s;
    std::size_t pos = 0;
    int depth = 0;
    // Once false it stays false, and the parsing methods give up and return -1. An index they
    // return may be used only while this is true.
    bool ok = true;

    void Space() {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\n')) ++pos;
    }
    // Skips blanks, then takes the token if it comes next. On a refusal only the blanks are
    // consumed, so callers can try one token after another at the same place.
    bool Eat(std::string_view tok) {
        Space();
        if (s.substr(pos, tok.size()) != tok) return false;
        // "<" must not take the first half of "<=", nor "!" of "!=", nor "|" of "||".
        if (tok.size() == 1 && pos + 1 < s.size() && s[pos + 1] == '=' &&
            (tok == "<" || tok == ">" || tok == "!" || tok == "="))
            return false;
        pos += tok.size();
        return true;
    }
    // Appends a node and returns its index. Operands are added before the node that uses them, so
    // they have smaller indices. Indices stay good when the vector grows, where pointers would
    // not.
    int Add(char op, int a = -1, int b = -1, int c = -1, std::uint64_t v = 0) {
        cat.rule_.push_back(Catalogue::Node{op, v, a, b, c});
        return static_cast<int>(cat.rule_.size() - 1);
    }
    int Fail() {
        ok = false;
        return -1;
    }

    int Primary() {
        Space();
        if (pos >= s.size()) return Fail();
        if (s[pos] == 'n') {
            ++pos;
            return Add('n');
        }
        if (s[pos] >= '0' && s[pos] <= '9') {
            std::uint64_t v = 0;
            while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                // Checked before multiplying, so the largest number accepted is 1000000009 and the
                // arithmetic cannot overflow.
                if (v > 100000000) return Fail();
                v = v * 10 + static_cast<std::uint64_t>(s[pos++] - '0');
            }
            return Add('#', -1, -1, -1, v);
        }
        if (Eat("(")) {
            // Parentheses start again at the lowest precedence. Going through Ternary also counts
            // each nested pair against the depth limit.
            const int e = Ternary();
            if (!ok || !Eat(")")) return Fail();
            return e;
        }
        return Fail();
    }
    int Unary() {
        if (Eat("!")) {
            if (++depth > kMaxRuleDepth) return Fail();
            const int a = Unary();
            --depth;
            return ok ? Add('!', a) : -1;
        }
        return Primary();
    }
    // One level of left-associative binary operators: {token, op}.
    template <typename Next>
    int Binary(std::initializer_list<std::pair<std::string_view, char>> ops, Next next) {
        int a = next();
        while (ok) {
            char op = 0;
            for (const auto& [tok, o] : ops)
                if (Eat(tok)) {
                    op = o;
                    break;
                }
            if (!op) break;
            const int b = next();
            if (!ok) return -1;
            a = Add(op, a, b);
        }
        return ok ? a : -1;
    }
    int Mul() {
        return Binary({{"*", '*'}, {"/", '/'}, {"%", '%'}}, [&] { return Unary(); });
    }
    int Sum() {
        return Binary({{"+", '+'}, {"-", '-'}}, [&] { return Mul(); });
    }
    int Rel() {
        return Binary({{"<=", 'l'}, {">=", 'g'}, {"<", '<'}, {">", '>'}}, [&] { return Sum(); });
    }
    int Eq() {
        return Binary({{"==", '='}, {"!=", 'x'}}, [&] { return Rel(); });
    }
    int And() {
        return Binary({{"&&", '&'}}, [&] { return Eq(); });
    }
    int Or() {
        return Binary({{"||", '|'}}, [&] { return And(); });
    }
    // Both branches recurse into Ternary, so a chain groups to the right: "n==1 ? 0 : n==2 ? 1 :
    // 2" reads its second condition as the "no" branch of the first.
    int Ternary() {
        if (++depth > kMaxRuleDepth) return Fail();
        const int cond = Or();
        int result = cond;
        if (ok && Eat("?")) {
            const int yes = Ternary();
            if (!ok || !Eat(":")) return Fail();
            const int no = Ternary();
            result = ok ? Add('?', cond, yes, no) : -1;
        }
        --depth;
        return ok ? result : -1;
    }

    // The header's "Plural-Forms:" value.
    bool Rule() {
        if (!Eat("nplurals") || !Eat("=")) return false;
        Space();
        std::size_t forms = 0;
        // Stops as soon as the value passes the limit, so a long run of digits cannot overflow:
        // "12" reaches 12 and is refused on the next line.
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && forms <= kMaxPluralForms)
            forms = forms * 10 + static_cast<std::size_t>(s[pos++] - '0');
        if (forms < 1 || forms > kMaxPluralForms) return false;
        if (!Eat(";") || !Eat("plural") || !Eat("=")) return false;
        const int root = Ternary();
        if (!ok) return false;
        Eat(";");
        Space();
        // Text left over after the optional final ";" means the expression was not fully
        // understood, so the rule is refused.
        if (pos != s.size()) return false;
        // Set only after the whole rule has been read. A failed parse may leave nodes behind in
        // rule_, and Parse then drops the catalogue.
        cat.pluralForms_ = forms;
        cat.ruleRoot_ = root;
        return true;
    }
};

// Walks the compiled rule for a count. "n != 1" is stored as n at 0, the number 1 at 1 and 'x' at
// 2, the root; for n = 5 it compares 5 with 1 and returns 1, the second form.
std::uint64_t Catalogue::Eval(int i, std::uint64_t n) const {
    const Node& x = rule_[static_cast<std::size_t>(i)];
    switch (x.op) {
        case 'n':
            return n;
        case '#':
            return x.value;
        case '!':
            return !Eval(x.a, n);
        case '?':
            return Eval(x.a, n) ? Eval(x.b, n) : Eval(x.c, n);
        case '|':
            return Eval(x.a, n) || Eval(x.b, n);
        case '&':
            return Eval(x.a, n) && Eval(x.b, n);
        default:
            break;
    }
    // The remaining operators need both operands; those above return early so that a branch not
    // chosen is not evaluated.
    const std::uint64_t a = Eval(x.a, n), b = Eval(x.b, n);
    switch (x.op) {
        case '=':
            return a == b;
        case 'x':
            return a != b;
        case '<':
            return a < b;
        case '>':
            return a > b;
        case 'l':
            return a <= b;
        case 'g':
            return a >= b;
        case '+':
            return a + b;
        case '-':
            // Unsigned, so 0 - 1 wraps to a huge value. If that comes out as the form, Plural's
            // range check turns it into form 0.
            return a - b;
        case '*':
            return a * b;
        case '/':
            return b ? a / b : 0;  // a broken rule picks a form, it does not trap
        case '%':
            return b ? a % b : 0;
        default:
            return 0;
    }
}

Catalogue Catalogue::Load(const std::string& path, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (why) *why = "cannot be read";
        return {};
    }
    std::string bytes;
    char buf[65536];
    // The last, short block makes read() fail although it delivered bytes; gcount() keeps that
    // block from being lost.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        bytes.append(buf, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > kMaxFileBytes) {
            if (why) *why = "is too large for a catalogue";
            return {};
        }
    }
    // The loop ends on a read error as it does at the end of the file, so the two are told apart
    // here.
    if (in.bad()) {
        if (why) *why = "cannot be read";
        return {};
    }
    return Parse(bytes, why);
}

// `fail` returns a fresh empty catalogue, so entries gathered before the damage was found are not
// handed out.
Catalogue Catalogue::Parse(std::string_view bytes, std::string* why) {
    auto fail = [&](const char* what) {
        if (why) *why = what;
        return Catalogue{};
    };
    if (bytes.size() < 28) return fail("is too short for a catalogue");
    auto word = [&](std::size_t at, bool swap) -> std::uint32_t {
        // Copied with memcpy because a table's offset comes from the file and need not be aligned.
        std::uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return swap ? __builtin_bswap32(v) : v;
    };
    const std::uint32_t magic = word(0, false);
    const bool swap = magic != kMagic;
    if (swap && __builtin_bswap32(magic) != kMagic) return fail("is not a message catalogue");
    // Only the upper half of the revision word is checked; a difference in the lower half is
    // accepted.
    if ((word(4, swap) >> 16) != 0) return fail("is a catalogue of an unknown revision");
    // Held in 64 bits so that the sums of 32-bit offsets and sizes below cannot wrap round and
    // pass the bounds checks.
    const std::uint64_t count = word(8, swap), originals = word(12, swap),
                        translations = word(16, swap);
    if (originals + count * 8 > bytes.size() || translations + count * 8 > bytes.size())
        return fail("is damaged (its tables lie beyond its end)");
    // The string at table entry i: its bytes, which must be inside the file and end in '\0'.
    auto string = [&](std::uint64_t table, std::uint64_t i) -> std::optional<std::string_view> {
        const std::uint64_t len = word(static_cast<std::size_t>(table + i * 8), swap);
        const std::uint64_t off = word(static_cast<std::size_t>(table + i * 8 + 4), swap);
        // The terminator sits at off + len, so that position must be inside the file too: in 100
        // bytes, offset 90 allows a length of 9 but not 10.
        if (off + len >= bytes.size() || bytes[static_cast<std::size_t>(off + len)] != '\0')
            return std::nullopt;
        return bytes.substr(static_cast<std::size_t>(off), static_cast<std::size_t>(len));
    };

    Catalogue cat;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::optional<std::string_view> id = string(originals, i);
        const std::optional<std::string_view> tr = string(translations, i);
        if (!id || !tr) return fail("is damaged (a text lies beyond its end)");
        if (id->empty()) {
            // The header: only its plural rule matters here.
            const std::size_t at = tr->find("Plural-Forms:");
            if (at == std::string_view::npos) continue;
            std::string_view rule = tr->substr(at + 13);
            rule = rule.substr(0, rule.find('\n'));
            // Node indices count from the start of rule_, and a second header replaces the first
            // one's rule.
            cat.rule_.clear();
            PluralParser p{cat, rule};
            if (!p.Rule()) return fail("is damaged (its plural rule cannot be read)");
            continue;
        }
        // Forms are separated by '\0'; an original with a plural holds two texts so.
        std::vector<std::string> forms;
        for (std::size_t from = 0;;) {
            const std::size_t nul = tr->find('\0', from);
            forms.emplace_back(tr->substr(from, nul == std::string_view::npos ? nul : nul - from));
            if (nul == std::string_view::npos) break;
            from = nul + 1;
        }
        const std::string_view plural =
            id->substr(id->find('\0') == std::string_view::npos ? id->size() : id->find('\0') + 1);
        // With a plural, every form is measured against the plural text. For "one file" and "%d
        // files", each translated form must therefore contain one %d.
        const std::string want = Conversions(plural.empty() ? *id : plural);
        bool usable = forms.size() <= kMaxPluralForms;
        for (const std::string& f : forms)
            usable = usable && !f.empty() && ValidUtf8(f) && Conversions(f) == want;
        // The key is the whole original, including the '\0' and the plural. If an original occurs
        // twice, the first usable entry stays.
        if (usable) cat.entries_.emplace(std::string(*id), std::move(forms));
    }
    return cat;
}

std::string Catalogue::Text(std::string_view msgid) const {
    const auto it = entries_.find(std::string(msgid));
    if (it == entries_.end()) return std::string(msgid);
    // Parse stores at least one form for each entry, so front() is valid.
    return it->second.front();
}

std::string Catalogue::Plural(std::string_view singular, std::string_view plural,
                              std::int64_t n) const {
    // gettext's count is unsigned; a negative one counts by its size, as English does here.
    const std::uint64_t count =
        n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    // Builds the key as Parse stored it, singular '\0' plural; both texts must match the
    // catalogue's original exactly.
    std::string key(singular);
    key += '\0';
    key += plural;
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(count == 1 ? singular : plural);
    std::uint64_t form = ruleRoot_ < 0 ? (count == 1 ? 0 : 1) : Eval(ruleRoot_, count);
    // The rule and the entry may disagree: with three forms declared and two stored, form 2 falls
    // back to form 0.
    if (form >= pluralForms_ || form >= it->second.size()) form = 0;
    return it->second[static_cast<std::size_t>(form)];
}

// Goes through the format once, and inserted arguments are not scanned again, so a '%' inside one
// is plain text. When the arguments run out, a further %d or %s stays as written; surplus
// arguments are ignored.
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const char k = format[i + 1];
        if (k == '%') {
            out += '%';
            ++i;
        } else if ((k == 'd' || k == 's') && next != args.end()) {
            out += *next++;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace tk
