// The music tracks as the game loads them (through SDL_mixer), and the score parser behind them.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../../tools/musicgen/score.hpp"
#include "score_error.h"

namespace {

const std::string kMusicDir = std::string(MUNCHFALL_GAME_DIR) + "/music/";

struct Track {
    const char* file;
    double loop_seconds;  // the game rewinds the track after this long
};
constexpr Track kTracks[] = {{"main.mp3", 145.0}, {"main2.mp3", 131.0}};

class MusicTracks : public ::testing::Test {
  protected:
    void SetUp() override {
        // The music target always makes this folder; without it the build was told to skip music.
        if (!std::filesystem::is_directory(kMusicDir))
            GTEST_SKIP() << kMusicDir << " is missing: music not built (MUNCHFALL_BUILD_MUSIC=OFF)";
    }
    static void SetUpTestSuite() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
};

// A track decoded as the game decodes it: stereo 16-bit samples, -1..1.
struct Decoded {
    std::vector<double> left, right;
    size_t frames() const { return left.size(); }
};

Decoded decode(const std::string& path) {
    Decoded d;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        ADD_FAILURE() << path << ": " << Mix_GetError();
        return d;
    }
    const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    for (size_t i = 0; i + 1 < chunk->alen / sizeof(int16_t); i += 2) {
        d.left.push_back(s[i] / 32768.0);
        d.right.push_back(s[i + 1] / 32768.0);
    }
    Mix_FreeChunk(chunk);
    return d;
}

constexpr int kRate = 44100;

// The rewind lands on the downbeat: each track is as long as the game's loop, to the sample
// where the decoder is concerned, and within 20 ms by the player's own reckoning.
TEST_F(MusicTracks, LastAsLongAsTheGameLoopsThem) {
    for (const Track& t : kTracks) {
        const std::string path = kMusicDir + t.file;
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        ASSERT_NE(music, nullptr) << path << ": " << Mix_GetError();
        EXPECT_NEAR(Mix_MusicDuration(music), t.loop_seconds, 0.02) << path;
        Mix_FreeMusic(music);
        EXPECT_NEAR(double(decode(path).frames()) / kRate, t.loop_seconds, 0.02) << path;
    }
}

// What the player hears at a rewind: the track's last seconds, silence if it ends before the
// loop comes round, then its first seconds. The music runs to the end, leaves no gap longer
// than 50 ms (10 ms steps quieter than -50 dBFS), and the step from the last sample to the
// first is no bigger than the steps the music itself takes around it: no click.
TEST_F(MusicTracks, RunOnIntoTheirStartWithoutAGapOrAClick) {
    for (const Track& t : kTracks) {
        const std::string path = kMusicDir + t.file;
        const Decoded d = decode(path);
        const size_t n = d.frames(), span = 3 * kRate;
        ASSERT_GT(n, 2 * span) << path;
        const size_t loop = std::max(n, size_t(std::lround(t.loop_seconds * kRate)));
        std::vector<double> heard;  // |left| and |right| interleaved, across the join
        for (size_t i = n - span; i < loop; ++i)
            for (const auto* ch : {&d.left, &d.right}) heard.push_back(i < n ? (*ch)[i] : 0.0);
        for (size_t i = 0; i < span; ++i)
            for (const auto* ch : {&d.left, &d.right}) heard.push_back((*ch)[i]);

        const size_t step = 2 * kRate / 100;  // 10 ms of both channels
        int quiet = 0, longest = 0;
        for (size_t at = 0; at + step <= heard.size(); at += step) {
            double sq = 0.0;
            for (size_t i = at; i < at + step; ++i) sq += heard[i] * heard[i];
            quiet = 10.0 * std::log10(sq / double(step) + 1e-20) < -50.0 ? quiet + 1 : 0;
            longest = std::max(longest, quiet);
        }
        EXPECT_LE(longest * 10, 50) << path << " falls silent for " << longest * 10 << " ms";

        double tail = 0.0;
        for (size_t i = n - kRate / 20; i < n; ++i)
            tail += d.left[i] * d.left[i] + d.right[i] * d.right[i];
        EXPECT_GT(10.0 * std::log10(tail / double(kRate / 10) + 1e-20), -40.0)
            << path << ": the music stops before its last 50 ms";

        double around = 0.0;  // the largest step within 2 ms on either side of the join
        const size_t ms2 = kRate / 500;
        for (const auto* ch : {&d.left, &d.right}) {
            for (size_t i = n - ms2; i + 1 < n; ++i)
                around = std::max(around, std::abs((*ch)[i + 1] - (*ch)[i]));
            for (size_t i = 0; i < ms2; ++i)
                around = std::max(around, std::abs((*ch)[i + 1] - (*ch)[i]));
        }
        for (const auto* ch : {&d.left, &d.right})
            EXPECT_LE(std::abs(ch->back() - ch->front()), around + 2.0 / 32768)
                << path << " clicks at the join";
    }
}

// Decoded samples: no clipping, no DC, audible and not too loud.
TEST_F(MusicTracks, SitUnderFullScaleWithoutDc) {
    for (const Track& t : kTracks) {
        const std::string path = kMusicDir + t.file;
        const Decoded d = decode(path);
        ASSERT_GT(d.frames(), size_t(kRate)) << path;
        double sum = 0.0, sq = 0.0, peak = 0.0;
        for (const auto* ch : {&d.left, &d.right}) {
            for (double v : *ch) {
                sum += v;
                sq += v * v;
                peak = std::max(peak, std::abs(v));
            }
        }
        const double samples = 2.0 * double(d.frames());
        const double rms_db = 10.0 * std::log10(sq / samples);
        // Mastered to -2 dBFS; past -1 dBFS the MP3's own overshoot would start to clip.
        EXPECT_LT(peak, 0.89) << path << " has no headroom";
        EXPECT_LT(std::abs(sum / samples), 0.002) << path << " has DC";
        EXPECT_GT(rms_db, -26.0) << path << " is too quiet";
        EXPECT_LT(rms_db, -12.0) << path << " is too loud for background music";
    }
}

TEST(ScoreParser, NamesTheLineAndTheFault) {
    const std::string head = "tempo 120\ninstrument lead wave=tri\n";
    EXPECT_EQ(score_error(head + "pattern p bars=1\n  lead: c4 q9 e4 g4\nend\nplay p\n"),
              "t.score:4: 'q9' is not a note (like c4, f#3, bb2), chord (Am7), r or ~");
    const std::string short_lane = score_error(head + "pattern p bars=1\n  lead: c4 e4 g4\nend\n");
    EXPECT_NE(short_lane.find("t.score:5:"), std::string::npos) << short_lane;
    EXPECT_NE(short_lane.find("lasts 3 beats, the pattern 4"), std::string::npos) << short_lane;
    const std::string bar = score_error(head + "pattern p bars=2\n  lead: c4:2 e4:4 | g4:4 c5:1\n");
    EXPECT_NE(bar.find("t.score:4: bar line at beat 3"), std::string::npos) << bar;
    EXPECT_NE(
        score_error(head + "pattern p bars=1\n  bass: c2:1\nend\n").find("unknown instrument"),
        std::string::npos);
    EXPECT_NE(score_error(head + "play nowhere\n").find("t.score:3: unknown pattern"),
              std::string::npos);
}

TEST(ScoreParser, ArrangesSectionsTranspositionsAndSwing) {
    const musicgen::Score score = musicgen::parse_score(R"(
tempo 120      # half a second a beat
swing 0.6
instrument keys wave=sine low=c4
instrument kick drum=kick
pattern riff bars=1
  keys: c4:8 f#4 r:4 Am:2   # the chord is voiced upward from c4
  kick: X.......x.......
end
play riff riff+2 *2
)");
    EXPECT_DOUBLE_EQ(score.total_seconds(), 4.0 + score.tail);
    const auto notes = musicgen::arrange(score);
    const int keys = score.find_instrument("keys");
    std::vector<std::pair<double, int>> second_repeat;  // (start in seconds, MIDI pitch)
    int kicks = 0;
    for (const auto& n : notes) {
        if (n.instrument != keys)
            ++kicks;
        else if (n.start >= 2.0)
            second_repeat.emplace_back(n.start, n.pitch);
    }
    std::sort(second_repeat.begin(), second_repeat.end());
    // riff+2 doubles riff a tone up; the swung off-beat eighth lands at 0.6 of its beat.
    const std::vector<std::pair<double, int>> want = {{2.0, 60}, {2.0, 62}, {2.3, 66}, {2.3, 68},
                                                      {3.0, 60}, {3.0, 62}, {3.0, 64}, {3.0, 66},
                                                      {3.0, 69}, {3.0, 71}};
    ASSERT_EQ(second_repeat.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(second_repeat[i].first, want[i].first, 1e-9) << i;
        EXPECT_EQ(second_repeat[i].second, want[i].second) << i;
    }
    EXPECT_EQ(kicks, 8);  // two hits, in two patterns, twice; drums ignore the transposition
}

// Chord symbols sit in one octave above the instrument's "low" note, with semitone rubs opened up.
TEST(ScoreParser, VoicesChordSymbols) {
    const musicgen::Score score = musicgen::parse_score(
        "instrument keys low=e4\npattern p bars=1\n  keys: G7:2 Fmaj7:2\nend\nplay p\n");
    const auto& events = score.patterns[0].lanes[0].events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].pitches, (std::vector<int>{65, 67, 71, 74}));  // f4 g4 b4 d5
    EXPECT_EQ(events[1].pitches, (std::vector<int>{53, 64, 69, 72}));  // f3 e4 a4 c5
}

}  // namespace
