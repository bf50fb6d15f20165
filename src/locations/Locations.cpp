#include "locations/Locations.h"

#include <cstdlib>

#include "menu/Menu.h"
#include "toolkit/Files.h"

namespace {

// A transition runs kTransitionLength down to 0 in steps of kTransitionStep, one a transition
// tick (200 ticks: 3.125 s at 64 Hz); the track switches halfway.
constexpr std::int32_t kTransitionLength = 4000;
constexpr std::int32_t kTransitionStep = 20;
constexpr std::int32_t kTrackSwitchAt = kTransitionLength / 2;
constexpr float kBackdropStep = 6.0f;  // px the backdrop scrolls a transition tick
// The woods' x from the backdrop's: they sweep past in front of it.
constexpr float kWoodsFromBackdrop = 811.0f;
// The music's volume: as it plays, and as a new track starts halfway; it fades by
// kFadeStep a transition tick, down before the switch and up after it.
constexpr float kMusicVolume = 0.8f;
constexpr float kSwitchedTrackVolume = 0.6f;
constexpr double kFadeStep = 0.002;

// One volume step of the fade, kept in single precision.
void StepVolume(tk::MediaPlayer& music, double delta) {
    music.SetVolume(static_cast<float>(static_cast<double>(music.Volume()) + delta));
}

// One step of a transition: the distance and the backdrop one step on; the music switches
// halfway.
void TransitionStep(Locations& locations, GameWindow& w, tk::Timer& musicLoop,
                    const std::string& folder, int step, const char* track, int loopMs,
                    float backdropStep) {
    locations.transitionLeft += step;
    if (std::abs(locations.transitionLeft) == kTrackSwitchAt) {
        w.music->SetFileName(folder + track);
        w.music->Play();
        w.music->SetVolume(kSwitchedTrackVolume);
        musicLoop.SetInterval(loopMs);
    }
    StepVolume(*w.music,
               std::abs(locations.transitionLeft) > kTrackSwitchAt ? -kFadeStep : kFadeStep);
    w.woods->SetX(w.backdrop->X() + kWoodsFromBackdrop);  // the backdrop's x before this move
    w.backdrop->SetX(w.backdrop->X() + backdropStep);
}

}  // namespace

void StartMusic(GameWindow& window, const std::string& folder) {
    window.music->SetFileName(folder + "music/main.mp3");
    window.music->SetVolume(kMusicVolume);
    window.music->Play();
}

void StartTransition(Locations& locations, Orc& orc, GameWindow& window, Location to) {
    window.music->SetVolume(kMusicVolume);
    locations.current = to;
    HideMenu(window);
    const bool toAutumn = to == Location::Autumn;
    (toAutumn ? window.arrowToAutumn : window.arrowToMeadow)->SetVisible(false);
    locations.transitionLeft = toAutumn ? kTransitionLength : -kTransitionLength;
    // Walking on the spot while the backdrop scrolls past.
    FaceWalking(orc, toAutumn ? Facing::Right : Facing::Left);
    window.woods->SetVisible(true);
}

bool TransitionTick(Locations& locations, Orc& orc, GameWindow& window, const std::string& folder,
                    tk::Timer& musicLoop) {
    if (locations.transitionLeft >= kTransitionStep)
        TransitionStep(locations, window, musicLoop, folder, -kTransitionStep, "music/main2.mp3",
                       kLoopMsAutumn, -kBackdropStep);
    if (locations.transitionLeft <= -kTransitionStep)
        TransitionStep(locations, window, musicLoop, folder, kTransitionStep, "music/main.mp3",
                       kLoopMsMeadow, kBackdropStep);
    if (locations.transitionLeft != 0) return false;
    ShowMenu(window, locations.current);
    StandFacingRight(orc);
    return true;
}

void MusicLoopTick(const Locations& locations, GameWindow& window, tk::Timer& musicLoop) {
    if (locations.current == Location::Meadow) musicLoop.SetInterval(kLoopMsMeadow);
    if (locations.current == Location::Autumn) musicLoop.SetInterval(kLoopMsAutumn);
    window.music->SetCurrentPosition(0);
    window.music->Play();
}

void ShowArrowHot(tk::Image& arrow, const std::string& folder, bool hot) {
    arrow.LoadPicture(tk::AssetPath(folder, hot ? "GUI\\ArrowRC.png" : "GUI\\ArrowR.png"));
}
