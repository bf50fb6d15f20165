/*
 * Builds the window's whole control tree once, in the constructor, and afterwards changes just its
 * fixed texts and the volume label. Small helpers make one kind of control each, and the order of
 * the calls to them decides what lies in front. Changing the volume takes two steps:
 * ShowVolumeLabel sets the text and makes the label visible, then PlaceVolumeLabel measures it and
 * moves it to the first place clear of the overlay's controls, or hides it. Banner widths follow
 * their text, so a banner has to be centred again after its text changes.
 */
#include "scene/GameWindow.h"

#include <cmath>
#include <utility>

#include "appinfo/GameInfo.h"
#include "common/Fonts.h"
#include "common/Texts.h"
#include "orc/Orc.h"
#include "scene/Embedded.h"

namespace {

// The box a label's text and plate take, in scene px: x0, y0, x1, y1.
struct Box {
    float x0, y0, x1, y1;
    // The comparisons are strict, so boxes that merely share an edge do not meet: one spanning x 0
    // to 10 and one spanning 10 to 20 are clear of each other.
    bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box BoxOf(const tk::Control& c, float padX = 0, float padY = 0) {
    return {c.SceneX() - padX, c.SceneY() - padY, c.SceneX() + c.Width() + padX,
            c.SceneY() + c.Height() + padY};
}

// What the volume label must leave clear: the text of every screen shown over the scene (its
// title, rows, pictures, keys and note) and the pause's own.
bool CoversAnyText(const GameWindow& w, const Box& b) {
    // Walks the overlay's direct children, which is enough because the panel's labels and pictures
    // are made straight under the overlay. A new control put inside a nested group would not be
    // tested itself.
    for (const tk::Control* c : w.overlay->Children()) {
        // The label's own old position must not block a new one, and the two dimming pictures fill
        // the scene, so counting either would rule out every place. Hidden controls keep a
        // position but show nothing there.
        if (c == w.volumeLabel || c == w.pauseOverlay || c == w.panel.backdrop || !c->Visible())
            continue;
        if (b.Meets(BoxOf(*c))) return true;
    }
    return false;
}

tk::Image* MakeImage(tk::Control* parent, const char* name, float x, float y, float w, float h) {
    auto* c = new tk::Image(parent);
    c->name = name;
    c->SetPosition(x, y);
    c->SetSize(w, h);
    return c;
}

tk::Rect* MakeRect(tk::Control* parent, const char* name, float x, float y, float w, float h,
                   tk::FillKind fill) {
    auto* c = new tk::Rect(parent);
    c->name = name;
    c->SetPosition(x, y);
    c->SetSize(w, h);
    c->SetFill(fill);
    return c;
}

void SetEmbedded(tk::Image* im, Embedded which) {
    EmbeddedPicture p = GetEmbedded(which);
    im->SetPictureFromMemory(p.data, p.size);
}

// The yellow 18 px text of a plate, hidden until a round starts.
tk::Label* MakePlateLabel(tk::Control* parent, const char* name, float w, const std::string& text) {
    auto* l = new tk::Label(parent);
    l->name = name;
    // Counted from the plate's corner, not the scene's: on the time plate at 616, 552 the text
    // starts at scene 624, 557.
    l->SetPosition(8, 5);
    l->SetSize(w, 31);
    tk::FontSpec f;
    f.family = kFontFamily;
    f.size = 18;
    f.bold = true;
    l->SetFont(f);
    l->SetFontColor(tk::Color{255, 255, 0, 255});
    l->SetText(text);
    l->SetVisible(false);
    return l;
}

// A 1 x 1 PNG of black at 150/255 opacity: stretched over the scene, it dims it.
constexpr unsigned char kDimPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
    0xda, 0x63, 0x60, 0x60, 0x60, 0x98, 0x06, 0x00, 0x00, 0x9b, 0x00, 0x97, 0x15, 0x81,
    0x63, 0x78, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// White outlined text, sized to fit, centred across the scene at height y; hidden.
tk::Label* MakeBanner(tk::Control* parent, const char* name, float size, float y,
                      const std::string& text) {
    auto* l = new tk::Label(parent);
    l->name = name;
    tk::FontSpec f;
    f.family = kFontFamily;
    f.size = size;
    f.bold = true;
    l->SetFont(f);
    l->SetFontColor(tk::Color{255, 255, 255, 255});
    l->SetOutline(true);
    l->SetAutoSize(true);
    l->SetText(text);
    // The width is read back after font, outline, auto-size and text are set, because it depends
    // on them: a 300 px text in the 800 px scene lands at x 250. A banner made with empty text
    // needs centring again once it gets some.
    l->SetPosition((kSceneWidth - l->Width()) / 2, y);
    l->SetVisible(false);
    return l;
}

// A buff gauge: parked below the scene's bottom edge until its buff runs.
tk::Image* MakeGauge(tk::Control* parent, const char* name, float x, Embedded picture) {
    tk::Image* g = MakeImage(parent, name, x, 538, 50, 174);
    SetEmbedded(g, picture);
    g->SetSmooth(true);
    return g;
}

}  // namespace

GameWindow::GameWindow(tk::Application& app) : tk::Form(kSceneWidth, kSceneHeight) {
    const Texts english;  // until start-up sets the language (ShowTexts)
    caption = Texts::kWindowCaption;
    // Set before the first banner is made, since MakeBanner reads a measured width at once.
    fonts = app.Fonts();

    backdrop = MakeImage(this, "backdrop", 0, 0, 2000, 600);
    SetEmbedded(backdrop, Embedded::Backdrop);
    // This and the other picture-filled rectangles get no picture here; one has to be loaded into
    // them later.
    exitButton = MakeRect(this, "exitButton", 568, 232, 200, 100, tk::FillKind::Picture);
    newGameButton = MakeRect(this, "newGameButton", 560, 8, 200, 100, tk::FillKind::Picture);
    music = std::make_unique<tk::MediaPlayer>(&app.GetPlatform().Audio());
    effects = std::make_unique<tk::SoundEffects>(&app.GetPlatform().Audio());

    // The parts start where the orc's model starts them; the view moves them from then on.
    const Orc pose;
    // Reads orc.group when it is called, so the group must exist before the first part is made.
    // The calls below run from back to front: the left hand is behind the chest, the feet are in
    // front.
    auto part = [&](const char* name, const OrcPart& p) {
        return MakeImage(orc.group, name, p.x, p.y, 192, 192);
    };
    orc.group = MakeRect(this, "orc", 0, 0, 50, 50, tk::FillKind::Transparent);
    orc.leftHand = part("leftHand", pose.leftHand);
    orc.chest = part("chest", pose.chest);
    orc.rightHand = part("rightHand", pose.rightHand);
    orc.head = part("head", pose.head);
    orc.feet = part("feet", pose.feet);

    // The layers sit at 0, 0, so a position inside one equals a scene position. Their 200 x 100
    // size does not bound what they hold: the time plate lies at 616, 552 in the hud.
    itemLayer = MakeRect(this, "itemLayer", 0, 0, 200, 100, tk::FillKind::None);
    tagLayer = MakeRect(this, "tagLayer", 0, 0, 200, 100, tk::FillKind::None);
    hud = MakeRect(this, "hud", 0, 0, 200, 100, tk::FillKind::None);
    scorePlate = MakeRect(hud, "scorePlate", 0, 552, 185, 52, tk::FillKind::Picture);
    scoreLabel = MakePlateLabel(scorePlate, "scoreLabel", 593, Texts::kScorePlaceholder);
    timePlate = MakeRect(hud, "timePlate", 616, 552, 185, 52, tk::FillKind::Picture);
    timeLabel = MakePlateLabel(timePlate, "timeLabel", 168, english.TimePlaceholder());
    // Starts just past the right edge of the 800 px scene, and hidden.
    woods = MakeImage(hud, "woods", 800, 0, 248, 314);
    SetEmbedded(woods, Embedded::Woods);
    woods->SetVisible(false);
    // Left visible, unlike arrowToMeadow, so the window opens with the way to the second location
    // on show.
    arrowToAutumn = MakeImage(hud, "arrowToAutumn", 648, 552, 113, 49);
    SetEmbedded(arrowToAutumn, Embedded::Arrow);
    arrowToAutumn->SetSmooth(true);
    recordsScroll = MakeImage(hud, "recordsScroll", 48, 0, 473, 577);
    SetEmbedded(recordsScroll, Embedded::Parchment);
    recordsScroll->SetVisible(false);
    // A child of the scroll, so it shows and hides with it and its position adds to the scroll's:
    // x 48 + 88 = 136. At 35 px a line, ten lines fit in its 361 px height.
    recordsList = new tk::ListBox(recordsScroll);
    recordsList->name = "recordsList";
    recordsList->SetPosition(88, 112);
    recordsList->SetSize(313, 361);
    recordsList->SetItemHeight(35);

    // The same arrow picture turned half round. Its parent is the window and not the hud, so
    // hiding the hud leaves it alone.
    arrowToMeadow = MakeImage(this, "arrowToMeadow", 32, 551, 113, 49);
    SetEmbedded(arrowToMeadow, Embedded::Arrow);
    arrowToMeadow->SetSmooth(true);
    arrowToMeadow->SetRotationAngle(180);
    arrowToMeadow->SetVisible(false);
    recordsButton = MakeRect(this, "recordsButton", 568, 120, 200, 100, tk::FillKind::Picture);

    // Each gauge is 50 px wide and the x positions are at least 60 px apart, from 228 to 480, so
    // no gauge overlaps its neighbour whatever the order they are made in.
    gauges.pointsToTime = MakeGauge(this, "pointsToTimeGauge", 288, Embedded::GaugeInvert);
    gauges.slowTime = MakeGauge(this, "slowTimeGauge", 228, Embedded::GaugeSlow);
    gauges.magnet = MakeGauge(this, "magnetGauge", 352, Embedded::GaugeMagnet);
    gauges.doubleSpeed = MakeGauge(this, "doubleSpeedGauge", 416, Embedded::GaugeSpeed);
    gauges.sponge = MakeGauge(this, "spongeGauge", 480, Embedded::GaugeSponge);
    optionsButton = MakeRect(this, "optionsButton", 568, 344, 200, 100, tk::FillKind::Picture);
    helpButton = MakeRect(this, "helpButton", 568, 448, 200, 100, tk::FillKind::Picture);

    overlay = MakeRect(this, "overlay", 0, 0, kSceneWidth, kSceneHeight, tk::FillKind::None);
    pauseOverlay = MakeImage(overlay, "pauseOverlay", 0, 0, kSceneWidth, kSceneHeight);
    pauseOverlay->SetPictureFromMemory(kDimPng, sizeof kDimPng);
    pauseOverlay->SetVisible(false);
    pauseTitle = MakeBanner(overlay, "pauseTitle", 64, 84, english.Paused());
    pauseHint = MakeBanner(overlay, "pauseHint", 22, 520, english.PauseMenuHint("P, Pause, Esc"));
    // Made after the pause's title and hint, so it dims those too when shown, and before the
    // panel's own texts and pictures, which stay bright in front of it.
    panel.backdrop = MakeImage(overlay, "panelBackdrop", 0, 0, kSceneWidth, kSceneHeight);
    panel.backdrop->SetPictureFromMemory(kDimPng, sizeof kDimPng);
    panel.backdrop->SetVisible(false);
    panel.title = MakeBanner(overlay, "panelTitle", 40, 16, "");
    for (std::size_t i = 0; i < panel.rows.size(); ++i)
        panel.rows[i] = MakeBanner(overlay, "panelRow", 24, 0, "");
    panel.note = MakeBanner(overlay, "panelNote", 20, 560, "");
    for (tk::Image*& p : panel.pictures) {
        p = MakeImage(overlay, "panelPicture", 0, 0, 26, 26);
        p->SetVisible(false);
    }
    // A cap and the label with the same index form one key. The cap is made first so that the
    // letter is drawn on top of it.
    for (std::size_t i = 0; i < panel.keyCaps.size(); ++i) {
        panel.keyCaps[i] = MakeImage(overlay, "panelKeyCap", 0, 0, 44, 40);
        panel.keyCaps[i]->SetVisible(false);
        panel.keyLabels[i] = MakeBanner(overlay, "panelKey", 22, 0, "");
    }
    volumeLabel = MakeBanner(overlay, "volumeLabel", 26, 24, "");
    // It shows over the running scene (the sun, the sky), not over the pause's dimming: its own
    // dark plate keeps it readable there.
    volumeLabel->SetPlate(tk::Color{30, 18, 8, 150});
}

void ShowTexts(GameWindow& w, const Texts& texts) {
    // A visible time label is showing a round's time, which a change of language must not
    // overwrite with the placeholder.
    if (!w.timeLabel->Visible()) w.timeLabel->SetText(texts.TimePlaceholder());
    for (auto [banner, text] : {std::pair{w.pauseTitle, texts.Paused()},
                                std::pair{w.pauseHint, texts.PauseMenuHint("P, Pause, Esc")}}) {
        banner->SetText(text);
        banner->SetX((w.Width() - banner->Width()) / 2);
    }
}

// Sets x but leaves y where the label was last placed, perhaps a bottom corner, so
// PlaceVolumeLabel should follow. Showing it again here also gives a label that found no room last
// time another try.
void ShowVolumeLabel(GameWindow& w, const std::string& text) {
    w.volumeLabel->SetText(text);
    w.volumeLabel->SetX((w.Width() - w.volumeLabel->Width()) / 2);
    w.volumeLabel->SetVisible(true);
}

void PlaceVolumeLabel(GameWindow& w) {
    tk::Label* l = w.volumeLabel;
    if (!l->Visible()) return;
    // Near the top in the middle, as over a round; else a corner, top first.
    constexpr float kMargin = 16, kTop = 24;
    // Measured on each call, because the width changes with the text.
    const float wide = l->Width(), high = l->Height();
    // In order of preference: top middle, top right, top left, bottom right, bottom left. The side
    // margin counts from the plate, not the text: a 200 px text with side padding p goes to x 584
    // - p, so its plate ends at 784, 16 px from the edge. The vertical margins count from the text
    // itself.
    const std::pair<float, float> places[] = {
        {std::round((w.Width() - wide) / 2), kTop},
        {w.Width() - kMargin - tk::Label::kPlatePadX - wide, kTop},
        {kMargin + tk::Label::kPlatePadX, kTop},
        {w.Width() - kMargin - tk::Label::kPlatePadX - wide, w.Height() - kMargin - high},
        {kMargin + tk::Label::kPlatePadX, w.Height() - kMargin - high},
    };
    for (const auto& [x, y] : places) {
        // Tested with the plate's padding included, since the dark plate would cover a
        // neighbouring text as much as the letters would.
        const Box b{x - tk::Label::kPlatePadX, y - tk::Label::kPlatePadY,
                    x + wide + tk::Label::kPlatePadX, y + high + tk::Label::kPlatePadY};
        if (!CoversAnyText(w, b)) {
            l->SetPosition(x, y);
            return;
        }
    }
    // Nowhere clear (the options screen, whose own rows say the volume): not shown this time.
    l->SetVisible(false);
}

GameWindow::~GameWindow() = default;
