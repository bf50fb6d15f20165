// The message a score fails to parse with ("" if it parses).
#pragma once
#include <string>

#include "../../tools/musicgen/score.hpp"

inline std::string score_error(const std::string& text) {
    try {
        musicgen::parse_score(text, "t.score");
    } catch (const musicgen::ScoreError& e) {
        return e.what();
    }
    return "";
}
