#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tk {

// One gettext message catalogue (a compiled .mo file), read by ourselves rather than through
// setlocale() and gettext(): a language then works whether or not the machine has its locale
// generated, and the choice is the application's own state, not the process's.
//
// An empty catalogue translates nothing: every text stays as the code writes it.
class Catalogue {
  public:
    Catalogue() = default;

    // Reads a .mo file. A missing, unreadable or damaged file gives an empty catalogue and the
    // reason in `why` (left alone on success). An entry whose translation is not valid UTF-8,
    // or does not hold the same %d and %s as its original, is left out: that text stays as written.
    static Catalogue Load(const std::string& path, std::string* why);
    // The same from the file's bytes.
    static Catalogue Parse(std::string_view bytes, std::string* why);

    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }

    // The translation of `msgid`, or `msgid` itself.
    std::string Text(std::string_view msgid) const;
    // The form for `n` of a text with plural forms; without a translation, English's rule
    // (`singular` for 1, else `plural`).
    std::string Plural(std::string_view singular, std::string_view plural, std::int64_t n) const;

  private:
    // Originals (with plurals: singular '\0' plural) to their forms.
    std::unordered_map<std::string, std::vector<std::string>> entries_;
    // The header's plural rule, compiled; empty: English's.
    struct Node {
        char op;  // 'n', '#' (number), '?', '!', or a binary operator ('|' for ||, '&' for &&,
                  // '=' for ==, 'x' for !=, '<', '>', 'l' for <=, 'g' for >=, + - * / %)
        std::uint64_t value = 0;
        int a = -1, b = -1, c = -1;  // operands, as indices into rule_
    };
    std::vector<Node> rule_;
    int ruleRoot_ = -1;
    std::size_t pluralForms_ = 2;

    std::uint64_t Eval(int node, std::uint64_t n) const;
    friend struct PluralParser;
};

// Puts the arguments into a text, in order, for each %d or %s ("%%" is a '%'). Anything else
// after a '%' is kept as it stands, so no text, translated or not, can make it read memory it
// does not have.
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace tk
