#include "tools/soundgen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace soundgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSampleRate;

int Samples(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

// sin(2 pi * cycles) from a polynomial: +, - and * only, so every machine gets the same bits.
double Sine(double cycles) {
    double t = cycles - std::floor(cycles + 0.5);  // -0.5 .. 0.5
    if (t > 0.25) {
        t = 0.5 - t;
    } else if (t < -0.25) {
        t = -0.5 - t;
    }
    const double a = 2.0 * kPi * t;  // -pi/2 .. pi/2
    const double a2 = a * a;
    // Taylor series to a^13: error below 1e-9 on this range.
    double sum = 1.0 / 6227020800.0;
    sum = 1.0 / 39916800.0 - a2 * sum;
    sum = 1.0 / 362880.0 - a2 * sum;
    sum = 1.0 / 5040.0 - a2 * sum;
    sum = 1.0 / 120.0 - a2 * sum;
    sum = 1.0 / 6.0 - a2 * sum;
    sum = 1.0 - a2 * sum;
    return a * sum;
}

// Per-sample factor of an exponential decay with time constant tau (seconds). 1 - 1/n is
// close enough to e^(-1/n) for the long time constants of audio.
double DecayFactor(double tau) {
    return 1.0 - 1.0 / (tau * kRate);
}

// Seeded white noise in -1 .. 1 (xorshift32).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// One-pole low-pass; cutoff may change per sample.
class LowPass {
public:
    double Step(double x, double cutoff) {
        const double k = std::min(1.0, 2.0 * kPi * cutoff / kRate);
        y_ += k * (x - y_);
        return y_;
    }

private:
    double y_ = 0.0;
};

// State-variable filter, band-pass output; stable for centres well below a sixth of the rate.
class BandPass {
public:
    double Step(double x, double centre, double damping) {
        const double f = 2.0 * Sine(centre / (2.0 * kRate));
        const double high = x - low_ - damping * band_;
        band_ += f * high;
        low_ += f * band_;
        return band_;
    }

private:
    double low_ = 0.0;
    double band_ = 0.0;
};

// Smooth 0 -> 1 over 0 .. 1.
double SmoothStep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// Short ramps at both ends so a one-shot clip neither starts nor ends on a click.
void Edges(std::vector<double>& x, double attack, double release) {
    const int in = Samples(attack);
    const int out = Samples(release);
    const int n = static_cast<int>(x.size());
    for (int i = 0; i < n; ++i) {
        double gain = 1.0;
        if (i < in) {
            gain = static_cast<double>(i) / in;
        }
        if (i >= n - out) {
            gain = std::min(gain, static_cast<double>(n - 1 - i) / out);
        }
        x[static_cast<std::size_t>(i)] *= gain;
    }
}

std::vector<std::int16_t> Quantise(const std::vector<double>& x, double peak) {
    double loudest = 0.0;
    for (double v : x) {
        loudest = std::max(loudest, std::fabs(v));
    }
    const double scale = loudest > 0.0 ? peak * 32767.0 / loudest : 0.0;
    std::vector<std::int16_t> out(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        out[i] = static_cast<std::int16_t>(std::lround(x[i] * scale));
    }
    return out;
}

// Two seconds that loop without a seam: every partial completes whole cycles over the clip and
// the rumble is noise filtered around the loop.
std::vector<double> EngineHum() {
    const int n = Samples(2.0);
    std::vector<double> x(static_cast<std::size_t>(n));
    // Whole cycles per clip: 55 Hz and its harmonics, a 27.5 Hz firing throb, a 1.5 Hz sway.
    const struct {
        int cycles;
        double amplitude;
    } partials[] = {{110, 1.0}, {220, 0.5}, {330, 0.28}, {440, 0.12}, {770, 0.05}};
    const auto phase = [n](int cycles, int i) {
        return static_cast<double>((static_cast<long long>(cycles) * i) % n) / n;
    };
    Noise noise(0x5EED0001u);
    std::vector<double> raw(x.size());
    for (double& v : raw) {
        v = noise.Next();
    }
    LowPass first;
    LowPass second;
    std::vector<double> rumble(x.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < raw.size(); ++i) {
            rumble[i] = second.Step(first.Step(raw[i], 180.0), 180.0);
        }
    }
    for (int i = 0; i < n; ++i) {
        double tone = 0.0;
        for (const auto& p : partials) {
            tone += p.amplitude * Sine(phase(p.cycles, i));
        }
        const double throb = 1.0 + 0.3 * Sine(phase(55, i));
        const double sway = 1.0 + 0.08 * Sine(phase(3, i));
        x[static_cast<std::size_t>(i)] =
            tone * throb * sway + 2.5 * rumble[static_cast<std::size_t>(i)];
    }
    return x;
}

// A dull knock: a falling low tone under a short burst of muffled noise.
std::vector<double> CollisionThud() {
    const int n = Samples(0.35);
    std::vector<double> x(static_cast<std::size_t>(n));
    Noise noise(0x5EED0002u);
    LowPass muffle;
    double phase = 0.0;
    double toneGain = 1.0;
    double noiseGain = 0.7;
    const double toneDecay = DecayFactor(0.08);
    const double noiseDecay = DecayFactor(0.025);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double frequency = 45.0 + 75.0 * (1.0 - t) * (1.0 - t);
        phase += frequency / kRate;
        x[static_cast<std::size_t>(i)] =
            toneGain * Sine(phase) + noiseGain * muffle.Step(noise.Next(), 700.0);
        toneGain *= toneDecay;
        noiseGain *= noiseDecay;
    }
    Edges(x, 0.002, 0.02);
    return x;
}

// Metal and glass: a noise blast that darkens as it fades, a low boom, ringing partials and
// rattling debris.
std::vector<double> Crash() {
    const int n = Samples(0.9);
    std::vector<double> x(static_cast<std::size_t>(n));
    Noise noise(0x5EED0003u);
    Noise debris(0x5EED0013u);
    LowPass darken;
    const struct {
        double frequency;
        double amplitude;
        double tau;
    } rings[] = {
        {523.0, 0.18, 0.30}, {1187.0, 0.12, 0.22}, {1741.0, 0.09, 0.18}, {2403.0, 0.06, 0.12}};
    double ringGains[4] = {1.0, 1.0, 1.0, 1.0};
    double ringPhases[4] = {0.0, 0.0, 0.0, 0.0};
    double blastGain = 1.0;
    double boomGain = 0.9;
    double boomPhase = 0.0;
    double rattle = 0.0;
    const double blastDecay = DecayFactor(0.22);
    const double boomDecay = DecayFactor(0.15);
    const int rattleStep = Samples(0.018);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        if (i % rattleStep == 0) {
            // Debris bounces: the texture's loudness jumps every few milliseconds.
            rattle = 0.35 + 0.65 * (0.5 + 0.5 * debris.Next());
        }
        const double cutoff = 1500.0 + 4500.0 * (1.0 - t) * (1.0 - t);
        double v = blastGain * rattle * darken.Step(noise.Next(), cutoff);
        boomPhase += (35.0 + 40.0 * (1.0 - t)) / kRate;
        v += boomGain * Sine(boomPhase);
        for (int r = 0; r < 4; ++r) {
            ringPhases[r] += rings[r].frequency / kRate;
            v += rings[r].amplitude * ringGains[r] * Sine(ringPhases[r]);
            ringGains[r] *= DecayFactor(rings[r].tau);
        }
        x[static_cast<std::size_t>(i)] = v;
        blastGain *= blastDecay;
        boomGain *= boomDecay;
    }
    Edges(x, 0.002, 0.05);
    return x;
}

// Air rushing past: noise through a band-pass sweeping upwards, with a faint rising jet tone.
std::vector<double> BoostWhoosh() {
    const int n = Samples(0.8);
    std::vector<double> x(static_cast<std::size_t>(n));
    Noise noise(0x5EED0004u);
    BandPass band;
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double sweep = SmoothStep(t * 1.2);
        const double centre = 400.0 + 3100.0 * sweep;
        const double envelope = SmoothStep(t / 0.3) * (1.0 - SmoothStep((t - 0.45) / 0.55));
        phase += (200.0 + 400.0 * sweep) / kRate;
        x[static_cast<std::size_t>(i)] =
            envelope * (band.Step(noise.Next(), centre, 0.6) + 0.08 * Sine(phase));
    }
    Edges(x, 0.005, 0.02);
    return x;
}

// Two bell-like notes a fourth apart (B5 then E6).
std::vector<double> CoinChime() {
    const int n = Samples(0.5);
    std::vector<double> x(static_cast<std::size_t>(n), 0.0);
    const struct {
        double start;
        double frequency;
        double tau;
    } notes[] = {{0.0, 987.77, 0.07}, {0.07, 1318.51, 0.14}};
    for (const auto& note : notes) {
        double gain = 1.0;
        const double decay = DecayFactor(note.tau);
        const int first = Samples(note.start);
        const int attack = Samples(0.002);
        for (int i = first; i < n; ++i) {
            const double cycles = note.frequency * (i - first) / kRate;
            const double ramp = std::min(1.0, static_cast<double>(i - first) / attack);
            x[static_cast<std::size_t>(i)] +=
                ramp * gain * (Sine(cycles) + 0.3 * Sine(2.0 * cycles) + 0.1 * Sine(3.0 * cycles));
            gain *= decay;
        }
    }
    Edges(x, 0.0, 0.02);
    return x;
}

// The finish: a rising arpeggio (C6, E6, G6, C7) whose notes ring on into each other.
std::vector<double> FinishChime() {
    const int n = Samples(1.2);
    std::vector<double> x(static_cast<std::size_t>(n), 0.0);
    const struct {
        double start;
        double frequency;
        double tau;
    } notes[] = {
        {0.0, 1046.50, 0.18}, {0.09, 1318.51, 0.18}, {0.18, 1567.98, 0.2}, {0.27, 2093.00, 0.32}};
    for (const auto& note : notes) {
        double gain = 1.0;
        const double decay = DecayFactor(note.tau);
        const int first = Samples(note.start);
        const int attack = Samples(0.003);
        for (int i = first; i < n; ++i) {
            const double cycles = note.frequency * (i - first) / kRate;
            const double ramp = std::min(1.0, static_cast<double>(i - first) / attack);
            x[static_cast<std::size_t>(i)] +=
                ramp * gain *
                (Sine(cycles) + 0.25 * Sine(2.0 * cycles) + 0.08 * Sine(3.0 * cycles));
            gain *= decay;
        }
    }
    Edges(x, 0.0, 0.05);
    return x;
}

// A tiny tick for buttons.
std::vector<double> UiClick() {
    const int n = Samples(0.05);
    std::vector<double> x(static_cast<std::size_t>(n));
    Noise noise(0x5EED0006u);
    double previous = 0.0;
    double toneGain = 1.0;
    double noiseGain = 0.5;
    const double toneDecay = DecayFactor(0.008);
    const double noiseDecay = DecayFactor(0.003);
    for (int i = 0; i < n; ++i) {
        const double white = noise.Next();
        // First difference: a crude high-pass that keeps only the crisp part of the noise.
        const double crisp = white - previous;
        previous = white;
        x[static_cast<std::size_t>(i)] = toneGain * Sine(1800.0 * i / kRate) + noiseGain * crisp;
        toneGain *= toneDecay;
        noiseGain *= noiseDecay;
    }
    Edges(x, 0.0005, 0.005);
    return x;
}

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

}  // namespace

std::vector<SynthClip> SynthesizeAll() {
    // The hum plays under everything else, so it is mastered quieter.
    return {
        {"EngineHum.wav", Quantise(EngineHum(), 0.7)},
        {"CollisionThud.wav", Quantise(CollisionThud(), 0.9)},
        {"Crash.wav", Quantise(Crash(), 0.9)},
        {"BoostWhoosh.wav", Quantise(BoostWhoosh(), 0.85)},
        {"CoinChime.wav", Quantise(CoinChime(), 0.8)},
        {"UIClick.wav", Quantise(UiClick(), 0.7)},
        {"FinishChime.wav", Quantise(FinishChime(), 0.8)},
    };
}

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, static_cast<std::uint32_t>(sampleRate));
    PutU32(out, static_cast<std::uint32_t>(sampleRate * 2));
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (std::int16_t s : samples) {
        PutU16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

}  // namespace soundgen
