// Running the headless runner from a test.
#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct SimOutcome {
    int status = -1;     // exit status, or -1 if the runner did not exit normally
    std::string output;  // stdout and stderr together
};

// Runs munchfall-sim with `args` (already quoted for the shell). A runner that took a bad time
// for a real one could run for ages on the virtual clock; it is stopped after a minute.
inline SimOutcome RunSim(const std::string& args) {
    const std::string cmd = std::string("timeout 60 '") + MUNCHFALL_SIM + "' " + args + " 2>&1";
    SimOutcome out;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.output.append(buf.data(), n);
    const int raw = pclose(pipe);
    if (raw != -1 && WIFEXITED(raw)) out.status = WEXITSTATUS(raw);
    return out;
}

inline std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}
