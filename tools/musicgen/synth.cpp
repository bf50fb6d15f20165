/*
 * Turns a list of notes into a finished stereo buffer. Each note becomes a tone or a drum hit that
 * is added into a shared bus holding a dry stereo mix and two mono effect sends. When every note
 * is in, the echo reads its send and feeds both the mix and the reverb send, so it has to run
 * before the reverb. DC removal, loop folding or fades, and the output gain follow in that order.
 * One random generator passes through all voices, so the order of notes and of draws shapes the
 * samples that come out.
 */
#include "synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace musicgen {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSr = kSampleRate;

// Everything a voice writes to: the dry stereo mix and the two effect sends (mono).
struct Bus {
    std::vector<float> left, right, echo, verb;
    // The vectors start at zero because voices and effects only ever add to them. They share one
    // length during rendering, so a single index means the same instant in all four.
    explicit Bus(size_t n) : left(n), right(n), echo(n), verb(n) {}
    size_t size() const { return left.size(); }
};

struct PanGains {
    double l, r;
};

// Constant-power pan, -1 left .. +1 right; the centre is 1/sqrt(2) per side.
PanGains pan_gains(double pan) {
    // The clamp matters because callers add a stereo width to the pan. A pan of 0.8 plus a width
    // of 0.5 gives 1.3, which is held at 1; beyond that the angle would pass a quarter turn and
    // the left gain would go negative.
    double a = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
    return {std::cos(a), std::sin(a)};
}

// Zero-delay-feedback state-variable filter (12 dB/oct).
class Svf {
  public:
    // Computes the coefficients and leaves the integrator state alone, so the cutoff can move
    // during a note without a click. It must run before the first process() call, since the
    // default coefficients pass nothing to the low-pass.
    void set(double cutoff, double resonance) {
        // The tangent below grows without bound towards half the sample rate, so the cutoff stops
        // at 0.45 of it.
        double fc = std::clamp(cutoff, 10.0, kSr * 0.45);
        g_ = std::tan(kPi * fc / kSr);
        // The damping runs from 2 with no resonance down to 0.1 at the 0.95 limit. Staying above
        // zero keeps the filter from ringing forever.
        k_ = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.95);
        a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }
    // Returns the low-pass output; band and high are kept for drums.
    double process(double x) {
        // The feedback is solved algebraically, so the outputs depend on the current input with no
        // one-sample delay in the loop. The two integrator states are updated only after both
        // outputs have been computed from their old values.
        double v3 = x - ic2_;
        double v1 = a1_ * ic1_ + a2_ * v3;
        double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        band_ = v1;
        high_ = x - k_ * v1 - v2;
        return v2;
    }
    double band() const { return band_; }
    // The band-pass scaled to unity gain at the cutoff, so resonance narrows it without boosting.
    double unit_band() const { return k_ * band_; }
    double high() const { return high_; }

  private:
    double g_ = 0, k_ = 2, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0, band_ = 0, high_ = 0;
};

// Polynomial band-limited step: softens the jumps of saw and pulse waves so they don't alias.
double poly_blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// An exponential-looking segment that still lands exactly on zero at x = 1.
double fall(double x) {
    constexpr double k = 4.0;
    static const double ek = std::exp(-k);
    // Subtracting the value at x = 1 and rescaling pins both ends: fall(0) is 1 and fall(1) is 0,
    // with about 0.12 halfway.
    return (std::exp(-k * x) - ek) / (1.0 - ek);
}

// Envelope of one note, with all times held in samples. Calls to at() must come in rising order of
// n, because the release starts from the level the last held sample left behind.
class Adsr {
  public:
    // Attack and release have floors of 2 ms and 4 ms, which avoid a click at either end and keep
    // their divisions away from zero.
    Adsr(const Instrument& ins, double hold_seconds)
        : attack_(std::max(ins.attack, 0.002) * kSr),
          decay_(ins.decay * kSr),
          sustain_(ins.sustain),
          release_(std::max(ins.release, 0.004) * kSr),
          hold_(hold_seconds * kSr) {}

    // Level for sample n of the note; sets done() once the release has finished.
    double at(double n) {
        if (n < hold_) {
            level_ = hold_level(n);
            return level_;
        }
        // The starting level is latched once, on the first sample past the hold. A note let go in
        // mid-attack at level 0.4 therefore falls from 0.4 instead of jumping to the sustain
        // level. A hold of zero latches 0 and the note stays silent.
        if (!releasing_) {
            releasing_ = true;
            release_from_ = level_;
        }
        double x = (n - hold_) / release_;
        if (x >= 1.0) {
            done_ = true;
            return 0.0;
        }
        return release_from_ * fall(x);
    }
    bool done() const { return done_; }
    // The note can end early if it decays to nothing while still held.
    double length_samples() const {
        double held = hold_;
        // With no sustain the level is already zero after attack and decay, so a long hold would
        // only render silence. For example, 0.01 s of attack and 0.2 s of decay under a 2 s hold
        // count as 0.21 s plus the release.
        if (sustain_ <= 0.0) held = std::min(held, attack_ + decay_);
        return held + release_;
    }

  private:
    double hold_level(double n) const {
        if (n < attack_) return n / attack_;
        double x = (n - attack_) / decay_;
        if (x >= 1.0) return sustain_;
        return sustain_ + (1.0 - sustain_) * fall(x);
    }

    double attack_, decay_, sustain_, release_, hold_;
    double level_ = 0.0, release_from_ = 0.0;
    bool releasing_ = false, done_ = false;
};

// Equal temperament around note 69 at 440 Hz: 81 gives 880 and 57 gives 220. Fractional pitches
// work too.
double midi_hz(double pitch) {
    return 440.0 * std::pow(2.0, (pitch - 69.0) / 12.0);
}

// One oscillator of a tone voice.
struct Osc {
    double phase = 0.0;
    double mod_phase = 0.0;
    double ratio = 1.0;  // detune factor
    // Each oscillator has its own filter because the filter state belongs to one signal; sharing
    // it would mix the two detuned voices.
    Svf filter;
    PanGains gains{0.7, 0.7};

    // Returns the value at the current phase and then advances, so the starting phase is heard on
    // the first sample. Phases count cycles, not radians.
    double tick(const Instrument& ins, double hz, double index, Rng& rng) {
        double dt = hz * ratio / kSr;
        double v = 0.0;
        switch (ins.wave) {
            case Wave::Saw:
                v = 2.0 * phase - 1.0 - poly_blep(phase, dt);
                break;
            case Wave::Pulse: {
                v = phase < ins.duty ? 1.0 : -1.0;
                v += poly_blep(phase, dt);
                // The falling edge sits at the duty point, so the phase is shifted to put that
                // edge at zero and wrapped back into 0..1 before the same correction is applied
                // with the opposite sign.
                double t2 = phase - ins.duty;
                if (t2 < 0.0) t2 += 1.0;
                v -= poly_blep(t2, dt);
                // A duty of 0.25 spends a quarter of the cycle at +1 and the rest at -1, a mean of
                // -0.5, which is exactly what this subtracts.
                v -= 2.0 * ins.duty - 1.0;  // remove the pulse's own DC
                break;
            }
            case Wave::Triangle:
                // Starts at +1, reaches -1 at half a cycle and returns. It has corners but no
                // jumps, so it needs no step correction.
                v = 4.0 * std::abs(phase - 0.5) - 1.0;
                break;
            case Wave::Sine:
                v = std::sin(2.0 * kPi * phase);
                break;
            case Wave::Fm:
                v = std::sin(2.0 * kPi * phase + index * std::sin(2.0 * kPi * mod_phase));
                mod_phase += dt * ins.fm_ratio;
                mod_phase -= std::floor(mod_phase);
                break;
            case Wave::Noise:
                v = rng.bipolar();
                break;
        }
        phase += dt;
        // Wrapping with floor keeps the phase in 0..1, which the step correction and the duty
        // comparison rely on.
        phase -= std::floor(phase);
        return v;
    }
};

void render_tone(const Instrument& ins, const Note& note, double vel, Rng& rng, Bus& bus) {
    const size_t s0 = static_cast<size_t>(std::llround(note.start * kSr));
    // Notes starting past the end are dropped. A negative start turns into a huge unsigned index
    // and is dropped here as well.
    if (s0 >= bus.size()) return;
    Adsr env(ins, note.length * ins.gate);
    // The extra sample makes up for the fraction lost in the cast. The loop normally ends when the
    // envelope reports it is done; this length also ends notes that decayed to zero while still
    // held.
    const size_t len = static_cast<size_t>(env.length_samples()) + 1;
    const size_t n_end = std::min(bus.size(), s0 + len);

    const int n_osc = ins.detune > 0.0 ? 2 : 1;
    std::array<Osc, 2> osc;
    for (int i = 0; i < n_osc; ++i) {
        double side = n_osc == 1 ? 0.0 : (i == 0 ? -1.0 : 1.0);
        // The detune is the full distance between the two oscillators in cents, so a value of 10
        // puts one 5 cents down and the other 5 cents up.
        osc[i].ratio = std::pow(2.0, side * ins.detune * 0.5 / 1200.0);
        osc[i].gains = pan_gains(ins.pan + side * ins.width);
        // Detuned oscillators start at random phases so that they don't begin every note in step;
        // a single one starts at zero and draws nothing from the generator.
        osc[i].phase = n_osc == 1 ? 0.0 : rng.uniform();
    }
    // Two detuned oscillators add up by power rather than by amplitude, so dividing by the square
    // root of their number keeps loudness about the same as for one.
    const double gain = ins.volume * vel / std::sqrt(double(n_osc));
    const bool filtered =
        ins.cutoff < 17999.0 || ins.filter_env != 0.0 || ins.filter != FilterMode::Low;
    const bool bends = ins.vib_depth > 0.0 || ins.slide != 0.0;
    const double base_hz = midi_hz(note.pitch);
    double hz = base_hz;
    double index = ins.fm_index;

    for (size_t s = s0; s < n_end; ++s) {
        const double n = double(s - s0);
        const double t = n / kSr;
        const double e = env.at(n);
        if (env.done()) break;
        // Slow modulations (vibrato, slide, filter sweep, FM index) update every 16 samples.
        if ((s - s0) % 16 == 0) {
            if (bends) {
                double semitones = 0.0;
                if (ins.vib_depth > 0.0) {
                    // Vibrato is absent until its delay has passed and then grows to full depth
                    // over 0.3 s.
                    double ramp = std::clamp((t - ins.vib_delay) / 0.3, 0.0, 1.0);
                    double vib = std::sin(2.0 * kPi * ins.vib_rate * t);
                    semitones = ins.vib_depth * ramp * vib;
                }
                // The note starts the full slide away from its pitch and settles on it. A slide of
                // 12 semitones is down to about 4.4 after one slide_time.
                if (ins.slide != 0.0) semitones += ins.slide * std::exp(-t / ins.slide_time);
                hz = base_hz * std::pow(2.0, semitones / 12.0);
            }
            if (ins.wave == Wave::Fm) index = ins.fm_index * std::exp(-t / ins.fm_decay);
            if (filtered) {
                double fc = ins.cutoff + ins.filter_env * std::exp(-t / ins.filter_decay);
                for (int i = 0; i < n_osc; ++i) osc[i].filter.set(fc, ins.resonance);
            }
        }
        double l = 0.0, r = 0.0, mono = 0.0;
        for (int i = 0; i < n_osc; ++i) {
            double v = osc[i].tick(ins, hz, index, rng);
            if (filtered) {
                // The filter always runs first, since the band and high outputs are by-products of
                // the same step.
                v = osc[i].filter.process(v);
                if (ins.filter == FilterMode::Band)
                    v = osc[i].filter.unit_band();
                else if (ins.filter == FilterMode::High)
                    v = osc[i].filter.high();
            }
            v *= e * gain;
            l += v * osc[i].gains.l;
            r += v * osc[i].gains.r;
            mono += v;
        }
        bus.left[s] += float(l);
        bus.right[s] += float(r);
        // The sends take the sum before panning, so a note's position in the mix doesn't change
        // how much of it reaches the effects.
        bus.echo[s] += float(mono * ins.echo);
        bus.verb[s] += float(mono * ins.reverb);
    }
}

// Exponential body that is 40 dB down after `decay` seconds.
double body(double t, double decay) {
    return std::exp(-t * 4.6 / decay);
}

// Plays one hit whose length comes from the instrument's decay. The note supplies only its start;
// its own pitch and length are not used here.
void render_drum(const Instrument& ins, const Note& note, double vel, Rng& rng, Bus& bus) {
    const size_t s0 = static_cast<size_t>(std::llround(note.start * kSr));
    if (s0 >= bus.size()) return;
    const double decay = ins.decay;
    // At one and a half decays the body is about 60 dB down, so little is left to cut. A clap gets
    // 30 ms more because its tail only begins that late.
    double seconds = decay * 1.5 + 0.01;
    if (ins.drum == Drum::Clap) seconds += 0.03;
    const size_t len = static_cast<size_t>(seconds * kSr);
    const size_t n_end = std::min(bus.size(), s0 + len);
    const double fade_from = double(len) - 0.005 * kSr;  // last 5 ms fade so a hit never clicks off
    const PanGains pg = pan_gains(ins.pan);
    const double gain = ins.volume * vel;
    const double tone = ins.tone;

    Svf f1, f2;
    double phase = 0.0;
    switch (ins.drum) {
        case Drum::Snare:
            f1.set(1800.0 + 2500.0 * tone, 0.3);
            break;
        case Drum::Hat:
        case Drum::OpenHat:
            f1.set(6500.0 + 3500.0 * tone, 0.2);
            break;
        case Drum::Shaker:
            f1.set(4500.0 + 3000.0 * tone, 0.5);
            break;
        case Drum::Clap:
            f1.set(1000.0 + 900.0 * tone, 0.55);
            break;
        case Drum::Rim:
            f1.set(2500.0 + 1500.0 * tone, 0.6);
            break;
        case Drum::Crash:
            f1.set(4200.0 + 2500.0 * tone, 0.1);
            f2.set(9000.0, 0.1);
            break;
        default:
            // Kicks use this low-pass for the noise in their click; toms have no noise and leave
            // it idle.
            f1.set(3000.0, 0.0);
            break;
    }

    for (size_t s = s0; s < n_end; ++s) {
        const double n = double(s - s0);
        const double t = n / kSr;
        double v = 0.0;
        switch (ins.drum) {
            case Drum::Kick: {
                // The pitch starts at 3.2 times its resting value and drops with a 22 ms time
                // constant: 50 Hz begins at 160. Adding up the phase step by step keeps the sine
                // continuous while the frequency moves.
                double hz = ins.pitch * (1.0 + 2.2 * std::exp(-t / 0.022));
                phase += hz / kSr;
                double b = std::sin(2.0 * kPi * phase) * body(t, decay);
                double click = f1.process(rng.bipolar()) * std::exp(-t / 0.0015) * 0.6 * tone;
                // Dividing by tanh(1.4) brings a full-scale body back to 1, so the saturation
                // changes the shape without lowering the peak.
                v = std::tanh(1.4 * b) / std::tanh(1.4) + click;
                break;
            }
            case Drum::Snare: {
                double hz = ins.pitch * (1.0 + 0.45 * std::exp(-t / 0.012));
                phase += hz / kSr;
                double shell = std::sin(2.0 * kPi * phase) * body(t, decay * 0.45);
                f1.process(rng.bipolar());
                double wires = (f1.band() * 0.7 + f1.high() * 0.3) * body(t, decay);
                v = shell * (1.0 - 0.5 * tone) + wires * (0.6 + 0.8 * tone);
                break;
            }
            case Drum::Hat:
            case Drum::OpenHat:
                f1.process(rng.bipolar());
                v = f1.high() * body(t, decay) * std::min(1.0, n / 20.0);
                break;
            case Drum::Shaker: {
                f1.process(rng.bipolar());
                double rise = std::min(1.0, t / 0.012);
                v = f1.band() * rise * body(t, decay) * 1.6;
                break;
            }
            case Drum::Clap: {
                f1.process(rng.bipolar());
                double e = 0.0;
                // Three short bursts 11 ms apart imitate several hands, and the longer tail enters
                // at 30 ms. Taking the maximum instead of the sum keeps the envelope from
                // exceeding 1 where they overlap.
                for (double at : {0.0, 0.011, 0.022})
                    if (t >= at) e = std::max(e, std::exp(-(t - at) / 0.004));
                if (t >= 0.03) e = std::max(e, body(t - 0.03, decay) * 0.8);
                v = f1.band() * e * 2.2;
                break;
            }
            case Drum::Rim: {
                phase += ins.pitch / kSr;
                f1.process(rng.bipolar());
                v = (std::sin(2.0 * kPi * phase) * 0.7 + f1.band() * 0.8) * body(t, decay);
                break;
            }
            case Drum::Tom: {
                double hz = ins.pitch * (1.0 + 0.6 * std::exp(-t / 0.05));
                phase += hz / kSr;
                v = std::sin(2.0 * kPi * phase) * body(t, decay);
                break;
            }
            case Drum::Crash: {
                double x = rng.bipolar();
                f1.process(x);
                // Both filters get the same noise sample, so the crash uses one draw per sample
                // and its two bands come from one source.
                f2.process(x);
                double rise = std::min(1.0, t / 0.004);
                v = (f1.high() * 0.6 + f2.band() * 0.5) * rise * body(t, decay);
                break;
            }
            case Drum::None:
                break;
        }
        if (n > fade_from) v *= std::max(0.0, (double(len) - n) / (double(len) - fade_from));
        v *= gain;
        bus.left[s] += float(v * pg.l);
        bus.right[s] += float(v * pg.r);
        bus.echo[s] += float(v * ins.echo);
        bus.verb[s] += float(v * ins.reverb);
    }
}

// Ping-pong echo timed to the beat; its output also feeds the reverb a little.
void apply_echo(const Score& score, Bus& bus) {
    // The delay is at least one sample, because the loop indexes the buffers before it checks for
    // the wrap.
    const size_t d = std::max<size_t>(
        1, size_t(std::llround(score.echo.beats * score.seconds_per_beat() * kSr)));
    std::vector<float> bl(d), br(d);
    const double fb = score.echo.feedback;
    const double a = 1.0 - std::exp(-2.0 * kPi * score.echo.tone / kSr);
    double lpl = 0.0, lpr = 0.0;
    size_t idx = 0;
    for (size_t i = 0; i < bus.size(); ++i) {
        double yl = bl[idx], yr = br[idx];
        lpl += a * (yl - lpl);
        lpr += a * (yr - lpr);
        // New sound enters the left line only, and each line feeds the other. With a feedback of
        // 0.5 a hit returns left after one delay at full level, right after two at half and left
        // after three at a quarter, duller each time from the low-pass. Both outputs are read
        // before this write, since the slot is reused at once.
        bl[idx] = float(bus.echo[i] + fb * lpr);
        br[idx] = float(fb * lpl);
        bus.left[i] += float(yl);
        bus.right[i] += float(yr);
        bus.verb[i] += float((yl + yr) * 0.25);
        if (++idx == d) idx = 0;
    }
}

// Freeverb-style reverb: eight damped combs into four all-passes per side.
class Comb {
  public:
    explicit Comb(size_t n) : buf_(n) {}
    double process(double x, double feedback, double damp) {
        double y = buf_[i_];
        // The low-pass sits inside the feedback path, so high frequencies fade faster than low
        // ones on every trip round the buffer.
        store_ = y * (1.0 - damp) + store_ * damp;
        buf_[i_] = float(x + store_ * feedback);
        if (++i_ == buf_.size()) i_ = 0;
        return y;
    }

  private:
    std::vector<float> buf_;
    size_t i_ = 0;
    double store_ = 0.0;
};

class Allpass {
  public:
    explicit Allpass(size_t n) : buf_(n) {}
    double process(double x) {
        double b = buf_[i_];
        buf_[i_] = float(x + b * 0.5);
        if (++i_ == buf_.size()) i_ = 0;
        return b - x;
    }

  private:
    std::vector<float> buf_;
    size_t i_ = 0;
};

void apply_reverb(const Score& score, Bus& bus) {
    static constexpr std::array<size_t, 8> kComb = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr std::array<size_t, 4> kAllpass = {556, 441, 341, 225};
    constexpr size_t kSpread = 23;
    std::vector<Comb> cl, cr;
    std::vector<Allpass> al, ar;
    // Both sides receive the same mono input. The 23 extra samples in each right-hand delay are
    // what make the sides differ and give the tail its width.
    for (size_t n : kComb) cl.emplace_back(n), cr.emplace_back(n + kSpread);
    for (size_t n : kAllpass) al.emplace_back(n), ar.emplace_back(n + kSpread);
    // A size of 1 gives 0.98. The feedback has to stay below 1 or the combs would never die away.
    const double feedback = 0.7 + 0.28 * score.reverb.size;
    const double damp = 0.4 * score.reverb.damp;
    const double wet = 0.05 * score.reverb.mix;
    for (size_t i = 0; i < bus.size(); ++i) {
        double x = bus.verb[i];
        double l = 0.0, r = 0.0;
        for (size_t k = 0; k < kComb.size(); ++k) {
            l += cl[k].process(x, feedback, damp);
            r += cr[k].process(x, feedback, damp);
        }
        for (size_t k = 0; k < kAllpass.size(); ++k) {
            l = al[k].process(l);
            r = ar[k].process(r);
        }
        bus.left[i] += float(l * wet);
        bus.right[i] += float(r * wet);
    }
}

// Removes DC and sub-sonic drift (one-pole high-pass, about 20 Hz).
void dc_block(std::vector<float>& x) {
    const double rc = 1.0 - 2.0 * kPi * 20.0 / kSr;
    double x1 = 0.0, y1 = 0.0;
    for (float& v : x) {
        double y = v - x1 + rc * y1;
        // The raw input is saved before the sample is overwritten, because the next step needs the
        // unfiltered value.
        x1 = v;
        y1 = y;
        v = float(y);
    }
}

}  // namespace

StereoBuffer render(const Score& score, const std::vector<Note>& notes, RenderStats* stats,
                    double fixed_gain) {
    // A loop keeps its bars; the tail is rendered past them and then folded onto the start.
    const size_t frames = score.loop ? size_t(std::llround(score.song_seconds() * kSr))
                                     : size_t(std::ceil(score.total_seconds() * kSr));
    Bus bus(size_t(std::ceil(score.total_seconds() * kSr)));
    Rng rng(0x4D756E6368u);  // any fixed seed: same score, same samples
    for (const Note& note : notes) {
        const Instrument& ins = score.instruments[note.instrument];
        // The draw happens even when humanize is 0, so changing that setting leaves the random
        // sequence in place. A humanize of 0.2 with a draw of 1 scales the velocity by 1.1.
        double vel = note.velocity * (1.0 + ins.humanize * rng.bipolar() * 0.5);
        if (ins.drum == Drum::None)
            render_tone(ins, note, vel, rng, bus);
        else
            render_drum(ins, note, vel, rng, bus);
    }
    apply_echo(score, bus);
    apply_reverb(score, bus);
    dc_block(bus.left);
    dc_block(bus.right);
    if (score.loop && frames > 0) {
        // What rings on past the end sounds again over the start, as it does when the track
        // repeats: the end runs into the start with no seam.
        for (size_t i = frames; i < bus.left.size(); ++i) {
            bus.left[i % frames] += bus.left[i];
            bus.right[i % frames] += bus.right[i];
        }
        bus.left.resize(frames);
        bus.right.resize(frames);
    }
    // Mono still returns two channels, both holding the average. It is done before the peak is
    // measured, since averaging can lower the level.
    if (score.channels == 1) {
        for (size_t i = 0; i < frames; ++i)
            bus.left[i] = bus.right[i] = 0.5f * (bus.left[i] + bus.right[i]);
    }

    // Fades: a few milliseconds in, and `fade` seconds out so the very end is true silence.
    const size_t fade_in = score.loop ? 0 : std::min(frames, size_t(score.fade_in * kSr));
    const size_t fade_out = score.loop ? 0 : std::min(frames, size_t(score.fade * kSr));
    for (size_t i = 0; i < fade_in; ++i) {
        bus.left[i] *= float(i) / float(fade_in);
        bus.right[i] *= float(i) / float(fade_in);
    }
    for (size_t i = 0; i < fade_out; ++i) {
        // Counts back from the last sample, where the gain is exactly 0, and rises along a half
        // cosine towards the start of the fade.
        size_t k = frames - 1 - i;
        float g = float(0.5 - 0.5 * std::cos(kPi * double(i) / double(fade_out)));
        bus.left[k] *= g;
        bus.right[k] *= g;
    }

    double peak = 0.0;
    for (size_t i = 0; i < frames; ++i)
        peak = std::max({peak, double(std::abs(bus.left[i])), double(std::abs(bus.right[i]))});
    // Scales the peak to the requested level: a target of -6 dB is about 0.501, so a raw peak of 2
    // gets a gain of 0.25. Silence keeps a gain of 1 to avoid dividing by zero. A score gain
    // replaces this value, and a positive fixed_gain replaces both.
    double gain = peak > 0.0 ? std::pow(10.0, score.peak_db / 20.0) / peak : 1.0;
    if (score.gain_db) gain = std::pow(10.0, *score.gain_db / 20.0);
    if (fixed_gain > 0.0) gain = fixed_gain;
    double sum = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        bus.left[i] = float(bus.left[i] * gain);
        bus.right[i] = float(bus.right[i] * gain);
        sum += double(bus.left[i]) * bus.left[i] + double(bus.right[i]) * bus.right[i];
    }
    if (stats) {
        stats->raw_peak = peak;
        stats->peak_db = peak > 0.0 ? 20.0 * std::log10(peak * gain) : -INFINITY;
        // The mean covers both channels, hence the factor of 2. The floor keeps the logarithm
        // finite, so silence reads as -200 dB.
        stats->rms_db = 10.0 * std::log10(std::max(1e-20, sum / (2.0 * double(frames))));
        stats->notes = notes.size();
    }
    return {std::move(bus.left), std::move(bus.right)};
}

}  // namespace musicgen
