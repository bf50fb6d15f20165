// Pictures compiled into the game's executable, and where text sources live.
#include <stdexcept>

#include "art.h"
#include "gui.h"
#include "scenery.h"

namespace art {

namespace {
// Static inside the function, so it exists by the first call, whatever the order of
// initialisation; setAssetsDir assigns through the reference.
std::string& assetsDir() {
    static std::string dir = ".";
    return dir;
}
}  // namespace

void setAssetsDir(const std::string& dir) {
    assetsDir() = dir;
}
std::string assetPath(const std::string& name) {
    return assetsDir() + "/" + name;
}

Pictures embeddedPictures(const Pictures& bonuses) {
    // Returns a reference into `bonuses`, so nothing is copied by the lookup itself. The names
    // must match those in bonusPictures exactly: one renamed there and not here ends in the
    // exception, not in a missing gauge.
    auto icon = [&](const std::string& name) -> const Image& {
        for (const auto& [n, img] : bonuses)
            if (n == name) return img;
        throw std::runtime_error("no bonus picture " + name);
    };
    return {
        {"backdrop.png", backdrop()},
        {"woods.png", woods()},
        {"arrow.png", arrowPicture(false, 100, 50)},
        {"parchment.png", parchment()},
        {"gauge_slow.png", gauge(icon("Bonuses/Time.png"), "buff_slow")},
        {"gauge_invert.png", gauge(icon("Bonuses/FruitsToTime.png"), "buff_invert")},
        {"gauge_speed.png", gauge(icon("Bonuses/Speed.png"), "buff_speed")},
        {"gauge_magnet.png", gauge(icon("Bonuses/Magnet.png"), "buff_magnet")},
        {"gauge_sponge.png", gauge(icon("Bonuses/Sponge.png"), "buff_sponge")},
    };
}

}  // namespace art
