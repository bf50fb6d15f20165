#include "round/Locations.h"

#include <cstdlib>

#include "orc/Movement.h"
#include "scene/Game.h"
#include "toolkit/Files.h"

namespace {

// Track length of each location's music: the loop interval of MusicLoop, in ms.
constexpr int kLoopMs1 = 145000;
constexpr int kLoopMs2 = 131000;

// One volume step of the fade, applied to the player's volume and kept in single precision.
void StepVolume(Game& g, double delta) {
    tk::MediaPlayer& mp = *g.form.MediaPlayer1;
    mp.SetVolume(static_cast<float>(static_cast<double>(mp.Volume()) + delta));
}

void HideMenu(TForm1& f) {
    f.NewGame->SetVisible(false);
    f.Scroll->SetVisible(false);
    f.Records->SetVisible(false);
    f.Exit->SetVisible(false);
}

// One step of a transition: 20 of OrcMove, 6 px of backdrop; the music switches halfway.
void TransitionStep(Game& g, int step, const char* track, int loopMs, float backStep) {
    GameState& s = g.st;
    TForm1& f = g.form;
    s.OrcMove += step;
    if (std::abs(s.OrcMove) == 2000) {
        f.MediaPlayer1->SetFileName(s.Path + track);
        f.MediaPlayer1->Play();
        f.MediaPlayer1->SetVolume(0.6f);
        f.MusicLoop->SetInterval(loopMs);
    }
    StepVolume(g, std::abs(s.OrcMove) > 2000 ? -0.002 : 0.002);
    f.Woods->SetX(f.BackIm->X() + 811);  // the backdrop's x before this tick's move
    f.BackIm->SetX(f.BackIm->X() + backStep);
}

}  // namespace

void StartMusic(Game& g) {
    g.form.MediaPlayer1->SetFileName(g.st.Path + "music/main.mp3");
    g.form.MediaPlayer1->SetVolume(0.8f);
    g.form.MediaPlayer1->Play();
}

void ChangeLevelRightClick(Game& g) {
    GameState& s = g.st;
    TForm1& f = g.form;
    f.MediaPlayer1->SetVolume(0.8f);
    s.Location = 2;
    f.ChangeLevelRight->SetVisible(false);
    HideMenu(f);
    s.OrcMove = 4000;
    // Facing right and walking on the spot; the hand offsets already face right in the menu.
    s.RightLeftLast = 1;
    s.RightLeftMove = 1;
    f.RightIm->BringToFront();
    f.LeftIm->SendToBack();
    f.ChangeL->SetEnabled(true);
    f.Woods->SetVisible(true);
}

void ChangeLevelLeftClick(Game& g) {
    GameState& s = g.st;
    TForm1& f = g.form;
    s.Location = 1;
    f.MediaPlayer1->SetVolume(0.8f);
    f.ChangeLevelLeft->SetVisible(false);
    HideMenu(f);
    s.OrcMove = -4000;
    WalkLeftPreset(g);  // facing left, walking on the spot while the backdrop scrolls
    f.ChangeL->SetEnabled(true);
    f.Woods->SetVisible(true);
}

void ChangeLevelRightMouseEnter(Game& g) {
    g.form.ChangeLevelRight->LoadPicture(tk::AssetPath(g.st.Path, "GUI\\ArrowRC.png"));
}
void ChangeLevelRightMouseLeave(Game& g) {
    g.form.ChangeLevelRight->LoadPicture(tk::AssetPath(g.st.Path, "GUI\\ArrowR.png"));
}
void ChangeLevelLeftMouseEnter(Game& g) {
    g.form.ChangeLevelLeft->LoadPicture(tk::AssetPath(g.st.Path, "GUI\\ArrowRC.png"));
}
void ChangeLevelLeftMouseLeave(Game& g) {
    g.form.ChangeLevelLeft->LoadPicture(tk::AssetPath(g.st.Path, "GUI\\ArrowR.png"));
}

// 10 ms. A transition is 200 ticks: the music fades down for 99, switches on the 100th and
// fades up again; the backdrop scrolls 1200 px and Woods follows it one tick behind.
void ChangeLTimer(Game& g) {
    GameState& s = g.st;
    TForm1& f = g.form;
    if (s.OrcMove >= 20) TransitionStep(g, -20, "music/main2.mp3", kLoopMs2, -6.0f);
    if (s.OrcMove <= -20) TransitionStep(g, 20, "music/main.mp3", kLoopMs1, 6.0f);
    if (s.OrcMove == 0) {
        if (s.Location == 2)
            f.ChangeLevelLeft->SetVisible(true);
        else
            f.ChangeLevelRight->SetVisible(true);
        f.NewGame->SetVisible(true);
        f.Records->SetVisible(true);
        f.Exit->SetVisible(true);
        StandRightPreset(g);
        f.ChangeL->SetEnabled(false);
    }
}

void MusicLoopTimer(Game& g) {
    GameState& s = g.st;
    TForm1& f = g.form;
    if (s.Location == 1) f.MusicLoop->SetInterval(kLoopMs1);
    if (s.Location == 2) f.MusicLoop->SetInterval(kLoopMs2);
    f.MediaPlayer1->SetCurrentPosition(0);
    f.MediaPlayer1->Play();
}
