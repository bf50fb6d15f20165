#include "round/Locations.h"

#include "scene/Game.h"
#include "toolkit/Files.h"

void StartMusic(Game& g) {
    g.form.MediaPlayer1->SetFileName(g.st.Path + "music/main.mp3");
    g.form.MediaPlayer1->SetVolume(0.8f);
    g.form.MediaPlayer1->Play();
}
void ChangeLevelRightClick(Game&) {}
void ChangeLevelRightMouseEnter(Game&) {}
void ChangeLevelRightMouseLeave(Game&) {}
void ChangeLevelLeftClick(Game&) {}
void ChangeLevelLeftMouseEnter(Game&) {}
void ChangeLevelLeftMouseLeave(Game&) {}
void ChangeLTimer(Game&) {}
void MusicLoopTimer(Game&) {}
