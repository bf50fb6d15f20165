#pragma once
#include <cstdint>
#include <string>

#include "toolkit/Catalogue.h"
#include "toolkit/Language.h"

// Marks a text for xgettext (po/munchfall.pot); N_ for one text, NP_ for one with plural forms
// (singular, plural). The text itself is English; the catalogue in force translates it.
#define N_(text) text
#define NP_(singular, plural) singular, plural

// Every text the game shows the player, in one place, in the language in force. Each is
// written here in English, marked for the catalogues; a catalogue (po/<code>.po, compiled to
// <locale>/<code>/LC_MESSAGES/munchfall.mo) gives another language. A text with a number takes
// it through %d; a text with plural forms picks its form by that number.
//
// To add a text: add it here with N_ or NP_, run `cmake --build build --target munchfall_pot`,
// and translate the new entries in every po/<code>.po (the test po.catalogues says what is
// missing).
class Texts {
  public:
    Texts() = default;  // English
    Texts(tk::Language language, tk::Catalogue catalogue)
        : language_(language), catalogue_(std::move(catalogue)) {}

    tk::Language Language() const { return language_; }

    static constexpr const char* kWindowCaption = "Munchfall";

    // The score and time plates. Before the first round the labels hold these placeholders
    // (they are hidden until a round starts; the score's is the same in every language).
    static constexpr const char* kScorePlaceholder = "Score";
    std::string TimePlaceholder() const { return T(N_("Time: ")); }
    std::string Score(std::int32_t points) const {
        return F(P(NP_("Score: %d point", "Score: %d points"), points), {Num(points)});
    }
    std::string TimeLeft(std::int32_t seconds) const {
        return F(T(N_("Time: %d s")), {Num(seconds)});
    }

    // Tags over a catch: "+1" for a single catch, "+<gain> COMBO X<n>!" within a combo of n.
    std::string Gain(std::int32_t gain, std::int32_t comboRow) const {
        if (comboRow == 0) return "+" + Num(gain);
        return F(T(N_("+%d COMBO X%d!")), {Num(gain), Num(comboRow + 1)});
    }
    std::string Penalty() const { return T(N_("-10 seconds!")); }
    std::string SlowTime() const { return T(N_("Time slows down!")); }
    std::string PlusTenSeconds() const { return T(N_("+10 seconds!")); }
    std::string PointsToTime() const { return T(N_("Points become time!")); }
    std::string DoubleSpeed() const { return T(N_("Speed up!")); }
    std::string Magnet() const { return T(N_("Magnet!")); }
    std::string Sponge() const { return T(N_("Sponge!")); }

    // The round-end box.
    std::string RoundEndWithPlace(std::int32_t points, std::int32_t place) const {
        return F(P(NP_("Congratulations! You scored %d point and are number %d in the high-score "
                       "table!",
                       "Congratulations! You scored %d points and are number %d in the high-score "
                       "table!"),
                   points),
                 {Num(points), Num(place)});
    }
    std::string RoundEnd(std::int32_t points) const {
        return F(P(NP_("Congratulations! You scored %d point.",
                       "Congratulations! You scored %d points."),
                   points),
                 {Num(points)});
    }

    // The pause over a round, and how to go on.
    std::string Paused() const { return T(N_("Paused")); }
    std::string PauseHint() const { return T(N_("Press P or Esc, or click, to continue")); }

    // The player's volume, shown for a moment after a change: 0..100 in steps of 10.
    std::string Volume(int percent) const { return F(T(N_("Volume %d %%")), {Num(percent)}); }
    std::string SoundOff() const { return T(N_("Sound off")); }

    // The start-up error box: what went wrong follows, as the part that failed said it.
    std::string CannotStart(const std::string& what) const {
        return F(T(N_("The game cannot start: %s")), {what});
    }

    // A menu button's picture: "GUI\<stem>1.png", or "...2.png" while hot; the English ones in
    // "GUI\en\". The Russian ones are the game's first pictures and keep their names.
    std::string ButtonPicture(const char* stem, bool hot) const {
        return std::string(language_ == tk::Language::Russian ? "GUI\\" : "GUI\\en\\") + stem +
               (hot ? "2" : "1") + ".png";
    }

    // The text of `msgid` in the language in force, and of a text with plural forms for `n`.
    std::string T(const char* msgid) const { return catalogue_.Text(msgid); }
    std::string P(const char* singular, const char* plural, std::int64_t n) const {
        return catalogue_.Plural(singular, plural, n);
    }

  private:
    static std::string Num(std::int64_t n) { return std::to_string(n); }
    static std::string F(const std::string& format, std::initializer_list<std::string_view> args) {
        return tk::FormatText(format, args);
    }

    tk::Language language_ = tk::Language::English;
    tk::Catalogue catalogue_;
};

namespace texts {
// The name a result is entered under when the player's own cannot be used: the same in every
// language, since it is written into Records.dat.
inline constexpr const char* kUnknownPlayer = "Unknown";
}  // namespace texts
