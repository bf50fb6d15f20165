#pragma once
#include <array>
#include <memory>
#include <string>

#include "common/Texts.h"
#include "toolkit/App.h"
#include "toolkit/Scene.h"
#include "toolkit/Sound.h"

// The five pictures the orc is made of. The feet's position is the orc's anchor: every other
// part is placed around it.
struct OrcControls {
    tk::Rect* group;  // holds the five parts; their order is the order they overlap in
    tk::Image* leftHand;
    tk::Image* chest;
    tk::Image* rightHand;
    tk::Image* head;
    tk::Image* feet;
};

// The buff gauges along the bottom edge: each rises while its buff runs.
struct BuffGauges {
    tk::Image* pointsToTime;
    tk::Image* slowTime;
    tk::Image* magnet;
    tk::Image* doubleSpeed;
    tk::Image* sponge;
};

// The screens over the scene (the pause menu, the options, how to play, a question): a title,
// rows of text the player chooses from or reads, a note under them, and the pictures how to
// play shows beside its lines, and the keys of the board a name is picked on, each a cap and
// its letter. Hidden until needed.
inline constexpr int kPanelRows = 20;
inline constexpr int kPanelPictures = 10;
inline constexpr int kPanelKeys = 77;
struct MenuPanel {
    tk::Image* backdrop;  // dims the scene further, behind every screen but the pause menu
    tk::Label* title;
    std::array<tk::Label*, kPanelRows> rows;
    tk::Label* note;
    std::array<tk::Image*, kPanelPictures> pictures;
    std::array<tk::Image*, kPanelKeys> keyCaps;
    std::array<tk::Label*, kPanelKeys> keyLabels;
};

// The game window and the whole scene, 800 x 600. Controls are created in drawing order (later
// ones on top). The game's clocks are not the window's: see game/Clocks.h.
class GameWindow : public tk::Form {
  public:
    explicit GameWindow(tk::Application& app);
    ~GameWindow() override;

    tk::Image* backdrop;  // 2000 px wide: each location shows its own stretch
    tk::Rect* exitButton;
    tk::Rect* newGameButton;
    std::unique_ptr<tk::MediaPlayer> music;
    std::unique_ptr<tk::SoundEffects> effects;

    OrcControls orc;
    tk::Rect* itemLayer;  // the falling items, oldest at the back
    tk::Rect* tagLayer;   // the floating tags
    tk::Rect* hud;        // plates, the woods, the location arrow, the records scroll
    tk::Rect* scorePlate;
    tk::Label* scoreLabel;
    tk::Rect* timePlate;
    tk::Label* timeLabel;
    tk::Image* woods;  // sweeps past in front during a location transition
    tk::Image* arrowToAutumn;
    tk::Image* recordsScroll;
    tk::ListBox* recordsList;
    tk::Image* arrowToMeadow;
    tk::Rect* recordsButton;
    BuffGauges gauges;
    // The menu's own screens, below Exit where nothing else sits.
    tk::Rect* optionsButton;
    tk::Rect* helpButton;

    // Over everything: the pause (a dimmed scene, its title and how to go on) and the volume
    // shown for a moment after the player changed it. Hidden until needed. Created after every
    // part of the game, so none of them changes what the game's own controls do.
    tk::Rect* overlay;  // holds the four below, in front of the whole scene
    tk::Image* pauseOverlay;
    tk::Label* pauseTitle;
    tk::Label* pauseHint;
    MenuPanel panel;
    tk::Label* volumeLabel;
};

// The window's fixed texts in the language of `texts`: the time plate's placeholder (while the
// plate is hidden) and the pause banners, centred again.
void ShowTexts(GameWindow& w, const Texts& texts);
// Shows `text` in the volume label, centred near the top (its clock hides it again).
void ShowVolumeLabel(GameWindow& w, const std::string& text);
// The volume label, while it shows, where it covers no text of the screen in front: near the top
// in the middle, else a corner; hidden where every place would cover some.
void PlaceVolumeLabel(GameWindow& w);
