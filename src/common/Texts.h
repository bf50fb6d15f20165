#pragma once
#include <cstdint>
#include <string>

#include "common/Kinds.h"
#include "common/Language.h"
#include "toolkit/Catalogue.h"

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
    Texts(::Language language, tk::Catalogue catalogue)
        : language_(language), catalogue_(std::move(catalogue)) {}

    ::Language Language() const { return language_; }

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

    // A key as the player reads it: its SDL name, but Esc for Escape.
    static std::string KeyCaption(const std::string& sdlName) {
        return sdlName == "Escape" ? "Esc" : sdlName;
    }
    // Under the pause menu: how to choose, and the keys that go on at once ("" for none).
    std::string PauseMenuHint(const std::string& keys) const {
        if (keys.empty()) return T(N_("↑ ↓ to choose, Enter to select"));
        return F(T(N_("↑ ↓ to choose, Enter to select, %s to continue")), {keys});
    }

    // The pause menu, top to bottom.
    std::string Continue() const { return T(N_("Continue")); }
    std::string Options() const { return T(N_("Options")); }
    std::string HowToPlay() const { return T(N_("How to play")); }
    std::string LeaveRound() const { return T(N_("Leave the round")); }
    std::string Quit() const { return T(N_("Quit the game")); }

    // Asked once more before something that cannot be undone.
    std::string LeaveRoundQuestion() const { return T(N_("Leave the round?")); }
    std::string LeaveRoundNote() const {
        return T(N_("The result will not go into the high-score table."));
    }
    std::string ResetQuestion() const { return T(N_("Reset the high scores?")); }
    std::string ResetNote() const {
        return T(N_("The old table stays in the file Records.dat.bak."));
    }
    std::string Yes() const { return T(N_("Yes")); }
    std::string No() const { return T(N_("No")); }
    std::string Back() const { return T(N_("Back")); }
    std::string BackHint() const { return T(N_("↑ ↓ to choose, Enter to select, Esc to go back")); }

    // The options screen: a row's name, then its value.
    std::string OptVolume() const { return T(N_("Volume")); }
    std::string OptSound() const { return T(N_("Sound")); }
    std::string OptFullscreen() const { return T(N_("Fullscreen")); }
    std::string OptScaling() const { return T(N_("Scaling")); }
    std::string ScalingFill() const { return T(N_("fill")); }
    std::string ScalingWhole() const { return T(N_("whole pixels")); }
    std::string OptWindowScale() const { return T(N_("Window scale")); }
    std::string AutoScale() const { return T(N_("fit the screen")); }
    std::string OptPauseOnFocusLoss() const { return T(N_("Pause when the window is inactive")); }
    std::string OptDeadZone() const { return T(N_("Stick dead zone")); }
    std::string OptLanguage() const { return T(N_("Language")); }
    std::string LanguageAuto() const { return T(N_("as the desktop")); }
    std::string OptPlayerName() const { return T(N_("Name in the high scores")); }
    std::string OptDefaultKeys() const { return T(N_("Default keys")); }
    std::string OptResetRecords() const { return T(N_("Reset the high scores")); }
    std::string On() const { return T(N_("on")); }
    std::string Off() const { return T(N_("off")); }
    std::string NoKey() const { return T(N_("none")); }
    std::string PressAKey() const { return T(N_("press a key (Esc to cancel)")); }
    std::string OptionsHint() const {
        return T(N_("↑ ↓ to choose, ← → or Enter to change, Esc to go back"));
    }
    // The board a name is picked on: its wide keys (the case key names the letters it brings),
    // what an empty name means, and how to use it.
    std::string KeySpace() const { return T(N_("Space")); }
    std::string KeySmallLetters() const { return T(N_("abc")); }
    std::string KeyCapitals() const { return T(N_("ABC")); }
    std::string KeyDelete() const { return T(N_("Delete")); }
    std::string KeyDone() const { return T(N_("Done")); }
    std::string KeyCancel() const { return T(N_("Cancel")); }
    std::string NameLeftEmpty(const std::string& login) const {
        return F(T(N_("Left empty, the name is %s")), {login});
    }
    std::string NamePickerPadHint() const {
        return T(N_("Gamepad: the D-pad chooses, A presses a key, Start is done"));
    }
    std::string NamePickerHint() const {
        return T(N_("↑ ↓ ← → and Enter, or type the name; Backspace deletes, Esc cancels"));
    }
    static std::string Row(const std::string& name, const std::string& value) {
        return name + ":  " + value;
    }
    static std::string Percent(int percent) { return std::to_string(percent) + " %"; }
    static std::string Scale(int scale) { return std::to_string(scale) + "×"; }
    // The actions keys are bound to, by their names in the settings file.
    std::string ActionName(const std::string& action) const {
        if (action == "walk_left") return T(N_("Walk left"));
        if (action == "walk_right") return T(N_("Walk right"));
        if (action == "jump") return T(N_("Jump"));
        if (action == "pause") return T(N_("Pause"));
        if (action == "mute") return T(N_("Sound on and off"));
        if (action == "volume_down") return T(N_("Quieter"));
        if (action == "volume_up") return T(N_("Louder"));
        return action;
    }
    // A key moved from one action to another.
    std::string KeyMoved(const std::string& key, const std::string& from,
                         const std::string& to) const {
        return F(T(N_("%s: was «%s», now «%s»")), {key, from, to});
    }
    std::string KeysRestored() const { return T(N_("The keys are the defaults again")); }
    std::string KeyReserved() const { return T(N_("This key closes the message boxes")); }
    std::string RecordsReset() const { return T(N_("The high scores were reset")); }

    // How to play: the keys in force and what the round is about.
    std::string HelpWalk(const std::string& left, const std::string& right) const {
        return F(T(N_("Walk: %s and %s")), {left, right});
    }
    std::string HelpJump(const std::string& keys) const {
        return F(T(N_("Jump: %s (hold it longer to jump higher)")), {keys});
    }
    std::string HelpPauseAndSound(const std::string& pause, const std::string& mute,
                                  const std::string& down, const std::string& up) const {
        return F(T(N_("Pause: %s    Sound: %s    Quieter, louder: %s, %s")),
                 {pause, mute, down, up});
    }
    std::string HelpPad() const {
        return T(N_("Gamepad: the stick or D-pad walks, A jumps, Start pauses"));
    }
    std::string HelpMouth() const {
        return T(N_("Only the orc's mouth catches: not its head, not its hands."));
    }
    std::string HelpCombo() const {
        return T(N_("Food of one kind in a row is a combo: more points a bite."));
    }
    std::string HelpWeight() const {
        return T(N_("Meat: the orc grows fat, slow, jumps lower. Fruit slims it."));
    }
    std::string HelpBootAndStone() const {
        return T(N_("The boot and the stone cost 10 seconds."));
    }
    std::string HelpSlowTime() const {
        return T(N_("Slow time: the food falls slower, the clock stops."));
    }
    std::string HelpPlusTen() const { return T(N_("Clock: +10 seconds for the round.")); }
    std::string HelpPointsToTime() const {
        return T(N_("Points become time: the food gives seconds."));
    }
    std::string HelpDoubleSpeed() const { return T(N_("Speed up: the orc walks twice as fast.")); }
    std::string HelpMagnet() const { return T(N_("Magnet: the food flies to the orc.")); }
    std::string HelpSponge() const { return T(N_("Sponge: fallen food bounces back up.")); }
    std::string HelpBuffs() const { return T(N_("A bonus lasts about 10 seconds.")); }

    // The start-up error box: what went wrong follows, as the part that failed said it.
    std::string CannotStart(const std::string& what) const {
        return F(T(N_("The game cannot start: %s")), {what});
    }

    // A menu button's picture: "GUI\<stem>1.png", or "...2.png" while hot; the English ones in
    // "GUI\en\". The Russian ones are the game's first pictures and keep their names.
    std::string ButtonPicture(MenuButton button, bool hot) const {
        return std::string(language_ == ::Language::Russian ? "GUI\\" : "GUI\\en\\") +
               StemOf(button) + (hot ? "2" : "1") + ".png";
    }

    // The text of `msgid` in the language in force, and of a text with plural forms for `n`.
    std::string T(const char* msgid) const { return catalogue_.Text(msgid); }
    std::string P(const char* singular, const char* plural, std::int64_t n) const {
        return catalogue_.Plural(singular, plural, n);
    }

  private:
    static const char* StemOf(MenuButton button) {
        switch (button) {
            case MenuButton::NewGame:
                return "NewGame";
            case MenuButton::Exit:
                return "Exit";
            case MenuButton::Records:
                return "Records";
            case MenuButton::Options:
                return "Options";
            case MenuButton::Help:
                return "Help";
        }
        return "";
    }
    static std::string Num(std::int64_t n) { return std::to_string(n); }
    static std::string F(const std::string& format, std::initializer_list<std::string_view> args) {
        return tk::FormatText(format, args);
    }

    ::Language language_ = ::Language::English;
    tk::Catalogue catalogue_;
};

namespace texts {
// The name a result is entered under when the player's own cannot be used: the same in every
// language, since it is written into Records.dat.
inline constexpr const char* kUnknownPlayer = "Unknown";
}  // namespace texts
