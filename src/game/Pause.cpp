#include "game/Pause.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "appinfo/GameInfo.h"
#include "common/Actions.h"
#include "common/Texts.h"
#include "game/Game.h"
#include "game/Screens.h"
#include "toolkit/Keyboard.h"
#include "toolkit/Settings.h"

namespace {

constexpr int kVolumeStep = 10;  // percent

bool CanPause(const Game& g) {
    return g.round.Running() && !g.app.OpenMessage() && !g.app.Paused();
}

bool IsPauseKey(const Game& g, tk::ActionId key) {
    if (key == Action::Pause) return true;
    // Escape is the message box's key too; it pauses while the settings bind it to the pause.
    return key == Action::Cancel &&
           tk::KeyBindings(GameInfo().controls, g.settings.keys).Bound("Escape", Action::Pause);
}

// The keys bound to the pause, as the hint names them: "P, Pause, Esc".
std::string PauseKeys(const Game& g) {
    std::string list;
    auto it = g.settings.keys.find("pause");
    const std::vector<std::string> keys =
        it != g.settings.keys.end() ? it->second : GameInfo().controls.DefaultKeysOf("pause");
    const tk::KeyBindings bindings(GameInfo().controls, g.settings.keys);
    std::vector<std::string> named;
    for (const std::string& k : keys) {
        const std::string name = tk::CanonicalKeyName(k);
        // Only the keys that do pause: one bound to an action before it does that instead.
        const bool pauses = bindings.Of(name) == Action::Pause || name == "Escape";
        if (name.empty() || !pauses || std::find(named.begin(), named.end(), name) != named.end())
            continue;
        named.push_back(name);
        list += (list.empty() ? "" : ", ") + Texts::KeyCaption(name);
    }
    return list;
}

void ShowPauseOverlay(GameWindow& w, bool shown) {
    w.pauseOverlay->SetVisible(shown);
    w.pauseTitle->SetVisible(shown);
    w.pauseHint->SetVisible(shown);
}

void SoundChanged(Game& g) {
    ApplySoundSettings(g);
    ShowVolumeLabel(g.window,
                    g.settings.mute ? g.texts.SoundOff() : g.texts.Volume(g.settings.volume));
    g.clocks.volumeLabelTimer.SetEnabled(false);  // a fresh 1.5 s from this change
    g.clocks.volumeLabelTimer.SetEnabled(true);
    PlaceVolumeLabel(g.window);
    if (g.settingsChanged) g.settingsChanged(g.settings);
}

// A pause key or Start: pauses a running round, resumes a paused one. Returns whether it did
// either.
bool TogglePause(Game& g) {
    if (RoundPaused(g)) {
        ResumeRound(g);
        return true;
    }
    if (CanPause(g)) {
        PauseRound(g);
        return true;
    }
    return false;
}

}  // namespace

void PauseRound(Game& g) {
    if (g.app.Paused()) return;
    g.app.Pause();
    g.window.music->Pause();
    g.window.effects->PauseAll();
    RefreshPauseHint(g);
    ShowPauseOverlay(g.window, true);
    OpenPanel(g, Panel::PauseMenu);
}

void RefreshPauseHint(Game& g) {
    g.window.pauseHint->SetText(g.texts.PauseMenuHint(PauseKeys(g)));
    g.window.pauseHint->SetX((g.window.Width() - g.window.pauseHint->Width()) / 2);
}

void ResumeRound(Game& g) {
    if (!g.app.Paused()) return;
    CloseAllPanels(g);
    ShowPauseOverlay(g.window, false);
    g.window.effects->ResumeAll();
    g.window.music->Resume();
    g.app.Resume();
}

bool RoundPaused(const Game& g) {
    return g.app.Paused();
}

bool OnPlayerInput(Game& g, const tk::Event& ev) {
    switch (ev.type) {
        case tk::Event::FocusLost:
            if (g.settings.pauseOnFocusLoss && CanPause(g)) PauseRound(g);
            return false;
        case tk::Event::PointerDown:
            if (!RoundPaused(g)) return false;
            ResumeRound(g);
            return true;  // the click ends the pause and does nothing else
        case tk::Event::PadDown:
            return ev.button == tk::PadButton::Start && TogglePause(g);  // Start closes a box
        case tk::Event::KeyDown:
            if (IsPauseKey(g, ev.key)) return TogglePause(g);  // Escape still closes a box
            if (ev.key == Action::Mute) {
                ToggleMute(g);
                return true;
            }
            if (ev.key == Action::VolumeDown || ev.key == Action::VolumeUp) {
                StepVolume(g, ev.key == Action::VolumeUp ? 1 : -1);
                return true;
            }
            return false;
        default:
            return false;
    }
}

void ApplySoundSettings(Game& g) {
    const float master =
        g.settings.mute ? 0.0f : static_cast<float>(std::clamp(g.settings.volume, 0, 100)) / 100;
    g.window.music->SetMasterVolume(master);
    g.window.effects->SetMasterVolume(master);
}

void StepVolume(Game& g, int steps) {
    int v = std::clamp(g.settings.volume, 0, 100) / kVolumeStep * kVolumeStep;
    g.settings.volume = std::clamp(v + steps * kVolumeStep, 0, 100);
    g.settings.mute = false;
    SoundChanged(g);
}

void ToggleMute(Game& g) {
    g.settings.mute = !g.settings.mute;
    SoundChanged(g);
}

void OnVolumeLabelTimer(Game& g) {
    g.window.volumeLabel->SetVisible(false);
    g.clocks.volumeLabelTimer.SetEnabled(false);
}
