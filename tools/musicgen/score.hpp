// Score files for Munchfall's music: the data model, the parser and the arranger that turns a
// parsed score into a flat list of timed notes. The file format is described in README.md.
//
// A score can also hold several short sounds (the game's effects): each `sound NAME` line starts
// a song of its own, and select_sound() picks one to arrange and render.
//
// Header-only on purpose: the game's asset tests include it to check the parser without linking
// the music tool itself.
#pragma once

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace musicgen {

// Thrown for any problem in a score; the message starts with "file:line: ".
struct ScoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Wave { Pulse, Saw, Triangle, Sine, Fm, Noise };
enum class Drum { None, Kick, Snare, Hat, OpenHat, Clap, Rim, Tom, Shaker, Crash };
enum class ArpMode { Up, Down, UpDown };
enum class FilterMode { Low, Band, High };

struct Instrument {
    std::string name;
    Drum drum = Drum::None;
    Wave wave = Wave::Pulse;
    double duty = 0.5;  // pulse width, 0..1 of the period
    double attack = 0.005, decay = 0.15, sustain = 0.7, release = 0.12;  // seconds; sustain 0..1
    double volume = 0.5;                                                 // linear gain
    double pan = 0.0;                                                    // -1 left .. +1 right
    double detune = 0.0;        // cents between the two unison oscillators; 0 = one oscillator
    double width = 0.0;         // how far apart (in pan units) the unison pair sits
    double vib_rate = 0.0;      // vibrato, Hz
    double vib_depth = 0.0;     // vibrato, semitones
    double vib_delay = 0.25;    // seconds before vibrato fades in
    double cutoff = 18000.0;    // low-pass, Hz
    double resonance = 0.0;     // 0..0.9
    double filter_env = 0.0;    // Hz added to the cutoff at note start, decaying away
    double filter_decay = 0.2;  // seconds
    FilterMode filter{};        // low-pass unless the score asks for band or high
    double slide = 0.0;         // semitones the pitch starts away from the note, gliding onto it
    double slide_time = 0.05;   // seconds for the glide to fall by 1/e
    double fm_ratio = 1.0;      // modulator/carrier frequency ratio
    double fm_index = 0.0;      // modulation index at note start
    double fm_decay = 0.5;      // seconds for the index to fall by 1/e
    double gate = 1.0;          // fraction of the written length held before release
    double echo = 0.0;          // send to the tempo echo, 0..1
    double reverb = 0.0;        // send to the reverb, 0..1
    double humanize = 0.0;      // random velocity spread, 0..1
    int arp = 0;                // arpeggio step as a note value (16 = sixteenths), 0 = off
    ArpMode arp_mode = ArpMode::Up;
    int chord_low = 55;  // MIDI note where chord-symbol voicings start (g3)
    double pitch = 0.0;  // drums: base frequency in Hz (0 = the kind's own)
    double tone = 0.5;   // drums: brightness / noise balance, 0..1
};

// One written event inside a pattern lane. Times are in beats from the pattern start.
struct Event {
    double beat = 0.0;
    double length = 0.0;
    std::vector<int> pitches;  // MIDI numbers; empty for a drum hit
    double velocity = 1.0;
};

struct Lane {
    int instrument = -1;
    std::string label;
    std::vector<Event> events;
    double beats = 0.0;  // written length so far
};

struct Pattern {
    std::string name;
    int bars = 1;
    std::vector<Lane> lanes;
};

struct Part {
    int pattern = -1;
    int transpose = 0;  // semitones, melodic instruments only
};

struct Section {
    std::vector<Part> parts;
    int repeat = 1;
};

// One of several songs in a score, rendered to a file of its own.
struct Sound {
    std::string name;
    std::vector<Section> song;
};

struct EchoSettings {
    double beats = 0.75;  // delay time in beats
    double feedback = 0.35;
    double tone = 4000.0;  // low-pass in the feedback path, Hz
};

struct ReverbSettings {
    double size = 0.6;  // 0..1
    double damp = 0.4;  // 0..1, high-frequency damping
    double mix = 1.0;   // wet level
};

struct Score {
    std::string name;
    double tempo = 120.0;   // quarter notes per minute
    double swing = 0.5;     // where the off-beat eighth falls inside a beat; 0.5 = straight
    double tail = 3.0;      // seconds rendered after the last bar
    double fade = 0.3;      // seconds of fade at the very end, so it always lands on silence
    double peak_db = -2.0;  // normalise the peak to this, dBFS
    int beats_per_bar = 4;
    // Settings the effects use: a longer fade-in, a fixed gain instead of normalising (so a
    // family of sounds keeps its balance), and a mono mix written as a one-channel WAV.
    double fade_in = 0.003;
    // A looping track: exactly its bars long, with what rings past the last bar (the tail)
    // folded onto its start, so that its end runs on into its beginning. No fades.
    bool loop = false;
    std::optional<double> gain_db;
    int channels = 2;
    EchoSettings echo;
    ReverbSettings reverb;
    std::vector<Instrument> instruments;
    std::vector<Pattern> patterns;
    std::vector<Section> song;
    std::vector<Sound> sounds;  // empty for a plain song

    double seconds_per_beat() const { return 60.0 / tempo; }
    double song_beats() const;
    double song_seconds() const { return song_beats() * seconds_per_beat(); }
    double total_seconds() const { return song_seconds() + tail; }
    int find_instrument(std::string_view n) const {
        for (size_t i = 0; i < instruments.size(); ++i)
            if (instruments[i].name == n) return static_cast<int>(i);
        return -1;
    }
    int find_pattern(std::string_view n) const {
        for (size_t i = 0; i < patterns.size(); ++i)
            if (patterns[i].name == n) return static_cast<int>(i);
        return -1;
    }
    int find_sound(std::string_view n) const {
        for (size_t i = 0; i < sounds.size(); ++i)
            if (sounds[i].name == n) return static_cast<int>(i);
        return -1;
    }
};

// A note on the final timeline, in seconds from the start of the track.
struct Note {
    int instrument = -1;
    double start = 0.0;
    double length = 0.0;  // written length (before the instrument's gate)
    int pitch = 60;       // MIDI; unused for drums
    double velocity = 1.0;
};

inline double Score::song_beats() const {
    double beats = 0.0;
    for (const Section& s : song) {
        double longest = 0.0;
        for (const Part& p : s.parts)
            longest = std::max(longest, patterns[p.pattern].bars * double(beats_per_bar));
        beats += longest * s.repeat;
    }
    return beats;
}

namespace detail {

constexpr double kEps = 1e-6;

inline std::vector<std::string> split_words(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        if (line[i] == '#') break;  // a comment starts with '#' at the start of a word
        size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
        words.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

inline bool valid_name(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

inline std::string fmt(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

// Pitch class of a note letter, or -1.
inline int letter_class(char c) {
    switch (std::tolower(static_cast<unsigned char>(c))) {
        case 'c':
            return 0;
        case 'd':
            return 2;
        case 'e':
            return 4;
        case 'f':
            return 5;
        case 'g':
            return 7;
        case 'a':
            return 9;
        case 'b':
            return 11;
        default:
            return -1;
    }
}

// Chord qualities as semitones above the root.
inline const std::map<std::string, std::vector<int>>& chord_table() {
    static const std::map<std::string, std::vector<int>> table = {
        {"", {0, 4, 7}},           {"m", {0, 3, 7}},
        {"7", {0, 4, 7, 10}},      {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},     {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},      {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},       {"dim", {0, 3, 6}},
        {"aug", {0, 4, 8}},        {"m7b5", {0, 3, 6, 10}},
        {"9", {0, 4, 7, 10, 14}},  {"add9", {0, 4, 7, 14}},
        {"m9", {0, 3, 7, 10, 14}}, {"maj9", {0, 4, 7, 11, 14}},
        {"7sus4", {0, 5, 7, 10}},  {"madd9", {0, 3, 7, 14}},
    };
    return table;
}

class Parser {
  public:
    Parser(std::string_view text, std::string name) : text_(text) { score_.name = std::move(name); }

    Score run() {
        size_t pos = 0;
        while (pos <= text_.size()) {
            size_t end = text_.find('\n', pos);
            if (end == std::string_view::npos) end = text_.size();
            ++line_no_;
            std::string_view line = text_.substr(pos, end - pos);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            handle_line(split_words(line));
            pos = end + 1;
        }
        if (pattern_) fail("pattern '" + score_.patterns.back().name + "' has no 'end'");
        if (score_.sounds.empty() && score_.song.empty())
            fail("no 'play' lines: the song is empty");
        for (const Sound& s : score_.sounds)
            if (s.song.empty()) fail("sound '" + s.name + "' has no 'play' lines");
        return std::move(score_);
    }

  private:
    [[noreturn]] void fail(const std::string& msg) const {
        throw ScoreError(score_.name + ":" + std::to_string(line_no_) + ": " + msg);
    }

    double number(std::string_view s, std::string_view what) const {
        double v = 0.0;
        const char* b = s.data();
        const char* e = s.data() + s.size();
        auto [p, ec] = std::from_chars(b, e, v);
        if (ec != std::errc() || p != e || !std::isfinite(v))
            fail("'" + std::string(s) + "' is not a number (" + std::string(what) + ")");
        return v;
    }

    double number_in(std::string_view s, std::string_view what, double lo, double hi) const {
        double v = number(s, what);
        if (v < lo || v > hi)
            fail(std::string(what) + " must be between " + fmt(lo) + " and " + fmt(hi) + ", got " +
                 std::string(s));
        return v;
    }

    int whole_in(std::string_view s, std::string_view what, int lo, int hi) const {
        double v = number_in(s, what, lo, hi);
        if (v != std::floor(v))
            fail(std::string(what) + " must be a whole number, got " + std::string(s));
        return static_cast<int>(v);
    }

    // Splits "key=value" words; anything else is an error.
    std::vector<std::pair<std::string, std::string>> settings(const std::vector<std::string>& w,
                                                              size_t from) const {
        std::vector<std::pair<std::string, std::string>> out;
        for (size_t i = from; i < w.size(); ++i) {
            size_t eq = w[i].find('=');
            if (eq == std::string::npos || eq == 0 || eq + 1 == w[i].size())
                fail("expected key=value, got '" + w[i] + "'");
            out.emplace_back(w[i].substr(0, eq), w[i].substr(eq + 1));
        }
        return out;
    }

    void need_args(const std::vector<std::string>& w, size_t n) const {
        if (w.size() != n + 1)
            fail("'" + w[0] + "' takes " + std::to_string(n) + " value" + (n == 1 ? "" : "s"));
    }

    void handle_line(const std::vector<std::string>& w) {
        if (w.empty()) return;
        if (pattern_) {
            if (w[0] == "end") {
                need_args(w, 0);
                finish_pattern();
            } else {
                lane_line(w);
            }
            return;
        }
        const std::string& d = w[0];
        if (d == "tempo") {
            need_args(w, 1);
            score_.tempo = number_in(w[1], "tempo", 20, 400);
        } else if (d == "swing") {
            need_args(w, 1);
            score_.swing = number_in(w[1], "swing", 0.5, 0.75);
        } else if (d == "tail") {
            need_args(w, 1);
            score_.tail = number_in(w[1], "tail", 0, 30);
        } else if (d == "fade") {
            need_args(w, 1);
            score_.fade = number_in(w[1], "fade", 0, 10);
        } else if (d == "loop") {
            if (w.size() != 1) fail("'loop' takes no value");
            score_.loop = true;
        } else if (d == "fadein") {
            need_args(w, 1);
            score_.fade_in = number_in(w[1], "fadein", 0, 10);
        } else if (d == "beats") {
            need_args(w, 1);
            if (!score_.patterns.empty()) fail("'beats' must come before the first pattern");
            score_.beats_per_bar = whole_in(w[1], "beats", 1, 16);
        } else if (d == "channels") {
            need_args(w, 1);
            score_.channels = whole_in(w[1], "channels", 1, 2);
        } else if (d == "sound") {
            sound_line(w);
        } else if (d == "peak") {
            need_args(w, 1);
            score_.peak_db = number_in(w[1], "peak", -40, 0);
        } else if (d == "gain") {
            need_args(w, 1);
            score_.gain_db = number_in(w[1], "gain", -60, 24);
        } else if (d == "echo") {
            for (auto& [k, v] : settings(w, 1)) {
                if (k == "beats")
                    score_.echo.beats = number_in(v, k, 0.01, 8);
                else if (k == "feedback")
                    score_.echo.feedback = number_in(v, k, 0, 0.9);
                else if (k == "tone")
                    score_.echo.tone = number_in(v, k, 200, 20000);
                else
                    fail("unknown echo setting '" + k + "'");
            }
        } else if (d == "reverb") {
            for (auto& [k, v] : settings(w, 1)) {
                if (k == "size")
                    score_.reverb.size = number_in(v, k, 0, 1);
                else if (k == "damp")
                    score_.reverb.damp = number_in(v, k, 0, 1);
                else if (k == "mix")
                    score_.reverb.mix = number_in(v, k, 0, 4);
                else
                    fail("unknown reverb setting '" + k + "'");
            }
        } else if (d == "instrument") {
            instrument_line(w);
        } else if (d == "pattern") {
            pattern_line(w);
        } else if (d == "play") {
            play_line(w);
        } else if (d == "end") {
            fail("'end' without a pattern");
        } else {
            fail("unknown directive '" + d + "'");
        }
    }

    void instrument_line(const std::vector<std::string>& w) {
        if (w.size() < 2 || !valid_name(w[1])) fail("instrument needs a name (letters, digits, _)");
        if (score_.find_instrument(w[1]) >= 0) fail("instrument '" + w[1] + "' defined twice");
        Instrument ins;
        ins.name = w[1];
        auto kv = settings(w, 2);
        // The drum kind sets its own defaults, so apply it before the other settings.
        for (auto& [k, v] : kv)
            if (k == "drum") set_drum(ins, v);
        for (auto& [k, v] : kv) {
            if (k == "drum") continue;
            if (k == "wave") {
                if (v == "pulse" || v == "square")
                    ins.wave = Wave::Pulse;
                else if (v == "saw")
                    ins.wave = Wave::Saw;
                else if (v == "tri" || v == "triangle")
                    ins.wave = Wave::Triangle;
                else if (v == "sine")
                    ins.wave = Wave::Sine;
                else if (v == "fm")
                    ins.wave = Wave::Fm;
                else if (v == "noise")
                    ins.wave = Wave::Noise;
                else
                    fail("unknown wave '" + v + "' (pulse, saw, tri, sine, fm, noise)");
            } else if (k == "duty")
                ins.duty = number_in(v, k, 0.05, 0.95);
            else if (k == "a")
                ins.attack = number_in(v, k, 0, 10);
            else if (k == "d")
                ins.decay = number_in(v, k, 0.001, 20);
            else if (k == "s")
                ins.sustain = number_in(v, k, 0, 1);
            else if (k == "r")
                ins.release = number_in(v, k, 0.001, 20);
            else if (k == "vol")
                ins.volume = number_in(v, k, 0, 4);
            else if (k == "pan")
                ins.pan = number_in(v, k, -1, 1);
            else if (k == "detune")
                ins.detune = number_in(v, k, 0, 100);
            else if (k == "width")
                ins.width = number_in(v, k, 0, 1);
            else if (k == "vib") {
                size_t c = v.find(':');
                if (c == std::string::npos) fail("vib takes rate:depth, e.g. vib=5:0.15");
                ins.vib_rate = number_in(v.substr(0, c), "vibrato rate", 0, 20);
                ins.vib_depth = number_in(v.substr(c + 1), "vibrato depth", 0, 2);
            } else if (k == "vibdelay")
                ins.vib_delay = number_in(v, k, 0, 10);
            else if (k == "cutoff")
                ins.cutoff = number_in(v, k, 20, 20000);
            else if (k == "res")
                ins.resonance = number_in(v, k, 0, 0.9);
            else if (k == "fenv")
                ins.filter_env = number_in(v, k, -20000, 20000);
            else if (k == "fdecay")
                ins.filter_decay = number_in(v, k, 0.001, 10);
            else if (k == "filter") {
                if (v == "low")
                    ins.filter = FilterMode::Low;
                else if (v == "band")
                    ins.filter = FilterMode::Band;
                else if (v == "high")
                    ins.filter = FilterMode::High;
                else
                    fail("filter must be low, band or high");
            } else if (k == "slide")
                ins.slide = number_in(v, k, -48, 48);
            else if (k == "slidetime")
                ins.slide_time = number_in(v, k, 0.001, 10);
            else if (k == "ratio")
                ins.fm_ratio = number_in(v, k, 0.1, 20);
            else if (k == "index")
                ins.fm_index = number_in(v, k, 0, 20);
            else if (k == "idecay")
                ins.fm_decay = number_in(v, k, 0.001, 20);
            else if (k == "gate")
                ins.gate = number_in(v, k, 0.05, 1);
            else if (k == "echo")
                ins.echo = number_in(v, k, 0, 1);
            else if (k == "verb")
                ins.reverb = number_in(v, k, 0, 1);
            else if (k == "human")
                ins.humanize = number_in(v, k, 0, 1);
            else if (k == "arp") {
                int n = static_cast<int>(number(v, k));
                if (n != 4 && n != 8 && n != 16 && n != 32 && n != 12 && n != 24)
                    fail("arp must be 4, 8, 12, 16, 24 or 32");
                ins.arp = n;
            } else if (k == "arpmode") {
                if (v == "up")
                    ins.arp_mode = ArpMode::Up;
                else if (v == "down")
                    ins.arp_mode = ArpMode::Down;
                else if (v == "updown")
                    ins.arp_mode = ArpMode::UpDown;
                else
                    fail("arpmode must be up, down or updown");
            } else if (k == "low") {
                auto p = parse_pitch(v);
                if (!p) fail("low must be a note like g3, got '" + v + "'");
                ins.chord_low = *p;
            } else if (k == "pitch")
                ins.pitch = number_in(v, k, 20, 10000);
            else if (k == "tone")
                ins.tone = number_in(v, k, 0, 1);
            else
                fail("unknown instrument setting '" + k + "'");
        }
        score_.instruments.push_back(std::move(ins));
    }

    void set_drum(Instrument& ins, const std::string& v) const {
        // Defaults per kind: decay is the main body's time, in seconds.
        if (v == "kick")
            ins.drum = Drum::Kick, ins.decay = 0.28, ins.pitch = 52;
        else if (v == "snare")
            ins.drum = Drum::Snare, ins.decay = 0.16, ins.pitch = 190;
        else if (v == "hat")
            ins.drum = Drum::Hat, ins.decay = 0.04;
        else if (v == "openhat")
            ins.drum = Drum::OpenHat, ins.decay = 0.28;
        else if (v == "clap")
            ins.drum = Drum::Clap, ins.decay = 0.14;
        else if (v == "rim")
            ins.drum = Drum::Rim, ins.decay = 0.035, ins.pitch = 1700;
        else if (v == "tom")
            ins.drum = Drum::Tom, ins.decay = 0.3, ins.pitch = 140;
        else if (v == "shaker")
            ins.drum = Drum::Shaker, ins.decay = 0.06;
        else if (v == "crash")
            ins.drum = Drum::Crash, ins.decay = 1.4;
        else
            fail("unknown drum '" + v +
                 "' (kick, snare, hat, openhat, clap, rim, tom, shaker, crash)");
    }

    void pattern_line(const std::vector<std::string>& w) {
        if (w.size() < 2 || !valid_name(w[1])) fail("pattern needs a name (letters, digits, _)");
        if (score_.find_pattern(w[1]) >= 0) fail("pattern '" + w[1] + "' defined twice");
        Pattern p;
        p.name = w[1];
        for (auto& [k, v] : settings(w, 2)) {
            if (k == "bars")
                p.bars = whole_in(v, k, 1, 256);
            else
                fail("unknown pattern setting '" + k + "'");
        }
        score_.patterns.push_back(std::move(p));
        pattern_ = true;
        pattern_line_ = line_no_;
        velocity_.clear();
        duration_.clear();
    }

    void finish_pattern() {
        Pattern& p = score_.patterns.back();
        const double want = p.bars * double(score_.beats_per_bar);
        for (const Lane& lane : p.lanes) {
            if (std::abs(lane.beats - want) > kEps)
                fail("in pattern '" + p.name + "' (line " + std::to_string(pattern_line_) +
                     ") lane '" + lane.label + "' lasts " + fmt(lane.beats) +
                     " beats, the pattern " + fmt(want));
        }
        pattern_ = false;
    }

    Lane& lane_for(const std::string& label) {
        Pattern& p = score_.patterns.back();
        for (Lane& l : p.lanes)
            if (l.label == label) return l;
        // "lead.2" is a second lane played by instrument "lead".
        std::string ins_name = label.substr(0, label.find('.'));
        int ins = score_.find_instrument(ins_name);
        if (ins < 0) fail("unknown instrument '" + ins_name + "' (define it before the pattern)");
        Lane l;
        l.label = label;
        l.instrument = ins;
        p.lanes.push_back(std::move(l));
        return p.lanes.back();
    }

    void lane_line(const std::vector<std::string>& w) {
        std::string label = w[0];
        if (label.size() < 2 || label.back() != ':')
            fail("expected 'instrument: notes' or 'end', got '" + label + "'");
        label.pop_back();
        Lane& lane = lane_for(label);
        const Instrument& ins = score_.instruments[lane.instrument];
        double& vel = velocity_.try_emplace(label, 1.0).first->second;
        double& dur = duration_.try_emplace(label, 1.0).first->second;
        for (size_t i = 1; i < w.size(); ++i) {
            const std::string& t = w[i];
            if (t == "|") {
                double bar = score_.beats_per_bar;
                double r = std::fmod(lane.beats, bar);
                if (r > kEps && bar - r > kEps)
                    fail("bar line at beat " + fmt(lane.beats) + " of lane '" + label +
                         "': the bar before it is " + fmt(r) + " beats long");
                continue;
            }
            if (t.rfind("vel=", 0) == 0) {
                vel = number_in(std::string_view(t).substr(4), "vel", 0, 2);
                continue;
            }
            if (ins.drum != Drum::None)
                drum_word(lane, t, vel);
            else
                melodic_word(lane, ins, t, vel, dur);
        }
    }

    // Drum lanes are step grids, one character per sixteenth:
    // X accent, x normal, o soft, '.' or '-' nothing.
    void drum_word(Lane& lane, const std::string& t, double vel) {
        for (char c : t) {
            double v = 0.0;
            if (c == 'X')
                v = 1.0;
            else if (c == 'x')
                v = 0.78;
            else if (c == 'o')
                v = 0.5;
            else if (c != '.' && c != '-')
                fail(std::string("drum steps are X x o . -, got '") + c + "' in '" + t + "'");
            if (v > 0.0) lane.events.push_back({lane.beats, 0.25, {}, v * vel});
            lane.beats += 0.25;
        }
    }

    // "c#4" -> 61; nullopt if the text is not a note name with an octave.
    static std::optional<int> parse_pitch(std::string_view s) {
        if (s.empty()) return std::nullopt;
        int pc = letter_class(s[0]);
        if (pc < 0 || !std::islower(static_cast<unsigned char>(s[0]))) return std::nullopt;
        size_t i = 1;
        while (i < s.size() && (s[i] == '#' || s[i] == 'b')) pc += (s[i++] == '#') ? 1 : -1;
        if (i >= s.size()) return std::nullopt;
        int octave = 0;
        auto [p, ec] = std::from_chars(s.data() + i, s.data() + s.size(), octave);
        if (ec != std::errc() || p != s.data() + s.size() || octave < 0 || octave > 8)
            return std::nullopt;
        return (octave + 1) * 12 + pc;
    }

    // "Am7" voiced inside the octave starting at the instrument's 'low' note.
    std::vector<int> parse_chord(const std::string& s, int low) const {
        int root = letter_class(s[0]);
        size_t i = 1;
        if (i < s.size() && (s[i] == '#' || s[i] == 'b')) root += (s[i++] == '#') ? 1 : -1;
        auto it = chord_table().find(s.substr(i));
        if (it == chord_table().end()) fail("unknown chord '" + s + "'");
        std::vector<int> notes;
        for (int iv : it->second) {
            int pc = ((root + iv) % 12 + 12) % 12;
            // Every tone, ninths included, folds into one octave: close, smooth voicings.
            notes.push_back(low + ((pc - low) % 12 + 12) % 12);
        }
        std::sort(notes.begin(), notes.end());
        notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
        // A semitone rub inside the octave (Fmaj7 as e f a c) sounds muddy: drop its upper tone an
        // octave, which gives the open voicing a pianist would play (f e a c).
        for (size_t pass = 0; pass < notes.size(); ++pass) {
            bool moved = false;
            for (size_t k = 0; k + 1 < notes.size(); ++k) {
                if (notes[k + 1] - notes[k] == 1) {
                    notes[k + 1] -= 12;
                    moved = true;
                    break;
                }
            }
            if (!moved) break;
            std::sort(notes.begin(), notes.end());
        }
        return notes;
    }

    // Length in beats of ":4", ":8.", ":8t" and so on.
    double parse_duration(const std::string& s, const std::string& word) const {
        size_t i = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        int n = (i > 0 && i <= 2) ? std::stoi(s.substr(0, i)) : 0;
        if (n != 1 && n != 2 && n != 4 && n != 8 && n != 16 && n != 32)
            fail("bad length in '" + word + "': use :1 :2 :4 :8 :16 :32, optionally . or t");
        double beats = 4.0 / n;
        std::string rest = s.substr(i);
        if (rest == ".")
            beats *= 1.5;
        else if (rest == "t")
            beats *= 2.0 / 3.0;
        else if (!rest.empty())
            fail("bad length in '" + word + "'");
        return beats;
    }

    void melodic_word(Lane& lane, const Instrument& ins, const std::string& t, double vel,
                      double& dur) {
        std::string body = t;
        size_t colon = t.find(':');
        if (colon != std::string::npos) {
            body = t.substr(0, colon);
            dur = parse_duration(t.substr(colon + 1), t);
        }
        if (body.empty()) fail("missing note before ':' in '" + t + "'");
        if (body == "r" || body == "-") {
            lane.beats += dur;
            return;
        }
        if (body == "~") {
            if (lane.events.empty() ||
                std::abs(lane.events.back().beat + lane.events.back().length - lane.beats) > kEps)
                fail("'~' must follow a note");
            lane.events.back().length += dur;
            lane.beats += dur;
            return;
        }
        std::vector<int> pitches;
        if (std::isupper(static_cast<unsigned char>(body[0])) && letter_class(body[0]) >= 0) {
            pitches = parse_chord(body, ins.chord_low);
        } else {
            size_t start = 0;
            while (start <= body.size()) {
                size_t plus = body.find('+', start);
                if (plus == std::string::npos) plus = body.size();
                auto p = parse_pitch(std::string_view(body).substr(start, plus - start));
                if (!p) fail("'" + t + "' is not a note (like c4, f#3, bb2), chord (Am7), r or ~");
                pitches.push_back(*p);
                start = plus + 1;
            }
        }
        lane.events.push_back({lane.beats, dur, std::move(pitches), vel});
        lane.beats += dur;
    }

    void sound_line(const std::vector<std::string>& w) {
        need_args(w, 1);
        if (!valid_name(w[1])) fail("sound needs a name (letters, digits, _)");
        if (score_.find_sound(w[1]) >= 0) fail("sound '" + w[1] + "' defined twice");
        if (!score_.song.empty())
            fail("'play' lines before the first 'sound': in a score of sounds each belongs to one");
        score_.sounds.push_back({w[1], {}});
    }

    void play_line(const std::vector<std::string>& w) {
        Section s;
        for (size_t i = 1; i < w.size(); ++i) {
            const std::string& t = w[i];
            if (t[0] == '*') {
                s.repeat = whole_in(t.substr(1), "repeat", 1, 64);
                continue;
            }
            size_t k = t.find_first_of("+-");
            Part part;
            std::string name = t.substr(0, k);
            if (k != std::string::npos)
                part.transpose = whole_in(t.substr(k + (t[k] == '+')), "transpose", -24, 24);
            part.pattern = score_.find_pattern(name);
            if (part.pattern < 0) fail("unknown pattern '" + name + "'");
            s.parts.push_back(part);
        }
        if (s.parts.empty()) fail("'play' needs at least one pattern");
        int longest = 0;
        for (const Part& p : s.parts) longest = std::max(longest, score_.patterns[p.pattern].bars);
        for (const Part& p : s.parts) {
            const Pattern& pat = score_.patterns[p.pattern];
            if (longest % pat.bars != 0)
                fail("pattern '" + pat.name + "' (" + std::to_string(pat.bars) +
                     " bars) does not divide the section's " + std::to_string(longest) + " bars");
        }
        (score_.sounds.empty() ? score_.song : score_.sounds.back().song).push_back(std::move(s));
    }

    std::string_view text_;
    Score score_;
    int line_no_ = 0;
    bool pattern_ = false;
    int pattern_line_ = 0;
    std::map<std::string, double> velocity_;  // sticky per lane inside the current pattern
    std::map<std::string, double> duration_;  // sticky note length in beats, per lane
};

}  // namespace detail

// Parses a score; `name` is used in error messages. Throws ScoreError.
inline Score parse_score(std::string_view text, std::string name = "score") {
    return detail::Parser(text, std::move(name)).run();
}

// The score with one of its sounds as the song. Throws ScoreError for a name it does not have.
inline Score select_sound(Score score, std::string_view name) {
    const int i = score.find_sound(name);
    if (i < 0) {
        std::string have;
        for (const Sound& s : score.sounds) have += (have.empty() ? "" : ", ") + s.name;
        throw ScoreError(score.name + ": no sound '" + std::string(name) + "'" +
                         (have.empty() ? std::string(" (it has none)") : " (it has " + have + ")"));
    }
    score.song = score.sounds[size_t(i)].song;
    return score;
}

// Moves a position in beats onto the swung grid: the off-beat eighth lands at `swing` of the beat.
inline double swing_beat(double beat, double swing) {
    double whole = std::floor(beat + detail::kEps);
    double f = beat - whole;
    if (f < 0.0) f = 0.0;
    double g = f <= 0.5 ? f * (swing / 0.5) : swing + (f - 0.5) * ((1.0 - swing) / 0.5);
    return whole + g;
}

// Lays the song out in time: every section, repeat and pattern, arpeggios expanded.
inline std::vector<Note> arrange(const Score& score) {
    std::vector<Note> notes;
    const double spb = score.seconds_per_beat();
    auto at = [&](double beat) { return swing_beat(beat, score.swing) * spb; };
    double section_start = 0.0;
    for (const Section& sec : score.song) {
        double longest = 0.0;
        for (const Part& p : sec.parts)
            longest =
                std::max(longest, score.patterns[p.pattern].bars * double(score.beats_per_bar));
        for (int rep = 0; rep < sec.repeat; ++rep) {
            double base = section_start + rep * longest;
            for (const Part& part : sec.parts) {
                const Pattern& pat = score.patterns[part.pattern];
                const double plen = pat.bars * double(score.beats_per_bar);
                for (double off = 0.0; off < longest - detail::kEps; off += plen) {
                    for (const Lane& lane : pat.lanes) {
                        const Instrument& ins = score.instruments[lane.instrument];
                        const bool drum = ins.drum != Drum::None;
                        for (const Event& ev : lane.events) {
                            double b0 = base + off + ev.beat;
                            if (drum) {
                                notes.push_back(
                                    {lane.instrument, at(b0), ev.length * spb, 0, ev.velocity});
                                continue;
                            }
                            std::vector<int> ps = ev.pitches;
                            for (int& p : ps) p += part.transpose;
                            if (ins.arp > 0 && ps.size() > 1) {
                                std::sort(ps.begin(), ps.end());
                                std::vector<int> cycle = ps;
                                if (ins.arp_mode == ArpMode::Down)
                                    std::reverse(cycle.begin(), cycle.end());
                                else if (ins.arp_mode == ArpMode::UpDown)
                                    for (size_t k = ps.size() - 1; k-- > 1;) cycle.push_back(ps[k]);
                                const double step = 4.0 / ins.arp;
                                int k = 0;
                                for (double b = 0.0; b < ev.length - detail::kEps; b += step, ++k) {
                                    double len = std::min(step, ev.length - b);
                                    double s = at(b0 + b);
                                    notes.push_back({lane.instrument, s, at(b0 + b + len) - s,
                                                     cycle[k % cycle.size()], ev.velocity});
                                }
                                continue;
                            }
                            double s = at(b0);
                            double e = at(b0 + ev.length);
                            for (int p : ps)
                                notes.push_back({lane.instrument, s, e - s, p, ev.velocity});
                        }
                    }
                }
            }
        }
        section_start += longest * sec.repeat;
    }
    std::stable_sort(notes.begin(), notes.end(),
                     [](const Note& a, const Note& b) { return a.start < b.start; });
    return notes;
}

}  // namespace musicgen
