/*
 * Holds one process-wide table from colour name to Rgba: loadPalette fills it and C() reads it, so
 * the palette must be loaded before the first lookup.
 */
#include "palette.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace art {

namespace {
std::map<std::string, Rgba>& table() {
    static std::map<std::string, Rgba> t;
    return t;
}
}  // namespace

void loadPalette(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open palette " + path);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::istringstream ls(line);
        std::string name, value;
        if (!(ls >> name) || name[0] == ';') continue;
        if (!(ls >> value))
            throw std::runtime_error(path + ":" + std::to_string(n) + ": no colour");
        // A name given twice keeps its last colour, and words after the value are ignored.
        table()[name] = hex(value);
    }
}

Rgba C(const std::string& name) {
    auto it = table().find(name);
    if (it == table().end()) throw std::runtime_error("palette has no colour '" + name + "'");
    return it->second;
}

}  // namespace art
