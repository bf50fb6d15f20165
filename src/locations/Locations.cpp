#include "locations/Locations.h"

#include <cstdlib>

#include "menu/Menu.h"
#include "toolkit/Files.h"

namespace {

// Track length of each location's music: the music loop's interval, in ms.
constexpr int kLoopMsMeadow = 145000;
constexpr int kLoopMsAutumn = 131000;

// One volume step of the fade, kept in single precision.
void StepVolume(tk::MediaPlayer& music, double delta) {
    music.SetVolume(static_cast<float>(static_cast<double>(music.Volume()) + delta));
}

// One step of a transition: 20 of the distance, 6 px of backdrop; the music switches halfway.
void TransitionStep(Locations& locations, GameWindow& w, const std::string& folder, int step,
                    const char* track, int loopMs, float backdropStep) {
    locations.transitionLeft += step;
    if (std::abs(locations.transitionLeft) == 2000) {
        w.music->SetFileName(folder + track);
        w.music->Play();
        w.music->SetVolume(0.6f);
        w.musicLoop->SetInterval(loopMs);
    }
    StepVolume(*w.music, std::abs(locations.transitionLeft) > 2000 ? -0.002 : 0.002);
    w.woods->SetX(w.backdrop->X() + 811);  // the backdrop's x before this tick's move
    w.backdrop->SetX(w.backdrop->X() + backdropStep);
}

}  // namespace

void StartMusic(GameWindow& window, const std::string& folder) {
    window.music->SetFileName(folder + "music/main.mp3");
    window.music->SetVolume(0.8f);
    window.music->Play();
}

void StartTransition(Locations& locations, Orc& orc, GameWindow& window, Location to) {
    window.music->SetVolume(0.8f);
    locations.current = to;
    HideMenu(window);
    const bool toAutumn = to == Location::Autumn;
    (toAutumn ? window.arrowToAutumn : window.arrowToMeadow)->SetVisible(false);
    locations.transitionLeft = toAutumn ? 4000 : -4000;
    // Walking on the spot while the backdrop scrolls past.
    FaceWalking(orc, window.orc, toAutumn ? Facing::Right : Facing::Left);
    window.locationTransition->SetEnabled(true);
    window.woods->SetVisible(true);
}

void TransitionTick(Locations& locations, Orc& orc, GameWindow& window, const std::string& folder) {
    if (locations.transitionLeft >= 20)
        TransitionStep(locations, window, folder, -20, "music/main2.mp3", kLoopMsAutumn, -6.0f);
    if (locations.transitionLeft <= -20)
        TransitionStep(locations, window, folder, 20, "music/main.mp3", kLoopMsMeadow, 6.0f);
    if (locations.transitionLeft == 0) {
        ShowMenu(window, locations.current);
        StandFacingRight(orc, window.orc);
        window.locationTransition->SetEnabled(false);
    }
}

void MusicLoopTick(const Locations& locations, GameWindow& window) {
    if (locations.current == Location::Meadow) window.musicLoop->SetInterval(kLoopMsMeadow);
    if (locations.current == Location::Autumn) window.musicLoop->SetInterval(kLoopMsAutumn);
    window.music->SetCurrentPosition(0);
    window.music->Play();
}

void ShowArrowHot(tk::Image& arrow, const std::string& folder, bool hot) {
    arrow.LoadPicture(tk::AssetPath(folder, hot ? "GUI\\ArrowRC.png" : "GUI\\ArrowR.png"));
}
