#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/Files.h"
#include "toolkit/Picture.h"
#include "toolkit/Random.h"

namespace tk {
class Image;
class Label;
class FadeEffect;
}  // namespace tk

// Scene rectangle in whole pixels, built from float positions by rounding halves to even.
struct TRect {
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TRect&) const = default;
};

// One falling item.
struct Fruits {
    tk::Image* ImageL = nullptr;     // its picture in FRUITS2
    double Speed = 0.0;              // vertical pixels per round tick; negative while rising
    std::int32_t types = 0;          // 1..16 food, 50..55 bonus
    tk::FadeEffect* Fade = nullptr;  // attached to ImageL, destroyed with it
    std::int32_t RightLeft =
        0;  // 0 straight down, 1 thrown from the right, 2 from the left, 3 bounced
};

// One floating text tag.
struct Lables {
    tk::Label* Text = nullptr;  // its label in TEXTTAGS3
    double Speed = 0.0;         // pixels per round tick
    std::int32_t Angle = 0;     // degrees, 0 right, 90 up
    double LiveTime = 0.0;      // removed at 0 or less
    double Transparent = 0.0;   // alpha 0..255
    double R = 0.0, G = 0.0, B = 0.0;
};

// One high-score entry, laid out exactly as a 108-byte slot of Records.dat: a length byte,
// 100 name bytes (single-byte code page 1251), 3 fill bytes, a little-endian 32-bit score.
struct RecRecords {
    std::uint8_t Name[101] = {};  // Name[0] is the length 0..100
    std::uint8_t Fill[3] = {};
    std::int32_t Score = 0;
};
static_assert(sizeof(RecRecords) == 108, "a table entry is one 108-byte slot of Records.dat");

using FruitsMass = std::vector<Fruits>;
using LablesMass = std::vector<Lables>;
using Recs = std::array<RecRecords, 11>;          // places 1..10; [0] unused
using FruitImages = std::array<tk::Bitmap, 201>;  // by item type 1..200; [0] unused
// [part 1..5][facing 1..2][frame 1..10]; index 0 of each unused.
using OrcImages = std::array<std::array<std::array<tk::Bitmap, 11>, 3>, 6>;

// The whole game state: one instance, shared by reference with every handler.
struct GameState {
    // Round flow
    std::int32_t Pause = 0;     // 1: no round runs; 0: a round runs
    std::int32_t gameTime = 0;  // seconds left in the round
    std::int32_t Scoree = 0;    // score of the running (or last) round
    std::int32_t Location = 0;  // 1 or 2
    std::int32_t OrcMove = 0;   // remaining transition distance, steps of 20

    // Falling items
    std::int32_t FallingCurrent = 0;  // round ticks to the next wave (counts down by 5, or 1)
    std::int32_t FallingSpeed = 0;    // value the countdown restarts from
    std::int32_t NumOfFall = 0;       // items per wave
    std::int32_t BonusChance = 0;     // seconds until a bonus is due
    std::int32_t MuchFruits = 0;      // live items, in FallingItems[1..MuchFruits]
    FruitsMass FallingItems;
    FruitImages FruitBMPs;
    std::int32_t LastEated = 0;  // category of the last food eaten, 0 before any
    std::int32_t Row = 0;        // combo: same-category catches in a row after the first
    std::int32_t NowEated = 0;   // category of the item being eaten
    TRect Fruit;                 // catch square of the item being tested
    TRect Mounth;                // the orc's mouth

    // The orc
    double Speed = 0.0;                      // step in pixels per movement tick
    double SpeedR = 0.0, SpeedL = 0.0;       // location 2 drives
    double SpeedY = 0.0;                     // upward jump speed, pixels per movement tick
    std::int32_t Jump = 0;                   // 0 ground, 1 charging, 2 airborne
    double Fatty = 0.0;                      // girth 1.0..5.0 in steps of 0.5
    std::int32_t RightLeftMove = 0;          // 0 standing, 1 walking right, 2 walking left
    std::int32_t RightLeftLast = 0;          // facing: 1 right, 2 left
    std::int32_t X_LeftH = 0, X_RightH = 0;  // hand offsets from the anchor
    std::int32_t Y_Head = 0, Y_Chest = 0, Y_LeftH = 0, Y_RightH = 0;  // heights above the anchor
    std::int32_t Anim_i = 0, Anim_j = 0;    // walk cycle frame 1..3 and direction
    std::int32_t Anim_i2 = 0, Anim_j2 = 0;  // chewing counter and direction
    std::int32_t ORCEAT = 0;                // head frame while chewing
    bool Eating = false;
    OrcImages OrcImg;

    // Buff levels in seconds; a buff runs while its level is 0 or more.
    double Buff1 = 0.0;  // slow time
    double Buff3 = 0.0;  // points become seconds
    double Buff4 = 0.0;  // speed
    double Buff5 = 0.0;  // magnet
    double Buff6 = 0.0;  // sponge

    // Floating tags
    std::int32_t MuchLables = 0;  // live tags, in Tags[1..MuchLables]
    LablesMass Tags;

    // High scores
    Recs RecordsLoad{};
    RecRecords RecordsLoadS{};
    tk::RecordFile RecordFile{sizeof(RecRecords)};
    std::string Recordss;    // the list line being built
    std::int32_t LItem = 0;  // the list line whose font is being set (position from 1)

    // Shell
    std::string Path;  // the game folder, ending in '/'

    tk::Random Rng;  // the one random generator
};
