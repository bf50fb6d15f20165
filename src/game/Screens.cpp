/*
 * Draws and works the screens laid over the game, such as the pause menu, the options and the
 * help. Open screens form a stack, g.screens.open, whose last entry is in front: OpenPanel pushes,
 * Back pops. Rows are not stored; RowsOf builds them afresh from the settings and texts whenever
 * they are drawn, hit-tested or pressed. Input enters at OnPanelInput, becomes a Step or an Act,
 * which runs the row's handler, and Refresh then lays the rows into the window's labels. The
 * highlight counts only the rows that can be chosen, so Choices has to turn it into a row index.
 */
#include "game/Screens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include "appinfo/GameInfo.h"
#include "common/Texts.h"
#include "game/Frame.h"
#include "game/Game.h"
#include "game/PadMenu.h"
#include "game/Pause.h"
#include "game/Sounds.h"
#include "game/Startup.h"
#include "toolkit/Files.h"
#include "toolkit/Keyboard.h"
#include "toolkit/Settings.h"

namespace {

constexpr int kLargestScaleShown = 4;  // window scales offered without a desktop to ask
// The dead zone is kept as a whole number of these steps; 18 of them make the upper end, 0.9.
constexpr double kDeadZoneStep = 0.05;

// A row of a screen: a line to read, or a choice that does something when pressed (0) or
// stepped left (-1) or right (+1).
struct Row {
    // More than a caption: Back finds the row to highlight by comparing this text, and
    // HighlightedChoice returns it.
    std::string text;
    std::function<void(Game&, int)> act;  // none: a line to read
    std::string picture;                  // how to play: a picture shown before the line
};

// Where a screen's rows go and how large they are.
struct Layout {
    float top;   // y of the first row
    float step;  // px from one row to the next
    float size;  // font size
    bool left;   // lines start at a margin (how to play), else centred
};

// Row i is drawn at top + i * step. The pause menu's five rows so run from 200 to 424, and the
// help's sixteen end with Back at 66 + 15 * 29 = 501, above the note at 562. A row added to a
// screen needs its sum checked against that note.
Layout LayoutOf(Panel p) {
    switch (p) {
        case Panel::PauseMenu:
            return {200, 56, 32, false};
        case Panel::Options:
            return {66, 25, 19, false};
        case Panel::Help:
            return {66, 29, 17, true};
        case Panel::ConfirmLeave:
        case Panel::ConfirmReset:
            return {330, 56, 32, false};
        case Panel::NamePicker:
            break;  // a board of its own
    }
    return {200, 56, 32, false};
}

Panel Front(const Game& g) {
    return g.screens.open.back();
}

// Passes the settings on after a change, if anyone listens. The volume and mute rows don't call
// it, since StepVolume and ToggleMute already do the same through SoundChanged.
void Keep(Game& g) {
    if (g.settingsChanged) g.settingsChanged(g.settings);
}

// An entry in the settings wins even when its list is empty: an action whose last key was taken by
// BindKey stays without keys and does not fall back to its defaults.
std::vector<std::string> KeysOf(const Game& g, const std::string& action) {
    auto it = g.settings.keys.find(action);
    return it != g.settings.keys.end() ? it->second : GameInfo().controls.DefaultKeysOf(action);
}

// The keys of an action as the player reads them: "A, Left"; "нет" for none.
std::string KeyList(const Game& g, const std::string& action) {
    // A name CanonicalKeyName turns into an empty string is left out, so a list of nothing but
    // such names reads as no key too.
    std::string list;
    for (const std::string& k : KeysOf(g, action)) {
        const std::string name = tk::CanonicalKeyName(k);
        if (!name.empty()) list += (list.empty() ? "" : ", ") + Texts::KeyCaption(name);
    }
    return list.empty() ? g.texts.NoKey() : list;
}

// The platform gets a whole new set of bindings built from the settings, so a change to
// g.settings.keys has no effect on it until this is called.
void KeysChanged(Game& g) {
    g.app.GetPlatform().SetKeyBindings(tk::KeyBindings(GameInfo().controls, g.settings.keys));
    Keep(g);
}

void DisplayChanged(Game& g) {
    if (g.applyDisplay) g.applyDisplay(g.settings);
    Keep(g);
}

void Back(Game& g);
void Refresh(Game& g);

// Binds the key to the action alone; taken from any other action that had it.
void BindKey(Game& g, const std::string& action, const std::string& key) {
    // Cleared first, so that a note about an earlier move doesn't stay when this key belonged to
    // no other action.
    g.screens.note.clear();
    for (const tk::Controls::Bindable& bindable : GameInfo().controls.actions) {
        const std::string& other = bindable.name;
        if (other == action) continue;
        // A copy, taken from the settings or the defaults. It is written back only if the key was
        // in it, so actions that lose nothing get no entry of their own. One that had A and Left
        // and loses Left keeps A.
        std::vector<std::string> keys = KeysOf(g, other);
        const auto was = std::remove_if(keys.begin(), keys.end(), [&](const std::string& k) {
            return tk::CanonicalKeyName(k) == key;
        });
        if (was == keys.end()) continue;
        keys.erase(was, keys.end());
        g.settings.keys[other] = keys;
        g.screens.note = g.texts.KeyMoved(Texts::KeyCaption(key), g.texts.ActionName(other),
                                          g.texts.ActionName(action));
    }
    // The new list replaces the old one whole: an action with two keys has just this one
    // afterwards.
    g.settings.keys[action] = {key};
    KeysChanged(g);
}

std::string OnOff(const Game& g, bool on) {
    return on ? g.texts.On() : g.texts.Off();
}

// Two decimals match the step of 0.05, so each step reads differently: 0.05, 0.10, 0.15.
std::string DeadZoneText(double share) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", share);
    return buf;
}

// At least 1, whatever the desktop answers, so the window scale row has 1x to offer besides the
// automatic one.
int LargestScale(const Game& g) {
    return g.largestWindowScale ? std::max(1, g.largestWindowScale()) : kLargestScaleShown;
}

// The handlers act on a press (0) alone; Left and Right do nothing on these rows. Each gets the
// game as an argument and captures nothing, so a row can outlive the call that built it.
std::vector<Row> PauseMenuRows(const Game& g) {
    return {
        {g.texts.Continue(),
         [](Game& g, int dir) {
             if (dir == 0) ResumeRound(g);
         },
         ""},
        {g.texts.Options(),
         [](Game& g, int dir) {
             if (dir == 0) OpenPanel(g, Panel::Options);
         },
         ""},
        {g.texts.HowToPlay(),
         [](Game& g, int dir) {
             if (dir == 0) OpenPanel(g, Panel::Help);
         },
         ""},
        {g.texts.LeaveRound(),
         [](Game& g, int dir) {
             if (dir == 0) OpenPanel(g, Panel::ConfirmLeave);
         },
         ""},
        {g.texts.Quit(),
         [](Game& g, int dir) {
             if (dir == 0) g.app.Terminate();
         },
         ""},
    };
}

// Yes comes first, and OpenPanel starts the highlight at 0, so Yes is what is lit when a question
// opens. The `yes` handler has to close the question itself, as ResetRecords does with Back.
std::vector<Row> ConfirmRows(const Game& g, void (*yes)(Game&)) {
    return {
        {g.texts.Yes(),
         [yes](Game& g, int dir) {
             if (dir == 0) yes(g);
         },
         ""},
        {g.texts.No(),
         [](Game& g, int dir) {
             if (dir == 0) Back(g);
         },
         ""},
    };
}

std::vector<Row> HelpRows(const Game& g) {
    // A line has no handler, which is what keeps it out of Choices: on this screen Back is the one
    // row that can be lit, pressed or pointed at.
    const auto line = [](std::string text, std::string picture = "") {
        return Row{std::move(text), nullptr, std::move(picture)};
    };
    return {
        line(g.texts.HelpWalk(KeyList(g, "walk_left"), KeyList(g, "walk_right"))),
        line(g.texts.HelpJump(KeyList(g, "jump"))),
        line(g.texts.HelpPauseAndSound(KeyList(g, "pause"), KeyList(g, "mute"),
                                       KeyList(g, "volume_down"), KeyList(g, "volume_up"))),
        line(g.texts.HelpPad()),
        line(g.texts.HelpMouth()),
        line(g.texts.HelpCombo(), "Food\\Apple1.png"),
        line(g.texts.HelpWeight(), "Food\\Meat1.png"),
        line(g.texts.HelpBootAndStone(), "Food\\NoEat1.png"),
        line(g.texts.HelpSlowTime(), "Bonuses\\Time.png"),
        line(g.texts.HelpPlusTen(), "Bonuses\\Clock.png"),
        line(g.texts.HelpPointsToTime(), "Bonuses\\FruitsToTime.png"),
        line(g.texts.HelpDoubleSpeed(), "Bonuses\\Speed.png"),
        line(g.texts.HelpMagnet(), "Bonuses\\Magnet.png"),
        line(g.texts.HelpSponge(), "Bonuses\\Sponge.png"),
        line(g.texts.HelpBuffs()),
        {g.texts.Back(),
         [](Game& game, int dir) {
             if (dir == 0) Back(game);
         },
         ""},
    };
}

// The options' row of the name results go under.
std::string NameRow(const Game& g) {
    // Back builds this same text to find the row again after the name board closes, so the row and
    // that search must both go through this function.
    const std::string& name = g.settings.playerName;
    return Texts::Row(g.texts.OptPlayerName(), name.empty() ? PlayerName() : name);
}

std::vector<Row> OptionsRows(const Game& g) {
    // Used only while the rows are built. The handlers run later and read the settings through
    // their own argument, so they see the values in force then.
    const tk::Settings& s = g.settings;
    std::vector<Row> rows;
    // StepVolume first rounds down to a multiple of 10 and clamps the result: pressed at 95 the
    // volume goes to 90 + 10 = 100, and pressed again, ten steps down bring it to 0. Each step
    // also unmutes.
    rows.push_back({Texts::Row(g.texts.OptVolume(), Texts::Percent(s.volume)),
                    [](Game& game, int dir) {
                        // Pressed, it goes up and from 100 round to 0.
                        if (dir == 0 && game.settings.volume >= 100)
                            StepVolume(game, -10);
                        else
                            StepVolume(game, dir == 0 ? 1 : dir);
                    },
                    ""});
    rows.push_back({Texts::Row(g.texts.OptSound(), OnOff(g, !s.mute)),
                    [](Game& game, int) { ToggleMute(game); }, ""});
    rows.push_back({Texts::Row(g.texts.OptFullscreen(), OnOff(g, s.fullscreen)),
                    [](Game& game, int) {
                        game.settings.fullscreen = !game.settings.fullscreen;
                        DisplayChanged(game);
                    },
                    ""});
    rows.push_back(
        {Texts::Row(g.texts.OptScaling(), s.scaling == tk::Scaling::Fill ? g.texts.ScalingFill()
                                                                         : g.texts.ScalingWhole()),
         [](Game& game, int) {
             game.settings.scaling = game.settings.scaling == tk::Scaling::Fill ? tk::Scaling::Whole
                                                                                : tk::Scaling::Fill;
             DisplayChanged(game);
         },
         ""});
    rows.push_back(
        {Texts::Row(g.texts.OptWindowScale(),
                    s.windowScale == 0 ? g.texts.AutoScale() : Texts::Scale(s.windowScale)),
         [](Game& game, int dir) {
             // 0 (fit the desktop), 1x .. the largest, round the ends.
             const int n = LargestScale(game) + 1;
             // A stored scale may be larger than this desktop allows, so it is brought into range
             // before the step.
             const int now = std::clamp(game.settings.windowScale, 0, n - 1);
             // Adding n keeps the sum from going negative, as % would keep the sign. With a
             // largest scale of 4, n is 5: Left from 0 gives (0 - 1 + 5) % 5 = 4, and a press at 4
             // gives 10 % 5 = 0.
             game.settings.windowScale = (now + (dir == 0 ? 1 : dir) + n) % n;
             DisplayChanged(game);
         },
         ""});
    rows.push_back({Texts::Row(g.texts.OptPauseOnFocusLoss(), OnOff(g, s.pauseOnFocusLoss)),
                    [](Game& game, int) {
                        game.settings.pauseOnFocusLoss = !game.settings.pauseOnFocusLoss;
                        Keep(game);
                    },
                    ""});
    // Empty when the stored code names none of the game's languages; the row then reads as
    // automatic.
    const std::optional<Language> set = LanguageOfCode(s.language);
    rows.push_back(
        {Texts::Row(g.texts.OptLanguage(), set ? Spoken(*set).name : g.texts.LanguageAuto()),
         [](Game& game, int dir) {
             // The desktop's, then each of the game's languages, round the ends.
             constexpr int n = static_cast<int>(Language::Count) + 1;
             // Position 0 is the desktop's language and language i sits at i + 1, hence the 1
             // added here and taken off again below.
             const std::optional<Language> now = LanguageOfCode(game.settings.language);
             int at = now ? static_cast<int>(*now) + 1 : 0;
             at = (at + (dir == 0 ? 1 : dir) + n) % n;
             const std::optional<Language> chosen =
                 at == 0 ? std::nullopt : std::optional(static_cast<Language>(at - 1));
             game.settings.language = chosen ? Spoken(*chosen).code : "auto";
             UseLanguage(game, chosen ? *chosen : DesktopLanguage());
             // The pause hint is a label written once when the round paused, not a row built anew,
             // so it would stay in the old language without this.
             if (game.app.Paused()) RefreshPauseHint(game);
             Keep(game);
         },
         ""});
    rows.push_back({Texts::Row(g.texts.OptDeadZone(), DeadZoneText(s.padDeadZone)),
                    [](Game& game, int dir) {
                        // In steps of 0.05 from 0 to 0.9; pressed, up and round to 0.
                        int steps = static_cast<int>(
                            std::lround(game.settings.padDeadZone / kDeadZoneStep));
                        // The share was rounded to whole steps first, so a value between two steps
                        // joins the grid: 0.12 / 0.05 = 2.4 becomes 2, and a press makes it 3, or
                        // 0.15.
                        steps += dir == 0 ? 1 : dir;
                        // Only a press goes round from 0.9 to 0. Right stops at 18, and Left below
                        // 0 is caught by the clamp that follows.
                        if (steps > 18) steps = dir == 0 ? 0 : 18;
                        game.settings.padDeadZone = std::clamp(steps, 0, 18) * kDeadZoneStep;
                        // Given to the pads at once, so the new dead zone can be felt while the
                        // screen is still open.
                        game.app.Pads().SetDeadZone(game.settings.padDeadZone);
                        Keep(game);
                    },
                    ""});
    for (const tk::Controls::Bindable& action : GameInfo().controls.actions) {
        // Copied, because the handler below keeps it by value for as long as the row lives.
        const std::string a = action.name;
        const std::string value = g.screens.capturing == a ? g.texts.PressAKey() : KeyList(g, a);
        rows.push_back({Texts::Row(g.texts.ActionName(a), value),
                        [a](Game& game, int dir) {
                            if (dir != 0) return;
                            // Pressing the row binds nothing yet. It only marks the action as
                            // waiting: the row then asks for a key, and the next named key that
                            // goes down reaches OnCapturedKey through OnPanelInput.
                            game.screens.capturing = a;
                            game.screens.note.clear();
                        },
                        ""});
    }
    rows.push_back({g.texts.OptDefaultKeys(),
                    [](Game& game, int dir) {
                        if (dir != 0) return;
                        // Replaces the whole table, so what BindKey took from other actions comes
                        // back as well.
                        game.settings.keys = GameInfo().controls.DefaultKeys();
                        KeysChanged(game);
                        game.screens.note = game.texts.KeysRestored();
                    },
                    ""});
    rows.push_back({NameRow(g),
                    [](Game& game, int dir) {
                        if (dir == 0) OpenPanel(game, Panel::NamePicker);
                    },
                    ""});
    rows.push_back({g.texts.OptResetRecords(),
                    [](Game& game, int dir) {
                        if (dir == 0) OpenPanel(game, Panel::ConfirmReset);
                    },
                    ""});
    rows.push_back({g.texts.Back(),
                    [](Game& game, int dir) {
                        if (dir == 0) Back(game);
                    },
                    ""});
    return rows;
}

void ResetRecords(Game& g) {
    // The question closes first: Back clears the note and redraws the options, so a note set
    // before it would be lost. That is also why Refresh is called again at the end.
    Back(g);
    ResetHighScores(g.records);  // an error shows in a box; the table is then as it was
    FillList(g.records, *g.window.recordsList, 0);
    g.screens.note = g.texts.RecordsReset();
    Refresh(g);
}

// The order of rows must be the same from one call to the next, since an index found in one list,
// by RowAt or Choices, is used in another built later.
std::vector<Row> RowsOf(const Game& g, Panel p) {
    switch (p) {
        case Panel::PauseMenu:
            return PauseMenuRows(g);
        case Panel::Options:
            return OptionsRows(g);
        case Panel::Help:
            return HelpRows(g);
        case Panel::ConfirmLeave:
            return ConfirmRows(g, LeaveRound);
        case Panel::ConfirmReset:
            return ConfirmRows(g, ResetRecords);
        case Panel::NamePicker:
            break;  // keys, no rows
    }
    return {};
}

// Indices in `rows` of the rows that can be chosen.
std::vector<int> Choices(const std::vector<Row>& rows) {
    // Position in this list is what g.screens.highlighted holds; the value there is the row. For
    // the help the list is just {15}, so highlight 0 means row 15.
    std::vector<int> c;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (rows[static_cast<std::size_t>(i)].act) c.push_back(i);
    return c;
}

std::string TitleOf(const Game& g, Panel p) {
    switch (p) {
        case Panel::PauseMenu:
            return g.texts.Paused();
        case Panel::Options:
            return g.texts.Options();
        case Panel::Help:
            return g.texts.HowToPlay();
        case Panel::ConfirmLeave:
            return g.texts.LeaveRoundQuestion();
        case Panel::ConfirmReset:
            return g.texts.ResetQuestion();
        case Panel::NamePicker:
            return g.texts.OptPlayerName();
    }
    return "";
}

std::string NoteOf(const Game& g, Panel p) {
    switch (p) {
        case Panel::PauseMenu:
            return "";  // the pause's own hint says it
        case Panel::ConfirmLeave:
            return g.texts.LeaveRoundNote();
        case Panel::ConfirmReset:
            return g.texts.ResetNote();
        case Panel::Options:
            // A message about what was just done stands in place of the usual hint until the note
            // is cleared, for instance by opening or closing a screen.
            return g.screens.note.empty() ? g.texts.OptionsHint() : g.screens.note;
        case Panel::Help:
            return g.texts.BackHint();
        case Panel::NamePicker:
            return g.texts.NamePickerHint();
    }
    return "";
}

// The scene is 800 wide: a label 300 wide goes to x = 250. Text and font size must be set before
// this, as the width depends on them. Rounding keeps the label on a whole pixel.
void Centre(tk::Label* l, float y) {
    l->SetPosition(std::round((800 - l->Width()) / 2), y);
}

void HidePanel(Game& g) {
    GameWindow& w = g.window;
    // The board, rows and pictures all go, whichever screen was drawn last, so a short screen
    // after a long one leaves no old rows behind. The pause overlay, title and hint are left to
    // Refresh.
    HideNamePicker(g);
    w.panel.backdrop->SetVisible(false);
    w.panel.title->SetVisible(false);
    w.panel.note->SetVisible(false);
    for (tk::Label* r : w.panel.rows) r->SetVisible(false);
    for (tk::Image* p : w.panel.pictures) p->SetVisible(false);
}

// Draws the front screen as it stands now: its rows, the highlighted one in yellow.
void Refresh(Game& g) {
    GameWindow& w = g.window;
    // Each way out of this function must reach its own EndUpdate, the two early returns included.
    w.BeginUpdate();
    HidePanel(g);
    const bool any = !g.screens.open.empty();
    // The dimming is shared with the pause: it stands under any open screen, and goes when the
    // last one closes.
    w.pauseOverlay->SetVisible(any);
    const bool pauseMenu = any && Front(g) == Panel::PauseMenu;
    w.pauseTitle->SetVisible(pauseMenu);
    w.pauseHint->SetVisible(pauseMenu);
    if (!any) {
        w.EndUpdate();
        PlaceVolumeLabel(g.window);
        return;
    }
    const Panel p = Front(g);
    if (p == Panel::NamePicker) {
        // The name board draws itself, so this update is ended before it starts.
        w.EndUpdate();
        ShowNamePicker(g);
        return;
    }
    const std::vector<Row> rows = RowsOf(g, p);
    const std::vector<int> choices = Choices(rows);
    // The inner max keeps the upper bound from falling to -1 on a screen without choices, as
    // std::clamp needs its bounds in order.
    g.screens.highlighted =
        std::clamp(g.screens.highlighted, 0, std::max(0, static_cast<int>(choices.size()) - 1));
    // -1 equals no row index, so nothing is lit when there is nothing to choose.
    const int lit = choices.empty() ? -1 : choices[static_cast<std::size_t>(g.screens.highlighted)];
    if (!pauseMenu) {
        w.panel.backdrop->SetVisible(true);
        w.panel.title->SetText(TitleOf(g, p));
        // A question stands in the middle of the scene, its title at 180 and its note at 250,
        // above the answers that start at 330; the other screens have them at the top and bottom
        // edges.
        const bool question = p == Panel::ConfirmLeave || p == Panel::ConfirmReset;
        Centre(w.panel.title, question ? 180 : 12);
        w.panel.title->SetVisible(true);
    }
    const std::string note = NoteOf(g, p);
    if (!note.empty()) {
        w.panel.note->SetText(note);
        const bool question = p == Panel::ConfirmLeave || p == Panel::ConfirmReset;
        Centre(w.panel.note, question ? 250 : 562);
        w.panel.note->SetVisible(true);
    }
    const Layout L = LayoutOf(p);
    std::size_t picture = 0;
    // The window has a fixed number of row labels, and rows past the last one are not drawn. RowAt
    // stops at the same bound.
    for (std::size_t i = 0; i < rows.size() && i < w.panel.rows.size(); ++i) {
        tk::Label* l = w.panel.rows[i];
        // Size and text come before the position, because Centre measures the label. On the help
        // screen the one row that can be pressed, Back, is 17 + 5 = 22 and so stands out from the
        // lines.
        l->SetFontSize(rows[i].act && L.left ? L.size + 5 : L.size);
        l->SetText(rows[i].text);
        const float y = L.top + L.step * static_cast<float>(i);
        if (L.left && !rows[i].act)
            l->SetPosition(84, y);
        else
            Centre(l, y);
        const bool hot = static_cast<int>(i) == lit;
        l->SetFontColor(hot ? tk::Color{255, 220, 0, 255} : tk::Color{255, 255, 255, 255});
        l->SetVisible(true);
        // Pictures are taken in the order of the lines that want one, not by row number, so the
        // sixth row of the help uses the first.
        if (!rows[i].picture.empty() && picture < w.panel.pictures.size()) {
            // The counter moves on even if loading fails. That picture stays hidden, as HidePanel
            // left it, and the next line takes the next one.
            tk::Image* im = w.panel.pictures[picture++];
            try {
                im->LoadPicture(tk::AssetPath(g.folder, rows[i].picture));
                im->SetPosition(48, y - 2);
                im->SetVisible(true);
            } catch (const std::exception&) {
                // A missing picture leaves its line without one.
            }
        }
    }
    w.EndUpdate();
    PlaceVolumeLabel(g.window);
}

void Back(Game& g) {
    if (g.screens.open.empty()) return;
    const Panel closed = Front(g);
    // The pause menu is never popped alone: ResumeRound empties the stack through CloseAllPanels
    // and sets the round going, so nothing is left to do here.
    if (closed == Panel::PauseMenu) {
        ResumeRound(g);
        return;
    }
    g.screens.open.pop_back();
    g.screens.capturing.clear();
    g.screens.note.clear();
    // Back on the choice that opened the screen.
    g.screens.highlighted = 0;
    if (!g.screens.open.empty()) {
        // Built after the pop, so these are the rows of the screen now in front. The caption
        // looked for below is made at the same moment, so the two still match when the language or
        // the name changed in the closed screen.
        const std::vector<Row> rows = RowsOf(g, Front(g));
        const std::vector<int> choices = Choices(rows);
        const auto opener = [&]() -> std::string {
            switch (closed) {
                case Panel::Options:
                    return g.texts.Options();
                case Panel::Help:
                    return g.texts.HowToPlay();
                case Panel::ConfirmLeave:
                    return g.texts.LeaveRound();
                case Panel::ConfirmReset:
                    return g.texts.OptResetRecords();
                case Panel::NamePicker:
                    return NameRow(g);
                default:
                    return "";
            }
        }();
        for (std::size_t c = 0; c < choices.size(); ++c)
            if (rows[static_cast<std::size_t>(choices[c])].text == opener)
                g.screens.highlighted = static_cast<int>(c);
    }
    Refresh(g);
}

// Goes round the ends: in the pause menu, with five choices, Up from 0 gives (0 - 1 + 5) % 5 = 4,
// the last one. Adding n once is enough because steps are -1 or +1.
void Step(Game& g, int step) {
    const std::vector<int> choices = Choices(RowsOf(g, Front(g)));
    const auto n = static_cast<int>(choices.size());
    if (n == 0) return;
    g.screens.highlighted = (g.screens.highlighted + step + n) % n;
    Refresh(g);
}

// Presses (0) or steps (-1, +1) the highlighted choice.
void Act(Game& g, int dir) {
    const Panel before = Front(g);
    // Held here until the handler returns. It may open, close or redraw screens, but the function
    // being run lives in this list and so stays valid.
    const std::vector<Row> rows = RowsOf(g, before);
    const std::vector<int> choices = Choices(rows);
    if (choices.empty()) return;
    const int at = choices[static_cast<std::size_t>(
        std::clamp(g.screens.highlighted, 0, static_cast<int>(choices.size()) - 1))];
    // Before the handler, which may end the round's pause or the program. Steps to the left and
    // right make no click.
    if (dir == 0) SoundClick(*g.window.effects);
    rows[static_cast<std::size_t>(at)].act(g, dir);
    // A handler such as Continue can leave no screen open; ResumeRound has then already drawn that
    // state.
    if (g.app.Terminated() || g.screens.open.empty()) return;
    Refresh(g);
}

// The row of the front screen at the scene point, or -1.
int RowAt(const Game& g, float x, float y) {
    const GameWindow& w = g.window;
    // Only the texts and handlers come from here; the positions are read from the labels as the
    // last Refresh placed them.
    const std::vector<Row> rows = RowsOf(g, Front(g));
    for (std::size_t i = 0; i < rows.size() && i < w.panel.rows.size(); ++i) {
        const tk::Label* l = w.panel.rows[i];
        if (!rows[i].act || !l->Visible()) continue;
        // The target is 16 px wider than the text on each side. The right and lower edges are
        // excluded, so a point on the border of two touching rows belongs to just one.
        if (x >= l->X() - 16 && x < l->X() + l->Width() + 16 && y >= l->Y() &&
            y < l->Y() + l->Height())
            return static_cast<int>(i);
    }
    return -1;
}

int ChoiceOfRow(const Game& g, int row) {
    // The opposite of indexing Choices: on the help screen row 15 gives 0, and a row that is only
    // a line gives -1.
    const std::vector<int> choices = Choices(RowsOf(g, Front(g)));
    const auto it = std::find(choices.begin(), choices.end(), row);
    return it == choices.end() ? -1 : static_cast<int>(it - choices.begin());
}

bool IsSoundKey(tk::ActionId k) {
    return k == Action::Mute || k == Action::VolumeDown || k == Action::VolumeUp;
}

// The key the options screen waits for: bound, or Escape to change nothing. The message box's
// keys cannot be bound away.
void OnCapturedKey(Game& g, const std::string& key) {
    // Copied before the clearing below, since BindKey still needs the name. The wait ends with
    // this key whatever it is: after a reserved one the row has to be pressed again.
    const std::string action = g.screens.capturing;
    g.screens.capturing.clear();
    if (key == "Escape") {
        g.screens.note.clear();
    } else if (key == "Return" || key == "Keypad Enter") {
        g.screens.note = g.texts.KeyReserved();
    } else {
        BindKey(g, action, key);
    }
    Refresh(g);
}

bool OnPanelKey(Game& g, const tk::Event& ev) {
    // These keys are tested by physical name before any binding, so the screens can be worked even
    // if the player bound Space or the arrows to something else.
    const std::string& k = ev.keyName;
    if (k == "Down" || (k == "Tab" && !ev.shift)) {
        Step(g, 1);
    } else if (k == "Up" || (k == "Tab" && ev.shift)) {
        Step(g, -1);
    } else if (k == "Return" || k == "Keypad Enter" || k == "Space") {
        Act(g, 0);
    } else if (k == "Left" || k == "Right") {
        Act(g, k == "Left" ? -1 : 1);
    } else if (k == "Escape") {
        Back(g);
    } else if (Front(g) == Panel::PauseMenu) {
        // The answer is OnPlayerInput's own, so it is false for a key that is neither a pause nor
        // a sound key. On the other screens a pause key does nothing.
        return OnPlayerInput(g, ev);  // the pause keys go on at once; the sound keys
    } else if (IsSoundKey(ev.key)) {
        OnPlayerInput(g, ev);
    }
    return true;  // nothing reaches the round or the menu beneath
}

bool OnPanelPad(Game& g, const tk::Event& ev) {
    switch (ev.button) {
        case tk::PadButton::Down:
        case tk::PadButton::Up:
            Step(g, ev.button == tk::PadButton::Down ? 1 : -1);
            return true;
        case tk::PadButton::Left:
        case tk::PadButton::Right:
            Act(g, ev.button == tk::PadButton::Left ? -1 : 1);
            return true;
        case tk::PadButton::South:
            Act(g, 0);
            return true;
        case tk::PadButton::Start:
            // Left unhandled here for OnPlayerInput, whose TogglePause resumes the round and
            // closes the whole stack, even from the options opened over the pause menu. Without a
            // pause, Start goes back a single screen.
            if (g.app.Paused()) return false;  // goes on with the round at once
            Back(g);
            return true;
        default:
            return true;
    }
}

bool OnPanelPointer(Game& g, const tk::Event& ev) {
    const int row = RowAt(g, ev.x, ev.y);
    const int choice = row < 0 ? -1 : ChoiceOfRow(g, row);
    if (ev.type == tk::Event::PointerMove) {
        // Redrawn only when the highlight really moves to another choice, not with each movement
        // inside the same row.
        if (choice >= 0 && choice != g.screens.highlighted) {
            g.screens.highlighted = choice;
            Refresh(g);
        }
        return true;
    }
    if (ev.type == tk::Event::PointerDown) {
        // Remembered so that the release can be compared: a press that slides off its row, or onto
        // another, does nothing. -1 means the press was on no row.
        g.screens.pressedRow = row;
        // Off the rows a click still ends the pause, as it always has.
        return row >= 0 || Front(g) != Panel::PauseMenu || !g.app.Paused();
    }
    const bool same = row >= 0 && row == g.screens.pressedRow;
    // Forgotten before Act, which may put another screen in front, where the old row number would
    // mean a different row.
    g.screens.pressedRow = -1;
    if (same && choice >= 0) {
        g.screens.highlighted = choice;
        Act(g, 0);
    }
    return true;
}

}  // namespace

Screen ScreenInFront(const Game& g) {
    // The tests go from the front backwards, and the order matters: options opened over a paused
    // round must be reported as options, though the application is paused and the round still
    // running.
    if (g.app.OpenMessage()) return Screen::Message;
    if (!g.screens.open.empty()) {
        switch (Front(g)) {
            case Panel::PauseMenu:
                return Screen::Paused;
            case Panel::Options:
                return Screen::Options;
            case Panel::Help:
                return Screen::Help;
            case Panel::ConfirmLeave:
            case Panel::ConfirmReset:
                return Screen::Confirm;
            case Panel::NamePicker:
                // The name board counts as part of the options it is opened from.
                return Screen::Options;
        }
    }
    if (g.app.Paused()) return Screen::Paused;
    if (g.round.Running()) return Screen::Round;
    if (g.clocks.locationTransition.Enabled()) return Screen::Transition;
    if (g.window.recordsScroll->Visible()) return Screen::Records;
    return Screen::Menu;
}

// Fixed words, the same whatever language the game is shown in.
const char* ScreenName(Screen s) {
    switch (s) {
        case Screen::Menu:
            return "menu";
        case Screen::Records:
            return "records";
        case Screen::Round:
            return "round";
        case Screen::Paused:
            return "paused";
        case Screen::Options:
            return "options";
        case Screen::Help:
            return "help";
        case Screen::Confirm:
            return "confirm";
        case Screen::Transition:
            return "transition";
        case Screen::Message:
            return "message";
    }
    return "menu";
}

// Puts the screen on top of those already open, which stay on the stack for Back to return to.
void OpenPanel(Game& g, Panel p) {
    if (g.screens.open.empty()) {
        // What the menu showed under the pointer or the highlight goes cold beneath.
        ClearPadHighlight(g);
        g.app.ForgetHover();
    }
    // From here on Front means the new screen. The highlight, note and waiting key are shared by
    // all screens, so those of the one beneath are reset and not saved; Back works the highlight
    // out again.
    g.screens.open.push_back(p);
    g.screens.highlighted = 0;
    g.screens.capturing.clear();
    g.screens.note.clear();
    g.screens.pressedRow = -1;
    // Before Refresh, which draws the board as it stands and would show the last draft.
    if (p == Panel::NamePicker) ResetNamePicker(g);
    Refresh(g);
}

// Closes only the front screen. On the pause menu this means going on with the round, as Back
// does.
void ClosePanel(Game& g) {
    Back(g);
}

void CloseAllPanels(Game& g) {
    // The key caps read stay read.
    NamePicker picker = std::move(g.screens.picker);
    // Resets the stack, highlight, note and waiting key at once. The picker has to be moved out
    // before this and put back after, or the pictures it has read would go too; ResetNamePicker
    // then starts its draft anew.
    g.screens = Screens{};
    g.screens.picker = std::move(picker);
    ResetNamePicker(g);
    Refresh(g);
}

// The main menu's pad and key handling asks this, so that its own highlight doesn't move beneath
// an open screen.
bool AnyPanelOpen(const Game& g) {
    return !g.screens.open.empty();
}

std::string HighlightedChoice(const Game& g) {
    if (g.screens.open.empty()) return "";
    if (Front(g) == Panel::NamePicker) return NamePickerChoice(g);
    const std::vector<Row> rows = RowsOf(g, Front(g));
    const std::vector<int> choices = Choices(rows);
    if (choices.empty()) return "";
    // Clamped as in Refresh, so the answer is the row drawn as lit. The text includes the value,
    // if the row shows one.
    const int c = std::clamp(g.screens.highlighted, 0, static_cast<int>(choices.size()) - 1);
    return rows[static_cast<std::size_t>(choices[static_cast<std::size_t>(c)])].text;
}

bool OnPanelInput(Game& g, const tk::Event& ev) {
    // A message box lies over the screens, so its keys are not taken here.
    if (g.screens.open.empty() || g.app.OpenMessage()) return false;
    if (Front(g) == Panel::NamePicker) return OnNamePickerInput(g, ev);
    switch (ev.type) {
        case tk::Event::KeyDown:
            if (!g.screens.capturing.empty()) {
                // A key without a name can't be bound: it is swallowed, and the screen goes on
                // waiting.
                if (!ev.keyName.empty()) OnCapturedKey(g, ev.keyName);
                return true;
            }
            return OnPanelKey(g, ev);
        case tk::Event::PadDown:
            return OnPanelPad(g, ev);
        case tk::Event::PointerMove:
        case tk::Event::PointerDown:
        case tk::Event::PointerUp:
            return OnPanelPointer(g, ev);
        default:
            return false;  // key and pad releases let go as ever; the focus
    }
}
