/*
 * Lets the player compose a name on an on-screen board of letters and wide keys, by keyboard,
 * gamepad, pointer or typed text. Input moves the highlight or presses a key; both change the
 * NamePicker state in g.screens.picker, and ShowNamePicker then redraws the whole board from that
 * state. The name grows in a draft and reaches the settings only when Done is pressed, while
 * Cancel closes the panel and leaves them alone. Keys are plain numbers, row by row, and drawing,
 * hit testing and movement all take their places from SpotOf, so they agree.
 */
#include "game/NamePicker.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/Texts.h"
#include "game/Game.h"
#include "game/Screens.h"
#include "game/Sounds.h"
#include "toolkit/Files.h"

namespace {

// The board: six rows of twelve letters, then a row of five wide keys.
constexpr int kColumns = 12;
constexpr int kLetterRows = 6;
constexpr int kLetterKeys = kColumns * kLetterRows;
// Numbering runs on from the letters: 0 to 71 are letter keys, kSpace is 72, kCancel 76, and
// kKeys, the count, 77.
enum WideKey { kSpace = kLetterKeys, kCase, kDelete, kDone, kCancel, kKeys };
// ShowNamePicker indexes the panel's caps and labels by key number, so the two counts must change
// together.
static_assert(kKeys == kPanelKeys);

// Each row must hold exactly kColumns letters, counted as letters and not bytes: a Cyrillic one
// takes two bytes in UTF-8.
constexpr const char* kCapitals[kLetterRows] = {"ABCDEFGHIJKL", "MNOPQRSTUVWX", "YZ0123456789",
                                                "АБВГДЕЁЖЗИЙК", "ЛМНОПРСТУФХЦ", "ЧШЩЪЫЬЭЮЯ-._"};
// Same places as in kCapitals, so switching case never moves a letter; digits and marks are the
// same in both.
constexpr const char* kSmall[kLetterRows] = {"abcdefghijkl", "mnopqrstuvwx", "yz0123456789",
                                             "абвгдеёжзийк", "лмнопрстуфхц", "чшщъыьэюя-._"};

// Where the keys sit, in scene px: narrow caps 44 x 40 every 52 px across, a row every 50 px;
// the wide ones 116 x 40, the five as wide as the twelve.
constexpr float kLeft = 92, kTop = 120, kPitchX = 52, kPitchY = 50;
// Both kinds of row span 616 px: 11 * 52 + 44 for the letters, 4 * 125 + 116 for the wide keys.
constexpr float kCapW = 44, kCapH = 40, kWideW = 116, kWidePitch = 125;

struct Spot {
    float x, y, w, h;
    float CentreX() const { return x + w / 2; }
};

// Key 13 is column 1 of row 1, so it sits at 92 + 52 = 144, 120 + 50 = 170. The wide row starts at
// 120 + 300 + 10 = 430, the 10 setting it a little apart from the letters.
Spot SpotOf(int key) {
    if (key < kLetterKeys)
        return {kLeft + kPitchX * static_cast<float>(key % kColumns),
                kTop + kPitchY * static_cast<float>(key / kColumns), kCapW, kCapH};
    return {kLeft + kWidePitch * static_cast<float>(key - kLetterKeys),
            kTop + kPitchY * kLetterRows + 10, kWideW, kCapH};
}

// The wide keys count as one more row, number 6, whatever their number.
int RowOf(int key) {
    return key < kLetterKeys ? key / kColumns : kLetterRows;
}

// The row's keys, first and one past the last.
std::pair<int, int> KeysOfRow(int row) {
    if (row < kLetterRows) return {row * kColumns, (row + 1) * kColumns};
    return {kLetterKeys, kKeys};
}

// The letters of a UTF-8 text, one string each.
std::vector<std::string> Letters(const char* text) {
    // A byte of the form 10xxxxxx continues the letter before it; any other starts a new one. The
    // four bytes D0 81 D0 96 give two strings. The text must begin with a letter's first byte,
    // since a continuation is added to the last string.
    std::vector<std::string> out;
    for (const char* p = text; *p; ++p) {
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80)
            out.emplace_back(1, *p);
        else
            out.back() += *p;
    }
    return out;
}

// Only for letter keys: a wide key's row would lie past the end of the table. Key 13 gives row 1,
// letter 1: "N" or "n".
std::string LetterOf(const NamePicker& np, int key) {
    const char* const* rows = np.upper ? kCapitals : kSmall;
    return Letters(rows[key / kColumns])[static_cast<std::size_t>(key % kColumns)];
}

// The case key is named after the case a press switches to, not the one now shown.
std::string CaptionOf(const Game& g, int key) {
    switch (key) {
        case kSpace:
            return g.texts.KeySpace();
        case kCase:
            return g.screens.picker.upper ? g.texts.KeySmallLetters() : g.texts.KeyCapitals();
        case kDelete:
            return g.texts.KeyDelete();
        case kDone:
            return g.texts.KeyDone();
        case kCancel:
            return g.texts.KeyCancel();
        default:
            return LetterOf(g.screens.picker, key);
    }
}

// Drops the last letter of a UTF-8 text.
void DropLastLetter(std::string& s) {
    // For a two-byte letter such as D0 AF, the first pass removes AF and goes on, the second
    // removes D0 and stops. An empty text stays as it is.
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;  // not a continuation byte: the letter's first
    }
}

// Adds to the name what fits in it whole.
void Add(NamePicker& np, const std::string& text) {
    // The limit is in bytes, and a text that would pass it is dropped entirely, so a letter is
    // never cut in the middle.
    if (np.draft.size() + text.size() <= kMaxNameBytes) np.draft += text;
}

// Both ways out of the board end here; without keep the draft is simply not copied.
void Finish(Game& g, bool keep) {
    if (keep) {
        // Spaces round it are no part of a name; an empty one is the login name again.
        const std::string& d = g.screens.picker.draft;
        const auto first = d.find_first_not_of(' ');
        const auto last = d.find_last_not_of(' ');
        // " Bob " has first 1 and last 3, so three characters are kept from 1. A draft of spaces
        // alone finds no first and is stored as empty.
        g.settings.playerName = first == std::string::npos ? "" : d.substr(first, last - first + 1);
        if (g.settingsChanged) g.settingsChanged(g.settings);
    }
    ClosePanel(g);
}

// Every way of pressing a key comes through here, so the click, the change and the redraw are the
// same for keyboard, pad and pointer.
void Press(Game& g, int key) {
    NamePicker& np = g.screens.picker;
    SoundClick(*g.window.effects);
    switch (key) {
        case kSpace:
            Add(np, " ");
            break;
        case kCase:
            np.upper = !np.upper;
            break;
        case kDelete:
            DropLastLetter(np.draft);
            // Back at an empty name, the next letter is a first letter again.
            if (np.draft.empty()) np.upper = true;
            break;
        case kDone:
        case kCancel:
            Finish(g, key == kDone);
            // Returns before the redraw below, which would make the panel just closed visible
            // again.
            return;
        default: {
            // Read before Add changes the draft. The switch to small letters also waits until the
            // letter has really gone in.
            const bool first = np.draft.empty();
            Add(np, LetterOf(np, key));
            if (first && !np.draft.empty()) np.upper = false;  // a capital, then small letters
        }
    }
    ShowNamePicker(g);
}

// Left (-1) or right (+1) along the row, round its ends.
void Along(NamePicker& np, int step) {
    const auto [first, end] = KeysOfRow(RowOf(np.at));
    const int n = end - first;
    // Adding n keeps the remainder from going negative: from key 0 a step left gives (0 - 1 + 12)
    // % 12 = 11. In the wide row n is 5, so right from kCancel comes to kSpace.
    np.at = first + (np.at - first + step + n) % n;
}

// Up (-1) or down (+1) a row, round the board's ends, to the key nearest below or above.
void Across(NamePicker& np, int step) {
    constexpr int kRows = kLetterRows + 1;
    // Rows differ in key width, so the nearest centre decides, not the column number. Up from
    // kDelete, centred at 400, columns 5 and 6 at 374 and 426 are equally near, and the strict
    // comparison keeps the left one. No column is remembered: from column 0 down to kSpace and up
    // again ends on column 1.
    const float x = SpotOf(np.at).CentreX();
    const auto [first, end] = KeysOfRow((RowOf(np.at) + step + kRows) % kRows);
    int best = first;
    for (int k = first; k < end; ++k)
        if (std::fabs(SpotOf(k).CentreX() - x) < std::fabs(SpotOf(best).CentreX() - x)) best = k;
    np.at = best;
}

int KeyAt(float x, float y) {
    for (int k = 0; k < kKeys; ++k) {
        const Spot s = SpotOf(k);
        // Right and bottom edges are outside the key, and the gaps between keys belong to none,
        // giving -1.
        if (x >= s.x && x < s.x + s.w && y >= s.y && y < s.y + s.h) return k;
    }
    return -1;
}

void ReadCaps(Game& g) {
    NamePicker& np = g.screens.picker;
    if (np.capsRead) return;
    // Set before loading, so a file that fails is not tried again at every redraw.
    np.capsRead = true;
    const std::pair<tk::Bitmap*, const char*> caps[] = {{&np.cap, "GUI\\Key1.png"},
                                                        {&np.capHot, "GUI\\Key2.png"},
                                                        {&np.wide, "GUI\\KeyWide1.png"},
                                                        {&np.wideHot, "GUI\\KeyWide2.png"}};
    for (const auto& [bitmap, file] : caps) {
        try {
            bitmap->LoadFromFile(tk::AssetPath(g.folder, file));
        } catch (const std::exception&) {
            // A missing cap leaves its keys as letters alone.
        }
    }
}

// Reports every key as handled, even those that do nothing here. Moves fall through to the redraw
// at the end; presses return early because Press has already redrawn the board or closed it.
bool OnKey(Game& g, const std::string& k) {
    NamePicker& np = g.screens.picker;
    if (k == "Left" || k == "Right") {
        Along(np, k == "Left" ? -1 : 1);
    } else if (k == "Up" || k == "Down") {
        Across(np, k == "Up" ? -1 : 1);
    } else if (k == "Return" || k == "Keypad Enter") {
        Press(g, np.at);
        return true;
    } else if (k == "Backspace") {
        Press(g, kDelete);
        return true;
    } else if (k == "Escape") {
        Finish(g, false);
        return true;
    } else {
        return true;  // a letter's key: its letter comes as text
    }
    ShowNamePicker(g);
    return true;
}

bool OnPad(Game& g, tk::PadButton b) {
    NamePicker& np = g.screens.picker;
    switch (b) {
        case tk::PadButton::Left:
        case tk::PadButton::Right:
            Along(np, b == tk::PadButton::Left ? -1 : 1);
            break;
        case tk::PadButton::Up:
        case tk::PadButton::Down:
            Across(np, b == tk::PadButton::Up ? -1 : 1);
            break;
        case tk::PadButton::South:
            Press(g, np.at);
            return true;
        case tk::PadButton::Start:
            // Start finishes from anywhere on the board, with no need to move to Done first.
            Press(g, kDone);
            return true;
        default:
            return true;
    }
    ShowNamePicker(g);
    return true;
}

bool OnPointer(Game& g, const tk::Event& ev) {
    NamePicker& np = g.screens.picker;
    const int key = KeyAt(ev.x, ev.y);
    if (ev.type == tk::Event::PointerMove) {
        // Redraws only when the pointer reaches another key; over a gap the last highlight stays.
        if (key >= 0 && key != np.at) {
            np.at = key;
            ShowNamePicker(g);
        }
    } else if (ev.type == tk::Event::PointerDown) {
        np.pressedKey = key;
    } else {
        // A key counts only when pressed and released on the same spot of the board. The test for
        // key >= 0 matters because a press and a release in gaps are both -1 and would match.
        const bool same = key >= 0 && key == np.pressedKey;
        np.pressedKey = -1;
        if (same) {
            np.at = key;
            Press(g, key);
        }
    }
    return true;
}

}  // namespace

// Begins with an empty draft, not the stored name, so Done straight away stores an empty name. The
// loaded caps are kept.
void ResetNamePicker(Game& g) {
    NamePicker& np = g.screens.picker;
    np.draft.clear();
    np.at = 0;
    np.upper = true;
    np.pressedKey = -1;
}

// Sets everything again from the picker's state, so it must follow each change to the draft, the
// highlight or the case.
void ShowNamePicker(Game& g) {
    ReadCaps(g);
    GameWindow& w = g.window;
    MenuPanel& m = w.panel;
    const NamePicker& np = g.screens.picker;
    w.BeginUpdate();
    // Uses the label's width, so the text and font size must be set before the call. It also makes
    // the label visible.
    const auto centre = [](tk::Label* l, float y) {
        l->SetPosition(std::round((800 - l->Width()) / 2), y);
        l->SetVisible(true);
    };
    m.backdrop->SetVisible(true);
    m.title->SetText(g.texts.OptPlayerName());
    centre(m.title, 12);
    // The name so far and where the next letter goes; what an empty one means under it.
    tk::Label* name = m.rows[0];
    name->SetFontSize(30);
    name->SetFontColor(tk::Color{255, 220, 0, 255});
    name->SetText(np.draft + "_");
    centre(name, 62);
    tk::Label* empty = m.rows[1];
    empty->SetFontSize(17);
    empty->SetFontColor(tk::Color{255, 255, 255, 255});
    empty->SetText(g.texts.NameLeftEmpty(PlayerName()));
    centre(empty, 98);
    // Must come after centre, which has just shown the label: the hint stays only while the draft
    // is empty.
    empty->SetVisible(np.draft.empty());
    tk::Label* pad = m.rows[2];
    pad->SetFontSize(18);
    pad->SetFontColor(tk::Color{255, 255, 255, 255});
    pad->SetText(g.texts.NamePickerPadHint());
    centre(pad, 522);
    m.note->SetText(g.texts.NamePickerHint());
    centre(m.note, 560);
    for (int k = 0; k < kKeys; ++k) {
        const Spot s = SpotOf(k);
        const bool hot = k == np.at;
        const bool narrow = k < kLetterKeys;
        tk::Image* cap = m.keyCaps[static_cast<std::size_t>(k)];
        const tk::Bitmap& picture =
            narrow ? (hot ? np.capHot : np.cap) : (hot ? np.wideHot : np.wide);
        cap->SetPosition(s.x, s.y);
        cap->SetSize(s.w, s.h);
        cap->SetPicture(picture);
        // Without a picture only the cap is hidden; the letter over it still shows and the key
        // still works.
        cap->SetVisible(!picture.Empty());
        tk::Label* l = m.keyLabels[static_cast<std::size_t>(k)];
        l->SetFontSize(narrow ? 22 : 18);
        l->SetText(CaptionOf(g, k));
        l->SetFontColor(hot ? tk::Color{255, 220, 0, 255} : tk::Color{255, 255, 255, 255});
        // Centred in the key by the label's own size, hence after its font and caption are set.
        l->SetPosition(std::round(s.CentreX() - l->Width() / 2),
                       std::round(s.y + (s.h - l->Height()) / 2));
        l->SetVisible(true);
    }
    w.EndUpdate();
    PlaceVolumeLabel(g.window);
}

// Hides the keys alone; the backdrop, title, rows and note are not touched here.
void HideNamePicker(Game& g) {
    for (tk::Image* c : g.window.panel.keyCaps) c->SetVisible(false);
    for (tk::Label* l : g.window.panel.keyLabels) l->SetVisible(false);
}

std::string NamePickerChoice(const Game& g) {
    return CaptionOf(g, g.screens.picker.at);
}

bool OnNamePickerInput(Game& g, const tk::Event& ev) {
    switch (ev.type) {
        case tk::Event::Text: {
            // One control character drops the whole text. The cast matters where char is signed:
            // bytes of Cyrillic letters would be negative and count as below 0x20.
            for (char c : ev.text)
                if (static_cast<unsigned char>(c) < 0x20) return true;  // no control characters
            NamePicker& np = g.screens.picker;
            // Typed text is added as it came, whatever case the board shows, and may be several
            // letters at once.
            Add(np, ev.text);
            np.at = kDone;  // what is typed is kept with Return
            ShowNamePicker(g);
            return true;
        }
        case tk::Event::KeyDown:
            return OnKey(g, ev.keyName);
        case tk::Event::PadDown:
            return OnPad(g, ev.button);
        case tk::Event::PointerMove:
        case tk::Event::PointerDown:
        case tk::Event::PointerUp:
            return OnPointer(g, ev);
        default:
            return false;  // key and pad releases let go as ever; the focus
    }
}
