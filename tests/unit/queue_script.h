// Queuing a runner script's input on a game in a test.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "TestGame.h"
#include "appinfo/GameInfo.h"
#include "toolkit/Keyboard.h"

// Queues the moves, clicks and keys of a runner script, its times from `origin` (ms); returns
// its last line's time.
inline double QueueScript(TestGame& t, const std::string& path, double origin) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << "no script " << path;
    const tk::KeyBindings bindings(GameInfo().controls);
    std::string line;
    double last = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        double ms = 0;
        std::string what;
        ls >> ms >> what;
        last = std::max(last, ms);
        if (what == "move" || what == "click") {
            float x = 0, y = 0;
            ls >> x >> y;
            if (what == "move")
                t.Move(origin + ms, x, y);
            else
                t.Click(origin + ms, x, y);
        } else if (what == "key") {
            std::string dir, name;
            ls >> dir >> name;
            // The physical key, as the game's default bindings take it.
            const tk::ActionId k = bindings.Of(name);
            EXPECT_NE(k, tk::kNoAction) << line;
            if (dir == "down")
                t.KeyDown(origin + ms, k);
            else
                t.KeyUp(origin + ms, k);
        } else {
            ADD_FAILURE() << "a script line this test does not read: " << line;
        }
    }
    return last;
}
