// musicgen: renders a Munchfall score file to a 44.1 kHz WAV (stereo, or mono if the score says).
//
//   musicgen SCORE OUT.wav [--sound NAME] [--from SECONDS] [--seconds N] [--solo A,B] [--notes]
//            [--quiet]
//
// --sound picks one sound of a score that holds several (the game's effects).
// --from/--seconds write only an excerpt (the whole song is still rendered, so levels match).
// --solo keeps only the named instruments, at the gain the full mix would give them, to check
// the balance. --notes prints the arranged timeline (seconds, instrument, MIDI pitch, length).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>

#include "score.hpp"
#include "synth.hpp"
#include "wav.hpp"

namespace {

int usage() {
    std::cerr << "usage: musicgen SCORE OUT.wav [--sound NAME] [--from SECONDS] [--seconds N] "
                 "[--solo A,B] [--notes] [--quiet]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string score_path = argv[1];
    const std::string wav_path = argv[2];
    double from = 0.0, seconds = -1.0;
    bool quiet = false, dump = false;
    std::string solo, sound;
    for (int i = 3; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--from") && i + 1 < argc)
            from = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--sound") && i + 1 < argc)
            sound = argv[++i];
        else if (!std::strcmp(argv[i], "--solo") && i + 1 < argc)
            solo = argv[++i];
        else if (!std::strcmp(argv[i], "--notes"))
            dump = true;
        else if (!std::strcmp(argv[i], "--quiet"))
            quiet = true;
        else
            return usage();
    }

    std::ifstream in(score_path, std::ios::binary);
    if (!in) {
        std::cerr << "musicgen: cannot read " << score_path << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();

    try {
        musicgen::Score score = musicgen::parse_score(text.str(), score_path);
        if (sound.empty() && !score.sounds.empty()) {
            std::cerr << score_path << " holds several sounds:";
            for (const auto& s : score.sounds) std::cerr << " " << s.name;
            std::cerr << "; pick one with --sound NAME\n";
            return 2;
        }
        if (!sound.empty()) score = musicgen::select_sound(std::move(score), sound);
        const auto notes = musicgen::arrange(score);
        if (dump) {
            for (const auto& n : notes)
                std::printf("%9.4f %-8s %3d %7.4f %.2f\n", n.start,
                            score.instruments[n.instrument].name.c_str(), n.pitch, n.length,
                            n.velocity);
        }
        musicgen::RenderStats stats;
        auto audio = musicgen::render(score, notes, &stats);
        if (!solo.empty()) {
            // Re-render the chosen instruments alone, scaled by the full mix's normalising gain.
            std::vector<musicgen::Note> kept;
            const std::string list = "," + solo + ",";
            for (const auto& n : notes)
                if (list.find("," + score.instruments[n.instrument].name + ",") !=
                    std::string::npos)
                    kept.push_back(n);
            const double mix_gain = score.gain_db
                                        ? std::pow(10.0, *score.gain_db / 20.0)
                                        : std::pow(10.0, score.peak_db / 20.0) / stats.raw_peak;
            audio = musicgen::render(score, kept, &stats, mix_gain);
        }
        const size_t first = size_t(std::max(0.0, from) * musicgen::kSampleRate);
        const size_t count = seconds < 0 ? audio.frames() : size_t(seconds * musicgen::kSampleRate);
        if (!musicgen::write_wav(wav_path, audio, first, count, score.channels)) {
            std::cerr << "musicgen: cannot write " << wav_path << "\n";
            return 1;
        }
        if (!quiet) {
            std::printf(
                "%s%s%s: %.3f s (%.3f s of bars + %.2f s tail%s), %zu notes, raw peak %.2f, "
                "peak %.1f dBFS, rms %.1f dBFS\n",
                score_path.c_str(), sound.empty() ? "" : " ", sound.c_str(),
                double(audio.frames()) / musicgen::kSampleRate, score.song_seconds(), score.tail,
                score.loop ? ", folded onto the start" : "", stats.notes, stats.raw_peak,
                stats.peak_db, stats.rms_db);
        }
    } catch (const musicgen::ScoreError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
