#pragma once
#include <array>
#include <string>

#include "items/FallingItems.h"
#include "locations/Locations.h"
#include "orc/Orc.h"
#include "records/HighScores.h"
#include "round/Round.h"
#include "scene/GameWindow.h"
#include "tags/Tags.h"
#include "toolkit/Picture.h"

// The view: the pictures the model names, and the step that writes the model into the scene's
// controls. The rules never touch a control; whatever they changed reaches the scene here.

// The orc's pictures, indexed as OrcFrame: [part 1..5][facing 1..2][frame 1..10]; index 0 of
// each is unused and stays empty.
using OrcPictures = std::array<std::array<std::array<tk::Bitmap, 11>, 3>, 6>;

// The item pictures by kind: slots 1..16 and 50..55 hold a picture, the rest stay empty.
using ItemPictures = std::array<tk::Bitmap, kItemPictureSlots>;

struct ModelPictures {
    OrcPictures orc;
    ItemPictures items;
};

// Loads the 34 body pictures from the game folder. A missing file raises tk::Error naming it.
void LoadOrcPictures(OrcPictures& pictures, const std::string& folder);
// Loads the 22 item pictures from the game folder. A missing file raises tk::Error naming it.
void LoadItemPictures(ItemPictures& pictures, const std::string& folder);

// The orc's five parts: their places, their pictures, and which hand is drawn in front.
void ShowOrc(const Orc& orc, const OrcPictures& pictures, OrcControls& body);

// One picture for each live item in the layer, in slot order (oldest at the back): a picture
// comes for a new item and the last one goes with a removal, as the slots do.
void ShowItems(const FallingItems& items, const ItemPictures& pictures, tk::Control& layer);

// One label for each live tag in the layer, in slot order (later tags on top), as for items.
void ShowTags(const Tags& tags, tk::Control& layer);

// The gauges rise 8 px per second of buff above the scene's bottom edge.
void ShowGauges(const Buffs& buffs, BuffGauges& gauges);
// The plates' texts: the round's score, and the seconds left on its clock.
void ShowScore(const Round& round, tk::Label& scoreLabel, const Texts& texts);
void ShowTime(const Round& round, tk::Label& timeLabel, const Texts& texts);
// Refills the records list with the table's lines, underlining place `underline` (0: none).
void FillList(const HighScores& table, tk::ListBox& list, std::int32_t underline);

struct Game;
// Writes the whole model into the scene. Run at the end of every handler that changes it;
// the controls only change where the model did, so an unchanged model draws nothing anew.
void ShowModel(Game& g);
