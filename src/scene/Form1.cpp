/*
 * Builds the game window as a tree of controls. The helpers allocate a control under a given
 * parent, name and place it, and the constructor calls them from back to front while creating the
 * timers and the music player in between. No event is connected here: the controls and timers do
 * nothing of the game's until Game binds their handlers. Controls are held as raw pointers within
 * the tree, timers and player through unique_ptr.
 */
#include "scene/Form1.h"

#include "scene/Embedded.h"

namespace {

// Coordinates count from the parent's corner, so moving a parent carries its children along.
tk::Image* MakeImage(tk::Control* parent, const char* name, float x, float y, float w, float h) {
    auto* c = new tk::Image(parent);
    c->name = name;
    c->SetPosition(x, y);
    c->SetSize(w, h);
    return c;
}

// Only the kind of fill is chosen here; rectangles with a Picture fill get no picture from this
// constructor.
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

// Labels start hidden and share one place, 8,5 inside their panel; EndRound hides them again after
// a round.
tk::Label* MakeLabel(tk::Control* parent, const char* name, float w, const char* text) {
    auto* l = new tk::Label(parent);
    l->name = name;
    l->SetPosition(8, 5);
    l->SetSize(w, 31);
    tk::FontSpec f;
    f.family = "Comic Sans MS";
    f.size = 18;
    f.bold = true;
    l->SetFont(f);
    l->SetFontColor(tk::Color{255, 255, 0, 255});
    l->SetText(text);
    l->SetVisible(false);
    return l;
}

}  // namespace

TForm1::TForm1(tk::Application& app) : tk::Form(800, 600) {
    caption = "Munchfall";
    fonts = app.Fonts();
    auto& sched = app.Timers();

    // The width covers a whole transition: 200 ticks of 6 px move the backdrop 1200 px, and 1200 +
    // 800 of window make 2000.
    BackIm = MakeImage(this, "BackIm", 0, 0, 2000, 600);
    SetEmbedded(BackIm, Embedded::Backdrop);
    Exit = MakeRect(this, "Exit", 568, 232, 200, 100, tk::FillKind::Picture);
    NewGame = MakeRect(this, "NewGame", 560, 8, 200, 100, tk::FillKind::Picture);
    MoveTimer = std::make_unique<tk::Timer>(sched, "MoveTimer", 4, false);
    AnimTimer = std::make_unique<tk::Timer>(sched, "AnimTimer", 100, true);
    Menu = std::make_unique<tk::Timer>(sched, "Menu", 1000, true);
    Timer1 = std::make_unique<tk::Timer>(sched, "Timer1", 5, false);
    MediaPlayer1 = std::make_unique<tk::MediaPlayer>(&app.GetPlatform().Audio());
    // Same length as kLoopMs1, for location 1's track; TransitionStep changes it when the music
    // switches.
    MusicLoop = std::make_unique<tk::Timer>(sched, "MusicLoop", 145000, true);

    ORC1 = MakeRect(this, "ORC1", 0, 0, 50, 50, tk::FillKind::Transparent);
    // Apart from FootIm, the parts lie left of the window at first: LeftIm ends at -232 + 192 =
    // -40.
    LeftIm = MakeImage(ORC1, "LeftIm", -232, 70, 192, 192);
    ChestIm = MakeImage(ORC1, "ChestIm", -226, 14, 192, 192);
    RightIm = MakeImage(ORC1, "RightIm", -194, 86, 192, 192);
    HeadIm = MakeImage(ORC1, "HeadIm", -194, 32, 192, 192);
    FootIm = MakeImage(ORC1, "FootIm", 102, 414, 192, 192);

    FRUITS2 = MakeRect(this, "FRUITS2", 0, 0, 200, 100, tk::FillKind::None);
    // CreateTag hangs its labels here. Made after ORC1 and before GUI4, this layer draws tags over
    // the orc but under the panels.
    TEXTTAGS3 = MakeRect(this, "TEXTTAGS3", 0, 0, 200, 100, tk::FillKind::None);
    GUI4 = MakeRect(this, "GUI4", 0, 0, 200, 100, tk::FillKind::None);
    ScoreRec = MakeRect(GUI4, "ScoreRec", 0, 552, 185, 52, tk::FillKind::Picture);
    Score = MakeLabel(ScoreRec, "Score", 593, "Score");
    TimeRec = MakeRect(GUI4, "TimeRec", 616, 552, 185, 52, tk::FillKind::Picture);
    Time = MakeLabel(TimeRec, "Time", 168, "Время : ");
    // Starts just past the right edge of the 800 px window; each transition tick places it from
    // the backdrop's x.
    Woods = MakeImage(GUI4, "Woods", 800, 0, 248, 314);
    SetEmbedded(Woods, Embedded::Woods);
    Woods->SetVisible(false);
    ChangeLevelRight = MakeImage(GUI4, "ChangeLevelRight", 648, 552, 113, 49);
    SetEmbedded(ChangeLevelRight, Embedded::Arrow);
    ChangeLevelRight->SetSmooth(true);
    Scroll = MakeImage(GUI4, "Scroll", 48, 0, 473, 577);
    SetEmbedded(Scroll, Embedded::Parchment);
    Scroll->SetVisible(false);
    // As a child of Scroll the list shows and hides with it, so other code switches only Scroll.
    ListBox1 = new tk::ListBox(Scroll);
    ListBox1->name = "ListBox1";
    ListBox1->SetPosition(88, 112);
    ListBox1->SetSize(313, 361);
    // Ten places need 10 * 35 = 350 px, which fits the height of 361.
    ListBox1->SetItemHeight(35);

    ChangeLevelLeft = MakeImage(this, "ChangeLevelLeft", 32, 551, 113, 49);
    SetEmbedded(ChangeLevelLeft, Embedded::Arrow);
    ChangeLevelLeft->SetSmooth(true);
    // Both arrows use one picture, here and on hover, so this half turn is what makes the left one
    // point left.
    ChangeLevelLeft->SetRotationAngle(180);
    ChangeLevelLeft->SetVisible(false);
    ChangeL = std::make_unique<tk::Timer>(sched, "ChangeL", 10, false);
    Records = MakeRect(this, "Records", 568, 120, 200, 100, tk::FillKind::Picture);

    struct Gauge {
        tk::Image** slot;
        const char* name;
        float x;
        Embedded pic;
    };
    // Row order is creation order, not left to right; slot points at the form's member, which the
    // loop fills.
    const Gauge gauges[] = {{&InvertBuff, "InvertBuff", 288, Embedded::GaugeInvert},
                            {&SlowBuff, "SlowBuff", 228, Embedded::GaugeSlow},
                            {&magnetBuff, "magnetBuff", 352, Embedded::GaugeMagnet},
                            {&SpeedBuff, "SpeedBuff", 416, Embedded::GaugeSpeed}};
    for (const Gauge& g : gauges) {
        *g.slot = MakeImage(this, g.name, g.x, 538, 50, 174);
        SetEmbedded(*g.slot, g.pic);
        (*g.slot)->SetSmooth(true);
    }
    AmAmTimer = std::make_unique<tk::Timer>(sched, "AmAmTimer", 100, true);
    SpongeBuff = MakeImage(this, "SpongeBuff", 480, 538, 50, 174);
    SetEmbedded(SpongeBuff, Embedded::GaugeSponge);
    SpongeBuff->SetSmooth(true);
}

// The timers and the player are members, so they are destroyed before the base class part of the
// form.
TForm1::~TForm1() = default;

// Kept by hand: a control added to the constructor must be added here at the same place in the
// order. Timers are not controls and stay out.
std::vector<tk::Control*> TForm1::Named() const {
    return {BackIm,     Exit,      NewGame,         ORC1,    LeftIm,     ChestIm,
            RightIm,    HeadIm,    FootIm,          FRUITS2, TEXTTAGS3,  GUI4,
            ScoreRec,   Score,     TimeRec,         Time,    Woods,      ChangeLevelRight,
            Scroll,     ListBox1,  ChangeLevelLeft, Records, InvertBuff, SlowBuff,
            magnetBuff, SpeedBuff, SpongeBuff};
}
