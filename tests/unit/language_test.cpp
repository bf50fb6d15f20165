// The languages: catalogues read by ourselves, the choice from the environment and the
// settings, and the game and the runner speaking each.
#include "toolkit/Language.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TestGame.h"
#include "appinfo/GameInfo.h"
#include "game/Game.h"
#include "game/Pause.h"
#include "game/Startup.h"
#include "sim_run.h"
#include "toolkit/Catalogue.h"
#include "toolkit/Modal.h"
#include "toolkit/Settings.h"

namespace {

const std::string kRussianCatalogue = MUNCHFALL_GAME_DIR "/locale/ru/LC_MESSAGES/munchfall.mo";
// Gives index 0 to numbers ending in 1 except 11, index 1 to those ending in 2 to 4 except 12 to
// 14, and index 2 to the rest. So 21 gives 0, 22 gives 1, and 12 gives 2, because 12 is neither
// below 10 nor at least 20.
const char* kRussianRule =
    "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
    "n%100>=20) ? 1 : 2);";

// The bytes of a .mo file as msgfmt writes it (little-endian, no hash table): the header entry
// with `pluralForms`, then the entries, originals with plurals as "singular\0plural" and
// translations as "form0\0form1...".
std::string MoFile(const std::string& pluralForms,
                   const std::vector<std::pair<std::string, std::string>>& entries) {
    // The header goes in as an ordinary entry whose original is the empty string, which is where
    // the .mo format keeps its metadata. It has to be there for a parser to find the plural rule.
    std::vector<std::pair<std::string, std::string>> all = {
        {"", "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: " + pluralForms + "\n"}};
    all.insert(all.end(), entries.begin(), entries.end());
    const auto n = static_cast<std::uint32_t>(all.size());
    // 28 bytes of header, then two tables of 8 bytes per entry, one for originals and one for
    // translations. With one entry besides the header n is 2, so the tables end at byte 60 and the
    // strings start there.
    std::string out(28 + 16 * n, '\0');
    // Writes four bytes in the byte order of the machine running the test. It looks up out[at]
    // afresh on each call, so it stays valid while the appends below make the string grow and
    // move.
    auto put = [&](std::size_t at, std::uint32_t v) { std::memcpy(&out[at], &v, 4); };
    // Only the fields that are not zero are written. The revision at byte 4 and the hash table's
    // size and offset at bytes 20 and 24 keep the zeros the string was filled with.
    put(0, 0x950412de);
    put(8, n);
    put(12, 28);
    // The translations' table follows the originals' table directly: with n = 2 it starts at 28 +
    // 16 = 44.
    put(16, 28 + 8 * n);
    for (int table = 0; table < 2; ++table) {
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::string& s = table == 0 ? all[i].first : all[i].second;
            // Each table slot is a length and then an offset. The length counts the NULs between
            // plural forms but not the closing one. For n = 2, the translation of entry 1 has its
            // length at byte 52 and its offset at byte 56.
            put(28 + 8 * n * table + 8 * i, static_cast<std::uint32_t>(s.size()));
            // The offset is the size of the file so far, so it must be taken before the string is
            // appended.
            put(28 + 8 * n * table + 8 * i + 4, static_cast<std::uint32_t>(out.size()));
            out += s;
            // The closing NUL is part of the format though no length counts it. It also makes the
            // last byte of the file a NUL, which the damage test below overwrites.
            out += '\0';
        }
    }
    return out;
}

// Joins two forms with a NUL, which a plain literal could not carry, since its conversion to
// std::string stops at the first NUL. Nest the calls for three forms.
std::string Zero(const std::string& a, const std::string& b) {
    return a + std::string(1, '\0') + b;
}

TEST(Catalogue, PicksEachPluralFormByTheRuleOfItsHeader) {
    std::string why;
    const tk::Catalogue c = tk::Catalogue::Parse(
        MoFile(kRussianRule,
               {{Zero("%d point", "%d points"), Zero("%d очко", Zero("%d очка", "%d очков"))},
                {"Magnet!", "Магнит!"}}),
        &why);
    // A singular and its plural count as one entry, and the header is not counted, hence 2 for
    // this file.
    ASSERT_EQ(c.Size(), 2u) << why;
    // The numbers sit at the edges of the rule: 111 ends in 1 but also in 11, so it takes the
    // third form, while 101 takes the first. -2 has to be judged by its magnitude, 2, because a
    // signed remainder of -2 would fail the n%10>=2 test and give the third form.
    const std::map<std::int64_t, const char*> forms = {
        {0, "%d очков"},   {1, "%d очко"},       {2, "%d очка"},   {4, "%d очка"},
        {5, "%d очков"},   {11, "%d очков"},     {12, "%d очков"}, {14, "%d очков"},
        {21, "%d очко"},   {22, "%d очка"},      {25, "%d очков"}, {101, "%d очко"},
        {111, "%d очков"}, {1000001, "%d очко"}, {-2, "%d очка"}};
    for (const auto& [n, want] : forms) EXPECT_EQ(c.Plural("%d point", "%d points", n), want) << n;
    EXPECT_EQ(c.Text("Magnet!"), "Магнит!");
    EXPECT_EQ(c.Text("Sponge!"), "Sponge!");  // not in it: as written
    // Without a translation, English's two forms.
    EXPECT_EQ(c.Plural("%d second", "%d seconds", 1), "%d second");
    // Zero takes the plural in English, so the fallback must test for exactly 1 and not for "at
    // most 1".
    EXPECT_EQ(c.Plural("%d second", "%d seconds", 0), "%d seconds");
    EXPECT_EQ(tk::Catalogue().Plural("%d point", "%d points", 1), "%d point");
}

TEST(Catalogue, ADamagedFileIsEmptyAndSaysWhyAndABadEntryStaysEnglish) {
    // One sound file is the base for the damaged ones, so each copy differs from a good catalogue
    // in a single respect.
    const std::string good = MoFile("nplurals=2; plural=n != 1;", {{"Paused", "Пауза"}});
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string noNul = good;
    noNul.back() = 'x';  // the last string runs off the end
    std::string pastEnd = good;
    pastEnd[28 + 8 + 4] = '\x7f';  // an original far beyond the file
    const std::pair<const char*, std::string> damaged[] = {
        {"empty", ""},
        {"cut short", good.substr(0, 20)},
        {"cut in its strings", good.substr(0, good.size() - 3)},
        {"not a catalogue", badMagic},
        {"a string without its end", noNul},
        {"a string beyond its end", pastEnd},
        {"a plural rule that does not parse", MoFile("nplurals=2; plural=n +;", {})},
        {"no forms", MoFile("nplurals=0; plural=0;", {})},
        {"a rule nested past reason",
         MoFile("nplurals=2; plural=" + std::string(5000, '(') + "n" + std::string(5000, ')') + ";",
                {})},
    };
    // A damaged file must behave as an empty catalogue: lookups hand back the original text
    // instead of failing. The reason string is new for each case, so a message from an earlier
    // case cannot satisfy the check.
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        std::string why;
        const tk::Catalogue c = tk::Catalogue::Parse(bytes, &why);
        EXPECT_TRUE(c.Empty());
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(c.Text("Paused"), "Paused");
    }
    // One bad entry costs only itself: a translation that would take other arguments than its
    // original, or is not UTF-8, or is empty.
    std::string why;
    // Two of the six entries survive. "Volume" turns %d into %s, "Time" loses its %d, "Sound off"
    // holds bytes that are not UTF-8, and "Magnet!" is empty. The combo text and the plural pair
    // keep their arguments and stay.
    const tk::Catalogue c = tk::Catalogue::Parse(
        MoFile("nplurals=2; plural=n/0;",  // a rule that divides by 0 picks the first form
               {{"Volume %d %%", "Громкость %s %%"},
                {"Time: %d s", "Время : сек."},
                {"Sound off", "\xff\xfe"},
                {"Magnet!", ""},
                {"+%d COMBO X%d!", "+%d КОМБО X%d!"},
                {Zero("%d point", "%d points"), Zero("%d очко", "%d очков")}}),
        &why);
    EXPECT_EQ(c.Size(), 2u);
    EXPECT_EQ(c.Text("Volume %d %%"), "Volume %d %%");
    EXPECT_EQ(c.Text("Time: %d s"), "Time: %d s");
    EXPECT_EQ(c.Text("Sound off"), "Sound off");
    EXPECT_EQ(c.Text("Magnet!"), "Magnet!");
    EXPECT_EQ(c.Text("+%d COMBO X%d!"), "+%d КОМБО X%d!");
    // Evaluating n/0 for 7 must neither trap nor drop the entry; it yields index 0, so the
    // singular form comes back even though 7 would not normally take it.
    EXPECT_EQ(c.Plural("%d point", "%d points", 7), "%d очко");

    // The same reason string is used again, so the exact match below needs Load to leave nothing
    // in it from the Parse above.
    EXPECT_TRUE(tk::Catalogue::Load("/nonexistent/munchfall.mo", &why).Empty());
    EXPECT_EQ(why, "cannot be read");
}

// The format is walked once and arguments are pasted in as plain text: the "%d" inside "no %d
// here" is not expanded in its turn. An argument with no place to go is dropped, as in the "%x %n
// %" case.
TEST(Catalogue, FormattingPutsArgumentsInOrderAndNothingElse) {
    const struct {
        const char* format;
        std::initializer_list<std::string_view> args;
        const char* want;
    } cases[] = {
        {"+%d КОМБО X%d!", {"4", "2"}, "+4 КОМБО X2!"},
        {"Громкость %d %%", {"80"}, "Громкость 80 %"},
        {"cannot start: %s", {"no %d here"}, "cannot start: no %d here"},
        {"%d and %d", {"1"}, "1 and %d"},  // too few: the rest stays
        {"%x %n %", {"1"}, "%x %n %"},     // anything else is text
        {"10 % off", {}, "10 % off"},
    };
    for (const auto& c : cases) EXPECT_EQ(tk::FormatText(c.format, c.args), c.want) << c.format;
}

// LC_ALL wins over LC_MESSAGES, which wins over LANG. If the result is unset, C or POSIX, the
// answer is English. Otherwise a non-empty LANGUAGE decides: its first entry that the game speaks
// is taken, blank ones are skipped, and if none fits the answer is English, not LANG's language.
// The language part must match whole, so "rus" is not "ru".
TEST(Language, FollowsTheEnvironmentAsGettextReadsIt) {
    const struct {
        std::map<std::string, std::string> env;
        Language want;
    } cases[] = {
        {{}, Language::English},
        {{{"LANG", "ru_RU.UTF-8"}}, Language::Russian},  // whether or not it is generated
        {{{"LANG", "ru_UA.KOI8-U"}}, Language::Russian},
        {{{"LANG", "ru"}}, Language::Russian},
        {{{"LANG", "en_US.UTF-8"}}, Language::English},
        {{{"LANG", "de_DE.UTF-8"}}, Language::English},
        {{{"LANG", "rus"}}, Language::English},
        {{{"LANG", "C"}}, Language::English},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ru"}}, Language::Russian},
        {{{"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", "en_GB:ru"}}, Language::English},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "de:fr:ru_RU"}}, Language::Russian},
        {{{"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", "de"}}, Language::English},
        {{{"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", ""}}, Language::Russian},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "::ru"}}, Language::Russian},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}, Language::Russian},
        {{{"LC_MESSAGES", "ru_RU.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}}, Language::English},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", "C"}}, Language::English},
        // The C locale asks for the texts as written: LANGUAGE is not looked at then.
        {{{"LC_ALL", "C"}, {"LANGUAGE", "ru"}}, Language::English},
        {{{"LANGUAGE", "ru"}}, Language::English},
        {{{"LANG", "POSIX"}, {"LANGUAGE", "ru"}}, Language::English},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& [k, v] : c.env) shown += k + "=" + v + " ";
        // Stands in for getenv, so the cases do not depend on the real environment. It returns
        // null for a variable that is not set, which keeps that apart from one set to an empty
        // string. The pointer refers into the case's own map and lives as long as the case.
        const auto get = [&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(DesktopLanguage(get), c.want) << shown;
    }
}

TEST(Language, TheSettingIsAutoEnOrRuAndAnythingElseIsNamed) {
    TempGameFolder dir;
    const std::string path = dir.File("settings.toml");
    // Each row is the file's text, the language expected, and whether a warning is due. The match
    // is case-sensitive, and a value of the wrong type is treated like an unknown word: back to
    // "auto", with a warning.
    for (const auto& [text, want, warns] : {std::tuple{"language = \"ru\"\n", "ru", false},
                                            std::tuple{"language = \"en\"\n", "en", false},
                                            std::tuple{"language = \"auto\"\n", "auto", false},
                                            std::tuple{"language = \"de\"\n", "auto", true},
                                            std::tuple{"language = \"RU\"\n", "auto", true},
                                            std::tuple{"language = 1\n", "auto", true}}) {
        SCOPED_TRACE(text);
        dir.Write("settings.toml", text);
        std::ostringstream warnings;
        const tk::Settings s = tk::LoadSettings(path, GameInfo(), warnings);
        EXPECT_EQ(s.language, want);
        EXPECT_EQ(warnings.str().find("'language'") != std::string::npos, warns) << warnings.str();
    }
    tk::Settings s = tk::DefaultSettings(GameInfo());
    EXPECT_EQ(s.language, "auto");
    // "en" differs from the default, so a save that lost the field would show up in the
    // comparison. The last row above left "language = 1" in the file, so loading without a warning
    // also needs the save to replace it.
    s.language = "en";
    tk::SaveSettings(s, path, GameInfo());
    std::ostringstream warnings;
    EXPECT_EQ(tk::LoadSettings(path, GameInfo(), warnings), s);
    EXPECT_EQ(warnings.str(), "");
}

// A started game in a folder of plain pictures, speaking `language`.
struct Speaking {
    // The folder must be declared before the game: the game's initializer uses its path, and
    // members are destroyed in reverse order, so the folder outlives the game.
    TempGameFolder dir;
    TestGame t{dir.Path()};
    explicit Speaking(Language language, const std::string& locale = "") {
        // The language and the catalogue folder are set before Start, so that the window comes up
        // with its texts already in that language. An empty locale leaves the folder as TestGame
        // set it.
        t.g().language = language;
        if (!locale.empty()) t.g().localeFolder = locale;
        t.Start();
    }
};

TEST(Language, TheGameSpeaksItAndCanChangeItInPlay) {
    Speaking ru(Language::Russian);
    GameWindow& w = ru.t.window();
    EXPECT_EQ(w.pauseTitle->Text(), "Пауза");
    EXPECT_EQ(w.timeLabel->Text(), "Время : ");
    // Kept from before the switch, to compare with the button's picture after changing to English
    // and again after changing back.
    const tk::Bitmap russianButton = w.newGameButton->FillPicture();

    UseLanguage(ru.t.g(), Language::English);
    EXPECT_EQ(w.pauseTitle->Text(), "Paused");
    EXPECT_EQ(w.pauseHint->Text(), "↑ ↓ to choose, Enter to select, P, Pause, Esc to continue");
    // The English hint has another width than the Russian one, so its left edge must be worked out
    // anew from the 800-pixel scene.
    EXPECT_FLOAT_EQ(w.pauseHint->X(), (800 - w.pauseHint->Width()) / 2);  // centred again
    EXPECT_EQ(w.timeLabel->Text(), "Time: ");
    EXPECT_NE(w.newGameButton->FillPicture().Data(), russianButton.Data());
    ru.t.Click(100, 660, 58);  // New Game
    // The click comes at 100 ms, so by 1100 the round clock has ticked once and the 120 seconds
    // have become 119.
    ru.t.RunUntil(1100);
    EXPECT_EQ(w.scoreLabel->Text(), "Score: 0 points");
    EXPECT_EQ(w.timeLabel->Text(), "Time: 119 s");

    UseLanguage(ru.t.g(), Language::Russian);
    EXPECT_EQ(w.pauseTitle->Text(), "Пауза");
    // Pixels are compared here, not the Data() handles as above, because changing back may produce
    // a new bitmap with the same contents.
    EXPECT_EQ(w.newGameButton->FillPicture().Data()->argb, russianButton.Data()->argb);
    EXPECT_EQ(w.timeLabel->Text(),
              "Time: 119 s");  // a shown plate keeps its text until its next second
}

TEST(Language, AMissingOrDamagedCatalogueMeansEnglish) {
    TempGameFolder locale("locale");
    locale.Write("ru/LC_MESSAGES/munchfall.mo", "not a catalogue at all");
    // Both folders end in a slash, since the expected message is built by joining the folder and
    // the relative path.
    for (const std::string& folder : {locale.Path(), std::string("/nonexistent/")}) {
        SCOPED_TRACE(folder);
        // Capture has to begin before the game is built, because the catalogue is loaded, and the
        // complaint printed, inside the constructor of Speaking.
        testing::internal::CaptureStderr();
        Speaking g(Language::Russian, folder);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(folder + "ru/LC_MESSAGES/munchfall.mo"), std::string::npos) << err;
        EXPECT_EQ(g.t.window().pauseTitle->Text(), "Paused");
        EXPECT_EQ(g.t.g().texts.Score(2), "Score: 2 points");
    }
}

// Every text the player can see, in each language: it is there, it holds its numbers, its
// letters are in the font, and laid out at 800 x 600 it fits the control that shows it.
TEST(Language, EveryTextFitsItsControlInBothLanguages) {
    for (const Language language : {Language::English, Language::Russian}) {
        SCOPED_TRACE(Spoken(language).code);
        Speaking s(language);
        const Texts& tx = s.t.g().texts;
        GameWindow& w = s.t.window();
        tk::FontLibrary& fonts = s.t.fonts;
        // In Russian the catalogue gives every text: nothing is left in English.
        if (language == Language::Russian) {
            EXPECT_EQ(tx.Magnet(), "Магнит!");
        }

        struct Shown {
            std::string text;
            std::vector<std::string> numbers;
            tk::Label* label;  // shown in this label's font...
            float room;        // ...in this many pixels of width
        };
        // The label starts some way in from the plate's left edge, so only the rest of the plate's
        // width is free for text.
        const float plate = w.scorePlate->Width() - w.scoreLabel->X();  // from its left margin
        std::vector<Shown> shown = {
            {tx.TimePlaceholder(), {}, w.timeLabel, plate},
            {tx.Paused(), {}, w.pauseTitle, 800},
            {tx.PauseHint(), {}, w.pauseHint, 800},
            {tx.SoundOff(), {}, w.volumeLabel, 800},
        };
        // The values cover all three Russian forms (1 and 21, then 2, then 0, 5, 999 and 9999) as
        // well as the widths of one to four digits.
        for (int n : {0, 1, 2, 5, 21, 999, 9999})
            shown.push_back({tx.Score(n), {std::to_string(n)}, w.scoreLabel, plate});
        for (int n : {0, 1, 9, 120, 999})
            shown.push_back({tx.TimeLeft(n), {std::to_string(n)}, w.timeLabel, plate});
        for (int p = 0; p <= 100; p += 10)
            shown.push_back({tx.Volume(p), {std::to_string(p)}, w.volumeLabel, 800});
        // Tags are drawn at 25 + 3 per combo step (30 for bonuses), from where the item was.
        tk::FontSpec tagFont = w.scoreLabel->Font();
        // The second Gain row shows the combo arithmetic: step 11 is printed as X12, and its size
        // is 25 + 3 * 11 = 58, the widest kind of tag tried here.
        for (const auto& [text, numbers, size] :
             {std::tuple{tx.Gain(1, 0), std::vector<std::string>{"1"}, 25.0f},
              std::tuple{tx.Gain(24, 11), std::vector<std::string>{"24", "12"}, 58.0f},
              std::tuple{tx.Penalty(), std::vector<std::string>{"10"}, 25.0f},
              std::tuple{tx.SlowTime(), std::vector<std::string>{}, 30.0f},
              std::tuple{tx.PlusTenSeconds(), std::vector<std::string>{"10"}, 30.0f},
              std::tuple{tx.PointsToTime(), std::vector<std::string>{}, 30.0f},
              std::tuple{tx.DoubleSpeed(), std::vector<std::string>{}, 30.0f},
              std::tuple{tx.Magnet(), std::vector<std::string>{}, 30.0f},
              std::tuple{tx.Sponge(), std::vector<std::string>{}, 30.0f}}) {
            tagFont.size = size;
            const auto [tw, th] = fonts.Measure(text, tagFont);
            SCOPED_TRACE(text);
            // MissingGlyphs returns the characters the font lacks, so an empty result means that
            // every letter can be drawn.
            EXPECT_EQ(fonts.MissingGlyphs(text, tagFont), U"");
            for (const std::string& n : numbers) EXPECT_NE(text.find(n), std::string::npos);
            EXPECT_LE(tw, 800) << "a tag wider than the scene";
            EXPECT_GT(th, 0);
        }
        for (const Shown& x : shown) {
            SCOPED_TRACE(x.text);
            // An empty text would pass the glyph and width checks below without proving anything,
            // so the test stops here.
            ASSERT_FALSE(x.text.empty());
            for (const std::string& n : x.numbers) EXPECT_NE(x.text.find(n), std::string::npos);
            EXPECT_EQ(fonts.MissingGlyphs(x.text, x.label->Font()), U"");
            EXPECT_LE(fonts.Measure(x.text, x.label->Font()).first, x.room);
        }
        // The round-end box: every line inside its panel, the panel inside the scene.
        for (const std::string& text : {tx.RoundEndWithPlace(99999, 10), tx.RoundEndWithPlace(1, 1),
                                        tx.RoundEnd(0), tx.RoundEnd(1), tx.RoundEnd(99999),
                                        tx.CannotStart("Cannot open file \"/usr/share/games/"
                                                       "munchfall/GUI/NewGame1.png\". No such "
                                                       "file or directory")}) {
            SCOPED_TRACE(text);
            // The long file path in the last message tries the line breaking with a piece that has
            // few places to break. The layout gives the lines, where they start and the panel, all
            // in pixels of the 800 x 600 scene.
            const tk::MessageBoxLayout L = tk::LayoutMessageBox(text, &fonts, 800, 600);
            tk::FontSpec f;
            // The lines are measured at the message size and in bold, since the same text in
            // another font would have another width and the check against the panel's right edge
            // would mean nothing.
            f.size = tk::kMessageFontSize;
            f.bold = true;
            EXPECT_EQ(fonts.MissingGlyphs(text, f), U"");
            for (const std::string& line : L.lines)
                EXPECT_LE(L.textX + fonts.Measure(line, f).first, L.panel.x + L.panel.w) << line;
            EXPECT_GE(L.panel.x, 0);
            EXPECT_LE(L.panel.x + L.panel.w, 800);
            EXPECT_GE(L.panel.y, 0);
            EXPECT_LE(L.panel.y + L.panel.h, 600);
        }
    }
}

// The runner speaks Russian whatever the environment says, and English when told.
TEST(Language, TheRunnerSpeaksRussianUnlessToldAndNeverAsksTheEnvironment) {
    TempGameFolder dir;
    // Clicks New Game 100 ms into the run, at the same spot as the in-process test above.
    dir.Write("play.script", "100 click 660 58\n");
    // Runs the simulator and returns its state at 2500 ms as JSON. Each run writes the same
    // d.json, so the file is parsed before the next run replaces it. Extra arguments must begin
    // with a space, as they are appended directly.
    auto dump = [&](const std::string& args) {
        const SimOutcome r = RunSim("--folder " + Quoted(dir.Path()) + " --script " +
                                    Quoted(dir.File("play.script")) +
                                    " --dump 2500:" + Quoted(dir.File("d.json")) + args);
        EXPECT_EQ(r.status, 0) << r.output;
        std::ifstream in(dir.File("d.json"));
        return nlohmann::json::parse(in);
    };
    // A desktop in English, as firmly as it can say so.
    ScopedEnv lang("LANG", "en_US.UTF-8"), all("LC_ALL", "en_US.UTF-8"), list("LANGUAGE", "en");
    const nlohmann::json ru = dump("");
    const nlohmann::json en = dump(" --language en");
    const nlohmann::json ru2 = dump(" --language ru");
    EXPECT_EQ(ru, ru2);
    const std::string ruText = ru.dump(), enText = en.dump();
    EXPECT_NE(ruText.find("Счет : 0 Очков"), std::string::npos);
    // The dump is taken 2400 ms after the click, which is two full ticks of the round clock: 120 -
    // 2 = 118.
    EXPECT_NE(ruText.find("Время : 118 сек."), std::string::npos);
    EXPECT_NE(enText.find("Score: 0 points"), std::string::npos);
    EXPECT_NE(enText.find("Time: 118 s"), std::string::npos);
    // Everything but the texts is the same.
    EXPECT_EQ(ru.size(), en.size());
    // An unknown language is refused with exit status 2 and a message naming the option, unlike
    // the settings file, where it only warns and falls back to "auto".
    const SimOutcome bad = RunSim("--folder " + Quoted(dir.Path()) + " --language de");
    EXPECT_EQ(bad.status, 2) << bad.output;
    EXPECT_NE(bad.output.find("--language"), std::string::npos) << bad.output;
}

}  // namespace
