// The music tracks as the game loads them (through SDL_mixer), and the score parser behind them.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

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

TEST_F(MusicTracks, LastAsLongAsTheGameLoopsThem) {
    for (const Track& t : kTracks) {
        const std::string path = kMusicDir + t.file;
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        ASSERT_NE(music, nullptr) << path << ": " << Mix_GetError();
        EXPECT_NEAR(Mix_MusicDuration(music), t.loop_seconds, 1.0) << path;
        Mix_FreeMusic(music);
    }
}

// Decoded samples: no clipping, no DC, audible, and silent at both ends so the rewind doesn't
// click.
TEST_F(MusicTracks, StartAndEndInSilenceWithoutClipping) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_EQ(channels, 2);
    for (const Track& t : kTracks) {
        const std::string path = kMusicDir + t.file;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
        const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
        const size_t n = chunk->alen / sizeof(int16_t);
        const size_t ms = size_t(rate) * channels / 1000;  // samples in a millisecond
        ASSERT_GT(n, 100 * ms) << path;

        auto peak = [&](size_t from, size_t to) {
            int p = 0;
            for (size_t i = from; i < to; ++i) p = std::max(p, std::abs(int(s[i])));
            return p / 32768.0;
        };
        double sum = 0.0, sq = 0.0;
        for (size_t i = 0; i < n; ++i) {
            sum += s[i];
            sq += double(s[i]) * s[i];
        }
        const double rms_db = 10.0 * std::log10(sq / double(n) / (32768.0 * 32768.0));

        // Mastered to -2 dBFS; past -1 dBFS the MP3's own overshoot would start to clip.
        EXPECT_LT(peak(0, n), 0.89) << path << " has no headroom";
        EXPECT_LT(std::abs(sum / double(n)) / 32768.0, 0.002) << path << " has DC";
        EXPECT_GT(rms_db, -26.0) << path << " is too quiet";
        EXPECT_LT(rms_db, -12.0) << path << " is too loud for background music";
        // The opening notes may sound at once, but must rise from silence, not jump.
        EXPECT_LT(peak(0, ms), 0.03) << path << " starts with a click";
        EXPECT_LT(peak(n - 20 * ms, n), 0.003) << path << " does not end in silence";
        Mix_FreeChunk(chunk);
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
