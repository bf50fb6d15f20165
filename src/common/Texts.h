#pragma once
#include <cstdint>
#include <string>

// Every text the game shows the player, in one place. The game speaks Russian.
namespace texts {

inline constexpr const char* kWindowCaption = "Munchfall";

// The score and time plates. Before the first round the labels hold these placeholders
// (they are hidden until a round starts).
inline constexpr const char* kScorePlaceholder = "Score";
inline constexpr const char* kTimePlaceholder = "Время : ";
inline std::string Score(std::int32_t points) {
    return "Счет : " + std::to_string(points) + " Очков";
}
inline std::string TimeLeft(std::int32_t seconds) {
    return "Время : " + std::to_string(seconds) + " сек.";
}

// Tags over a catch: "+1" for a single catch, "+<gain> КОМБО X<n>!" within a combo of n
// (the X is Latin).
inline std::string Gain(std::int32_t gain, std::int32_t comboRow) {
    if (comboRow == 0) return "+" + std::to_string(gain);
    return "+" + std::to_string(gain) + " КОМБО X" + std::to_string(comboRow + 1) + "!";
}
inline constexpr const char* kPenalty = "-10 секунд!";
inline constexpr const char* kSlowTime = "Замедление времени!";
inline constexpr const char* kPlusTenSeconds = "+10 секунд!";
inline constexpr const char* kPointsToTime = "Время вместо очков!";
inline constexpr const char* kDoubleSpeed = "Ускорение!";
inline constexpr const char* kMagnet = "Магнит!";
inline constexpr const char* kSponge = "Губка!";

// The round-end box.
inline std::string RoundEndWithPlace(std::int32_t points, std::int32_t place) {
    return "Поздравляю, вы набрали " + std::to_string(points) + " очков и попали на " +
           std::to_string(place) + " место в таблице рекордов!";
}
inline std::string RoundEnd(std::int32_t points) {
    return "Поздравляю, вы набрали " + std::to_string(points) + " очков.";
}

// The pause over a round, and how to go on.
inline constexpr const char* kPaused = "Пауза";
inline constexpr const char* kPauseHint = "Нажмите P, Esc или щёлкните мышью, чтобы продолжить";

// The player's volume, shown for a moment after a change: 0..100 in steps of 10.
inline std::string Volume(int percent) {
    return "Громкость " + std::to_string(percent) + " %";
}
inline constexpr const char* kSoundOff = "Звук выключен";

// The name a result is entered under when the player's own cannot be used.
inline constexpr const char* kUnknownPlayer = "Unknown";

}  // namespace texts
