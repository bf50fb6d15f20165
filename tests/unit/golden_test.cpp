// A recorded play: what two whole rounds compute, dumped at moments through the runner, must
// stay what it was when it was recorded. Any change to a rule, an order of draws or a timer
// shows up here as a difference in a named field.
//
// To record anew after an intended change of the rules: MUNCHFALL_RECORD_GOLDEN=1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "TestGame.h"

namespace {

constexpr int kMoments[] = {30000, 60000, 121500, 124500, 190500, 249000, 259500};

// The folder's own paths differ from run to run; nothing else may.
nlohmann::json WithoutPaths(nlohmann::json j) {
    j.erase("Path");
    j["MediaPlayer1"].erase("FileName");
    return j;
}

TEST(Golden, TwoRecordedRoundsComputeWhatTheyAlwaysHave) {
    TempGameFolder dir;
    std::string cmd = std::string("'") + MUNCHFALL_SIM + "' --folder '" + dir.Path() +
                      "' --script '" + MUNCHFALL_GOLDEN_DIR + "two_rounds.script'";
    for (int ms : kMoments)
        cmd +=
            " --dump " + std::to_string(ms) + ":'" + dir.File(std::to_string(ms) + ".json") + "'";
    ASSERT_EQ(std::system((cmd + " 2>&1").c_str()), 0) << cmd;
    const bool record = std::getenv("MUNCHFALL_RECORD_GOLDEN") != nullptr;
    for (int ms : kMoments) {
        SCOPED_TRACE(std::to_string(ms) + " ms");
        std::ifstream got(dir.File(std::to_string(ms) + ".json"));
        const nlohmann::json now = WithoutPaths(nlohmann::json::parse(got));
        const std::string want = std::string(MUNCHFALL_GOLDEN_DIR) + std::to_string(ms) + ".json";
        if (record) {
            std::ofstream(want) << now.dump(2) << "\n";
            continue;
        }
        std::ifstream in(want);
        ASSERT_TRUE(in) << "no recording " << want;
        const nlohmann::json then = nlohmann::json::parse(in);
        // Every recorded field must be as it was; fields the dump learnt later are not judged.
        nlohmann::json same;
        for (const auto& [key, value] : then.items())
            if (now.contains(key)) same[key] = now[key];
        // A difference is listed field by field, as a JSON patch from the recording.
        EXPECT_EQ(same, then) << nlohmann::json::diff(then, same).dump(1);
    }
}

}  // namespace
