// The sound effects as the game loads them (sfx/*.wav through SDL_mixer), measured against the
// music they play over, and the parts of musicgen that only the effects use.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/musicgen/score.hpp"
#include "../../tools/musicgen/synth.hpp"
#include "../../tools/musicgen/wav.hpp"
#include "score_error.h"

namespace {

namespace fs = std::filesystem;

const std::string kSfxDir = std::string(MUNCHFALL_GAME_DIR) + "/sfx/";
const std::string kMusicDir = std::string(MUNCHFALL_GAME_DIR) + "/music/";
const std::string kSources = MUNCHFALL_SFX_SOURCES;
constexpr int kRate = 44100;

// Every effect the game loads, and how long its file may run. `audible` is the least time it
// must stay above -60 dBFS, so a cut-off render shows too.
struct Effect {
    const char* name;
    double audible, longest;  // seconds
};
constexpr Effect kEffects[] = {
    {"bite1", 0.08, 0.5},       {"bite2", 0.08, 0.5},       {"bite3", 0.08, 0.5},
    {"bite4", 0.08, 0.5},       {"bite5", 0.08, 0.5},       {"bite6", 0.08, 0.5},
    {"bite7", 0.08, 0.5},       {"bite8", 0.08, 0.5},       {"bonus_slow", 0.3, 1.0},
    {"bonus_time", 0.3, 1.0},   {"bonus_points", 0.3, 1.0}, {"bonus_speed", 0.3, 1.0},
    {"bonus_magnet", 0.3, 1.0}, {"bonus_sponge", 0.3, 1.0}, {"boot", 0.08, 0.8},
    {"stone", 0.3, 1.0},        {"land", 0.05, 0.6},        {"whoosh", 0.2, 0.8},
    {"tick", 0.02, 0.3},        {"fanfare", 1.0, 2.5},      {"cadence", 0.8, 2.0},
    {"click", 0.01, 0.25},
};

// A 16-bit PCM WAV read without SDL, so the file itself is checked, not what SDL makes of it.
struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<double> samples;  // first channel, -1..1
    bool ok = false;
    double seconds() const { return double(samples.size()) / rate; }
};

std::vector<char> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t le(const std::vector<char>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | uint8_t(b[at + size_t(i)]);
    return v;
}

Wav parse_wav(const std::vector<char>& b) {
    Wav w;
    if (b.size() < 12 || std::string(b.data(), 4) != "RIFF" || std::string(&b[8], 4) != "WAVE")
        return w;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(&b[at], 4);
        const size_t size = le(b, at + 4, 4);
        const size_t body = at + 8;
        if (body + size > b.size()) return w;
        if (id == "fmt " && size >= 16) {
            w.format = int(le(b, body, 2));
            w.channels = int(le(b, body + 2, 2));
            w.rate = int(le(b, body + 4, 4));
            w.bits = int(le(b, body + 14, 2));
        } else if (id == "data" && w.bits == 16 && w.channels > 0) {
            for (size_t i = body; i + 1 < body + size; i += size_t(2 * w.channels))
                w.samples.push_back(int16_t(le(b, i, 2)) / 32768.0);
            w.ok = true;
        }
        at = body + size + (size & 1);
    }
    return w;
}

Wav load_effect(const std::string& name) {
    return parse_wav(read_bytes(kSfxDir + name + ".wav"));
}

double db(double x) {
    return 20.0 * std::log10(std::max(x, 1e-9));
}

double peak(const std::vector<double>& x, size_t from, size_t to) {
    double p = 0.0;
    for (size_t i = from; i < std::min(to, x.size()); ++i) p = std::max(p, std::abs(x[i]));
    return p;
}

// RMS of the loudest 100 ms: about the time the ear sums a short sound's energy over.
double loudest_rms(const std::vector<double>& x) {
    const size_t win = std::min(x.size(), size_t(kRate / 10));
    double sum = 0.0, best = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        sum += x[i] * x[i];
        if (i >= win) sum -= x[i - win] * x[i - win];
        best = std::max(best, sum);
    }
    return std::sqrt(best / double(win));
}

// The strongest frequency between 100 Hz and 4 kHz, in steps of 1/16 semitone (Goertzel over a
// Hann window).
double dominant_hz(const std::vector<double>& x, size_t from, size_t to) {
    std::vector<double> w;
    const size_t n = to - from;
    for (size_t i = 0; i < n; ++i)
        w.push_back(x[from + i] * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (n - 1))));
    double best_hz = 0.0, best = -1.0;
    for (double hz = 100.0; hz < 4000.0; hz *= std::pow(2.0, 1.0 / 192.0)) {
        const double c = 2.0 * std::cos(2.0 * std::numbers::pi * hz / kRate);
        double s1 = 0.0, s2 = 0.0;
        for (double v : w) {
            const double s0 = v + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
        if (power > best) best = power, best_hz = hz;
    }
    return best_hz;
}

// The power-weighted mean frequency of the whole sound, Hz: where its energy sits, which is
// what tells a thud from a clank.
double spectral_centre(const std::vector<double>& x) {
    size_t n = 1;
    while (n < x.size()) n <<= 1;
    // An iterative radix-2 FFT of the sound, zero-padded.
    std::vector<std::complex<double>> a(n);
    std::copy(x.begin(), x.end(), a.begin());
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    double weighted = 0.0, total = 0.0;
    for (size_t k = 1; k < n / 2; ++k) {
        const double p = std::norm(a[k]);
        weighted += p * double(k) * kRate / double(n);
        total += p;
    }
    return weighted / total;
}

// Each effect's source: a score in the effects folder, and the sound in it ("" for a score
// that is one sound, named after its file).
struct Source {
    fs::path score;
    std::string sound;
};

std::map<std::string, Source> sources() {
    std::map<std::string, Source> out;
    for (const auto& entry : fs::directory_iterator(kSources)) {
        if (entry.path().extension() != ".score") continue;
        std::stringstream text;
        text << std::ifstream(entry.path(), std::ios::binary).rdbuf();
        const musicgen::Score score = musicgen::parse_score(text.str(), entry.path().string());
        if (score.sounds.empty()) out[entry.path().stem().string()] = {entry.path(), ""};
        for (const auto& s : score.sounds) out[s.name] = {entry.path(), s.name};
    }
    return out;
}

// What musicgen writes for the score text (and sound), rendered here in the test's process.
std::vector<char> render_wav(const std::string& text, const std::string& sound) {
    musicgen::Score score = musicgen::parse_score(text, "test.score");
    if (!sound.empty()) score = musicgen::select_sound(std::move(score), sound);
    const auto audio = musicgen::render(score, musicgen::arrange(score), nullptr);
    return musicgen::wav_bytes(audio, 0, audio.frames(), score.channels);
}

class Effects : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::is_directory(kSfxDir))
            GTEST_SKIP() << kSfxDir << " is missing: effects not built (MUNCHFALL_BUILD_MUSIC=OFF)";
    }
    static void SetUpTestSuite() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    // RMS of the quieter music track, dBFS, decoded as the game decodes it.
    static double music_rms_db() {
        static double rms = [] {
            double quietest = 0.0;
            for (const char* track : {"main.mp3", "main2.mp3"}) {
                const std::string path = kMusicDir + track;
                Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
                if (!chunk) {
                    ADD_FAILURE() << path << ": " << Mix_GetError();
                    return 0.0;
                }
                const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
                const size_t n = chunk->alen / sizeof(int16_t);
                double sq = 0.0;
                for (size_t i = 0; i < n; ++i) sq += double(s[i]) * s[i];
                Mix_FreeChunk(chunk);
                const double r = 10.0 * std::log10(sq / double(n) / (32768.0 * 32768.0));
                quietest = quietest == 0.0 ? r : std::min(quietest, r);
            }
            return quietest;
        }();
        return rms;
    }
};

TEST_F(Effects, ComeFromTheSourcesAsTheFilesTheGameLoads) {
    std::set<std::string> want, have;
    for (const Effect& e : kEffects) want.insert(e.name);
    for (const auto& [name, source] : sources()) have.insert(name);
    EXPECT_EQ(have, want);
    for (const Effect& e : kEffects)
        EXPECT_TRUE(fs::is_regular_file(kSfxDir + e.name + ".wav")) << e.name;
}

// 16-bit mono PCM at 44.1 kHz, which the mixer (opened as the game opens it) takes as it is.
TEST_F(Effects, AreMonoPcmTheMixerLoads) {
    for (const Effect& e : kEffects) {
        const Wav w = load_effect(e.name);
        ASSERT_TRUE(w.ok) << e.name << " is not a WAV file";
        EXPECT_EQ(w.format, 1) << e.name;
        EXPECT_EQ(w.channels, 1) << e.name;
        EXPECT_EQ(w.rate, kRate) << e.name;
        EXPECT_EQ(w.bits, 16) << e.name;

        const std::string path = kSfxDir + e.name + ".wav";
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
        // Mono to the mixer's stereo at the same rate: every sample, twice.
        EXPECT_EQ(chunk->alen, w.samples.size() * 2 * sizeof(int16_t)) << e.name;
        Mix_FreeChunk(chunk);
    }
}

// Rendering again, here, gives the built file byte for byte: no time, address or stale build
// gets into the sound.
TEST_F(Effects, RenderTheSameEveryTime) {
    for (const auto& [name, source] : sources()) {
        std::stringstream text;
        text << std::ifstream(source.score, std::ios::binary).rdbuf();
        const std::vector<char> once = render_wav(text.str(), source.sound);
        EXPECT_EQ(once, render_wav(text.str(), source.sound)) << name;
        EXPECT_TRUE(once == read_bytes(kSfxDir + name + ".wav"))
            << name << ".wav differs from a new render of " << source.score;
    }
}

TEST_F(Effects, LastAsLongAsTheirMoment) {
    for (const Effect& e : kEffects) {
        const Wav w = load_effect(e.name);
        ASSERT_TRUE(w.ok) << e.name;
        size_t last = 0;
        for (size_t i = 0; i < w.samples.size(); ++i)
            if (std::abs(w.samples[i]) > 0.001) last = i;
        EXPECT_LE(w.seconds(), e.longest) << e.name;
        EXPECT_GE(double(last) / kRate, e.audible) << e.name << " falls silent too soon";
    }
}

// Peaks keep 3 dB of headroom, and no effect stands more than 3 dB above the music (its loudest
// 100 ms against the whole track's RMS), nor drowns under it.
TEST_F(Effects, SitAtTheMusicsLevel) {
    const double music = music_rms_db();
    ASSERT_LT(music, -10.0);
    for (const Effect& e : kEffects) {
        const Wav w = load_effect(e.name);
        ASSERT_TRUE(w.ok) << e.name;
        double sum = 0.0;
        for (double v : w.samples) sum += v;
        const double loud = db(loudest_rms(w.samples));
        EXPECT_LE(db(peak(w.samples, 0, w.samples.size())), -3.0) << e.name;
        EXPECT_LE(loud, music + 3.0) << e.name << " is louder than the music";
        EXPECT_GE(loud, music - 15.0) << e.name << " is lost under the music";
        EXPECT_LT(std::abs(sum) / double(w.samples.size()), 0.002) << e.name << " has DC";
    }
}

// One level for the whole set: every effect's loudest 100 ms (the whoosh's at a full charge)
// within 4 dB of the bites', the sound heard most. The game plays each file at full volume.
TEST_F(Effects, SitLevelWithTheBites) {
    double bites = 0.0;
    for (int i = 1; i <= 8; ++i) {
        const Wav w = load_effect("bite" + std::to_string(i));
        ASSERT_TRUE(w.ok);
        bites += db(loudest_rms(w.samples)) / 8.0;
    }
    for (const Effect& e : kEffects) {
        const Wav w = load_effect(e.name);
        ASSERT_TRUE(w.ok) << e.name;
        EXPECT_NEAR(db(loudest_rms(w.samples)), bites, 4.0)
            << e.name << " against the bites' " << bites << " dBFS";
    }
}

// The boot's penalty must not pass for a landing: its spectral centre lies at least an octave
// above the soft thump's, and its tone falls, the second note well under the first.
TEST_F(Effects, TheBootSoundsWrongNotLikeALanding) {
    const Wav boot = load_effect("boot"), land = load_effect("land");
    ASSERT_TRUE(boot.ok && land.ok);
    const double octaves = std::log2(spectral_centre(boot.samples) / spectral_centre(land.samples));
    EXPECT_GE(octaves, 1.0) << "boot at " << spectral_centre(boot.samples) << " Hz, land at "
                            << spectral_centre(land.samples) << " Hz";
    const double first = dominant_hz(boot.samples, kRate * 8 / 100, kRate * 22 / 100);
    const double second = dominant_hz(boot.samples, kRate * 30 / 100, kRate * 45 / 100);
    EXPECT_LT(12.0 * std::log2(second / first), -3.0) << first << " Hz, then " << second << " Hz";
}

// No click at either end: the first and last samples are silence, the start ramps up rather than
// jumping to full level, and the sound has died away before the file ends.
TEST_F(Effects, RiseFromSilenceAndFallBackToIt) {
    const size_t ms2 = 2 * kRate / 1000;
    for (const Effect& e : kEffects) {
        const Wav w = load_effect(e.name);
        ASSERT_TRUE(w.ok) << e.name;
        const size_t n = w.samples.size();
        ASSERT_GT(n, 4 * ms2) << e.name;
        const double top = peak(w.samples, 0, n);
        EXPECT_LE(std::abs(w.samples.front()), 2.0 / 32768) << e.name;
        EXPECT_LE(std::abs(w.samples.back()), 2.0 / 32768) << e.name;
        EXPECT_LE(peak(w.samples, 0, ms2), 0.4 * top) << e.name << " starts with a click";
        EXPECT_LE(db(peak(w.samples, n - ms2, n)), -50.0) << e.name << " is cut off";
    }
}

// A combo climbs: each bite's chomp sounds a scale step (one or two semitones) above the one
// before.
TEST_F(Effects, BitesClimbAStepAtATime) {
    double before = 0.0;
    for (int i = 1; i <= 8; ++i) {
        const std::string name = "bite" + std::to_string(i);
        const Wav w = load_effect(name);
        ASSERT_TRUE(w.ok) << name;
        // Past the first grains of the crunch, while the chomp rings.
        const double hz = dominant_hz(w.samples, kRate / 50, kRate * 12 / 100);
        if (i > 1) {
            const double step = 12.0 * std::log2(hz / before);
            EXPECT_GT(step, 0.5) << name << " at " << hz << " Hz, the bite before at " << before;
            EXPECT_LT(step, 3.0) << name << " at " << hz << " Hz, the bite before at " << before;
        }
        before = hz;
    }
}

// ---- The score features the effects are written with ------------------------------------------

TEST(SoundScores, HoldSeveralSoundsEachASongOfItsOwn) {
    const musicgen::Score score = musicgen::parse_score(R"(
tempo 240
beats 1            # a bar is one beat: a quarter of a second
tail 0.1
instrument tone wave=sine
pattern blip bars=1
  tone: c5:4
end
pattern blop bars=2
  tone: g4:2
end
sound high
play blip+12
sound both
play blip
play blop
)");
    ASSERT_EQ(score.sounds.size(), 2u);
    EXPECT_TRUE(score.song.empty());
    const musicgen::Score high = musicgen::select_sound(score, "high");
    EXPECT_DOUBLE_EQ(high.total_seconds(), 0.25 + 0.1);
    const auto high_notes = musicgen::arrange(high);
    ASSERT_EQ(high_notes.size(), 1u);
    EXPECT_EQ(high_notes[0].pitch, 84);
    const auto both = musicgen::arrange(musicgen::select_sound(score, "both"));
    ASSERT_EQ(both.size(), 2u);
    EXPECT_DOUBLE_EQ(both[1].start, 0.25);
    EXPECT_DOUBLE_EQ(both[1].length, 0.5);

    try {
        musicgen::select_sound(score, "low");
        ADD_FAILURE() << "no error for a sound the score does not have";
    } catch (const musicgen::ScoreError& e) {
        EXPECT_NE(std::string(e.what()).find("no sound 'low' (it has high, both)"),
                  std::string::npos)
            << e.what();
    }
}

TEST(SoundScores, NameTheLineAndTheFault) {
    const std::string head = "instrument tone wave=sine\npattern p bars=1\n  tone: c4:1\nend\n";
    const struct {
        std::string text, message;
    } cases[] = {
        {head + "play p\nsound a\nplay p\n",
         "t.score:6: 'play' lines before the first 'sound': in a score of sounds each belongs to "
         "one"},
        {head + "sound a\nplay p\nsound b\n", "t.score:8: sound 'b' has no 'play' lines"},
        {head + "sound a\nplay p\nsound a\nplay p\n", "t.score:7: sound 'a' defined twice"},
        {head + "beats 2\n", "t.score:5: 'beats' must come before the first pattern"},
        {"beats 3\n" + head + "play p\n",
         "t.score:5: in pattern 'p' (line 3) lane 'tone' lasts 4 beats, the pattern 3"},
        {"channels 3\n", "t.score:1: channels must be between 1 and 2, got 3"},
        {"instrument tone filter=notch\n", "t.score:1: filter must be low, band or high"},
        {"loop 145\n", "t.score:1: 'loop' takes no value"},
    };
    for (const auto& c : cases) EXPECT_EQ(score_error(c.text), c.message) << c.text;
}

// Renders a one-note sound and returns its samples.
std::vector<double> render_samples(const std::string& text) {
    return parse_wav(render_wav(text, "")).samples;
}

// Frequency from the zero crossings of a clean tone between two times.
double crossing_hz(const std::vector<double>& x, double from, double to) {
    std::vector<double> at;
    for (size_t i = size_t(from * kRate); i + 1 < size_t(to * kRate); ++i)
        if (x[i] <= 0.0 && x[i + 1] > 0.0) at.push_back(i + x[i] / (x[i] - x[i + 1]));
    if (at.size() < 2) return 0.0;
    return (at.size() - 1) / ((at.back() - at.front()) / kRate);
}

TEST(SoundScores, ASlideGlidesOntoTheWrittenNote) {
    const std::vector<double> x = render_samples(
        "channels 1\ngain -6\ntail 0\ninstrument tone wave=sine slide=12 slidetime=0.03 s=1 "
        "a=0.001\npattern p bars=1\n  tone: a4:1\nend\nplay p\n");
    // An octave above a4 at the start, on a4 once the glide has settled.
    EXPECT_GT(crossing_hz(x, 0.0, 0.01), 440.0 * std::pow(2.0, 9.0 / 12.0));
    EXPECT_NEAR(crossing_hz(x, 0.5, 1.5), 440.0, 0.5);
}

// A looping score is exactly its bars long; a note that rings past the end sounds again over the
// start, where it runs on from the last sample with no step.
TEST(SoundScores, ALoopFoldsWhatRingsPastTheEndOntoTheStart) {
    const std::string score =
        "channels 1\ngain -6\ntempo 240\nbeats 1\ntail 0.4\n"
        "instrument tone wave=sine a=0.001 d=0.1 s=1 r=0.2\npattern p bars=1\n  tone: r:8 a4:8\n"
        "end\nplay p\n";
    const std::vector<double> once = render_samples(score);
    const std::vector<double> loop = render_samples("loop\n" + score);
    ASSERT_EQ(loop.size(), size_t(kRate / 4));  // one bar of a quarter second, no tail
    ASSERT_GT(once.size(), loop.size());
    const double top = peak(loop, 0, loop.size());
    ASSERT_GT(top, 0.1);
    // The note starts halfway: once, the first half is silent; looped, the release fills it.
    EXPECT_LE(peak(once, 0, kRate / 10), 2.0 / 32768);
    EXPECT_GT(peak(loop, 0, kRate / 20), 0.2 * top);
    double around = 0.0;  // the largest step the tone takes in the 2 ms either side
    for (size_t i = 0; i < size_t(kRate / 500); ++i) {
        around = std::max(around, std::abs(loop[i + 1] - loop[i]));
        around = std::max(around, std::abs(loop[loop.size() - 1 - i] - loop[loop.size() - 2 - i]));
    }
    EXPECT_LE(std::abs(loop.back() - loop.front()), around);
}

// With a fixed gain, softer notes stay softer (a normalised render would raise each to the
// same peak), and the filter modes keep the part of the spectrum they are named for.
TEST(SoundScores, RenderAtAFixedGainThroughTheChosenFilter) {
    const auto level = [](const std::string& instrument, const std::string& note,
                          const std::string& vel) {
        const std::vector<double> x = render_samples(
            "channels 1\ngain -6\ntail 0.2\ninstrument tone wave=sine s=1 " + instrument +
            "\npattern p bars=1\n  tone: vel=" + vel + " " + note + ":1\nend\nplay p\n");
        double sq = 0.0;
        for (size_t i = kRate / 2; i < 3 * kRate / 2; ++i) sq += x[i] * x[i];
        return std::sqrt(sq / kRate);
    };
    const double full = level("", "c6", "1");
    ASSERT_GT(full, 0.05);
    EXPECT_NEAR(level("", "c6", "0.5") / full, 0.5, 0.01);
    const struct {
        std::string filter, note;
        bool passes;
    } cases[] = {
        {"filter=low cutoff=1000", "g3", true},   {"filter=low cutoff=1000", "c8", false},
        {"filter=high cutoff=1000", "g3", false}, {"filter=high cutoff=1000", "c8", true},
        {"filter=band cutoff=1047", "c6", true},  {"filter=band cutoff=1047 res=0.9", "c8", false},
    };
    for (const auto& c : cases) {
        const double ratio = level(c.filter, c.note, "1") / level("", c.note, "1");
        if (c.passes)
            EXPECT_GT(ratio, 0.7) << c.filter << " on " << c.note;
        else
            EXPECT_LT(ratio, 0.1) << c.filter << " on " << c.note;
    }
}

}  // namespace
