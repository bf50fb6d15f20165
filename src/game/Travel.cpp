/*
 * Drives the music and the menu's visibility while the orc walks between the two locations.
 * StartTransition sets up the walk, then TransitionTick has to be called repeatedly until it
 * returns true; the positions advance in StepTransition, and its result decides here when to swap
 * tracks, fade or bring the menu back. MusicLoopTick restarts whichever track is loaded.
 */
#include "game/Travel.h"

#include <cstdlib>

#include "game/Game.h"
#include "menu/Menu.h"
#include "toolkit/Files.h"

namespace {

// The music's volume: as it plays, and as a new track starts halfway; it fades by
// kFadeStep a transition tick, down before the switch and up after it.
constexpr float kMusicVolume = 0.8f;
constexpr float kSwitchedTrackVolume = 0.6f;
// Over about 100 ticks each way this takes 0.8 down to 0.6, and the new track from 0.6 back to
// 0.8.
constexpr double kFadeStep = 0.002;

// One volume step of the fade, kept in single precision.
void StepVolume(tk::MediaPlayer& music, double delta) {
    music.SetVolume(static_cast<float>(static_cast<double>(music.Volume()) + delta));
}

}  // namespace

void StartMusic(Game& g) {
    g.window.music->SetFileName(g.folder + "music/main.mp3");
    g.window.music->SetVolume(kMusicVolume);
    g.window.music->Play();
}

void StartTransition(Game& g, Location to) {
    GameWindow& w = g.window;
    // Fade steps add to the current volume, so each walk has to begin from the same level.
    w.music->SetVolume(kMusicVolume);
    BeginTransition(g.locations, g.orc, to);
    HideMenu(w);
    (to == Location::Autumn ? w.arrowToAutumn : w.arrowToMeadow)->SetVisible(false);
    w.woods->SetVisible(true);
}

bool TransitionTick(Game& g) {
    GameWindow& w = g.window;
    const TransitionStep done = StepTransition(g.locations, g.orc);
    if (done.halfway) {
        const bool toAutumn = done.towardAutumn;
        w.music->SetFileName(g.folder + (toAutumn ? "music/main2.mp3" : "music/main.mp3"));
        w.music->Play();
        w.music->SetVolume(kSwitchedTrackVolume);
        g.clocks.musicLoop.SetInterval(toAutumn ? kLoopMsAutumn : kLoopMsMeadow);
    }
    if (done.moved) {
        // The distance left carries a sign, dropped here so that both directions fade alike.
        const bool beforeSwitch = std::abs(g.locations.transitionLeft) > kTransitionHalfway;
        StepVolume(*w.music, beforeSwitch ? -kFadeStep : kFadeStep);
    }
    if (done.arrived) ShowMenu(w, g.locations.current);
    return done.arrived;
}

void MusicLoopTick(Game& g) {
    GameWindow& w = g.window;
    if (g.locations.current == Location::Meadow) g.clocks.musicLoop.SetInterval(kLoopMsMeadow);
    if (g.locations.current == Location::Autumn) g.clocks.musicLoop.SetInterval(kLoopMsAutumn);
    w.music->SetCurrentPosition(0);
    w.music->Play();
}

void ShowArrowHot(tk::Image& arrow, const std::string& folder, bool hot) {
    arrow.LoadPicture(tk::AssetPath(folder, hot ? "GUI\\ArrowRC.png" : "GUI\\ArrowR.png"));
}
