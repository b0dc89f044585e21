#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

namespace {

constexpr double kTau = 6.283185307179586;

// A small deterministic noise source (the same sounds every run).
struct Noise {
    std::uint32_t state = 0x9E3779B9u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Band-limited sawtooth and square (polyBLEP) so that the tones do not alias.
float polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0.0f;
}
struct Osc {
    double phase = 0;
    float saw(double freq, int rate) {
        const double dt = freq / rate;
        const float v = static_cast<float>(2.0 * phase - 1.0) - polyBlep(phase, dt);
        advance(dt);
        return v;
    }
    float square(double freq, int rate) {
        const double dt = freq / rate;
        float v = phase < 0.5 ? 1.0f : -1.0f;
        v += polyBlep(phase, dt);
        v -= polyBlep(std::fmod(phase + 0.5, 1.0), dt);
        advance(dt);
        return v;
    }
    float sine(double freq, int rate) {
        const float v = static_cast<float>(std::sin(kTau * phase));
        advance(freq / rate);
        return v;
    }
    float triangle(double freq, int rate) {
        const float v = static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        advance(freq / rate);
        return v;
    }
    void advance(double dt) {
        phase += dt;
        phase -= std::floor(phase);
    }
};

// A state-variable filter (Chamberlin), cutoff in Hz, resonance q >= 0.5.
struct Svf {
    float low = 0, band = 0;
    float cutoffSeen = -1, coefficient = 0;  // the coefficient is only worked out again when the cutoff moves
    float lowpass(float in, float cutoff, float q, int rate) {
        step(in, cutoff, q, rate);
        return low;
    }
    float bandpass(float in, float cutoff, float q, int rate) {
        step(in, cutoff, q, rate);
        return band;
    }
    float highpass(float in, float cutoff, float q, int rate) {
        return in - lowpass(in, cutoff, q, rate) - band / q;
    }
    void step(float in, float cutoff, float q, int rate) {
        if (cutoff != cutoffSeen) {
            cutoffSeen = cutoff;
            coefficient =
                2.0f * static_cast<float>(std::sin(kTau * 0.5 * std::min<double>(cutoff, rate / 6.0) / rate));
        }
        const float f = coefficient;
        low += f * band;
        const float high = in - low - band / q;
        band += f * high;
    }
};

float expDecay(double t, double tau) { return static_cast<float>(std::exp(-t / tau)); }
float ramp(double t, double attack) { return t >= attack ? 1.0f : static_cast<float>(t / attack); }

// Lengths, seconds: a clip's length is known before its samples are made.
constexpr double kClickSeconds = 0.045;
constexpr double kIndicatorSeconds = 0.07;
constexpr double kHornSeconds = 4.0;
constexpr double kDoorSeconds = 1.0;
constexpr double kScreamSeconds = 1.3;
constexpr double kEngineSeconds = 1.0;
constexpr double kGearShiftSeconds = 0.35;
constexpr double kSquealSeconds = 1.0;
constexpr double kBrakeHissSeconds = 0.7;
constexpr double kCitySeconds = 8.0;
constexpr double kMurmurSeconds = 2.4;

std::vector<float> buffer(double seconds, int rate) {
    return std::vector<float>(static_cast<size_t>(seconds * rate), 0.0f);
}

void normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : s) v *= peak / m;
}

// Sounds ---------------------------------------------------------------------------------------

std::vector<float> click(int rate) {
    auto s = buffer(kClickSeconds, rate);
    Osc o;
    Noise n;
    Svf f;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float tone = o.sine(1750.0 - 600.0 * t / 0.045, rate) * expDecay(t, 0.007);
        const float tick = f.bandpass(n.next(), 4000.0f, 1.5f, rate) * expDecay(t, 0.002);
        s[i] = tone * 0.8f + tick * 0.9f;
    }
    normalise(s, 0.6f);
    return s;
}

// A relay: a sharp tick and a softer body a few milliseconds later.
std::vector<float> indicator(int rate) {
    auto s = buffer(kIndicatorSeconds, rate);
    Noise n;
    Svf hi, body;
    Osc o;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float snap = hi.bandpass(n.next(), 3200.0f, 3.0f, rate) * expDecay(t, 0.0025);
        const double t2 = t - 0.012;
        const float thock =
            t2 > 0 ? (body.bandpass(n.next(), 900.0f, 2.0f, rate) * 0.6f + o.sine(620.0, rate) * 0.5f) *
                         expDecay(t2, 0.008)
                   : 0.0f;
        s[i] = snap + thock;
    }
    normalise(s, 0.55f);
    return s;
}

// A two-tone air horn: two brassy, slightly beating chords. Four seconds of sustain after a short
// attack, so that it lasts while the button is held; releasing stops it (the mixer fades it).
std::vector<float> horn(int rate) {
    auto s = buffer(kHornSeconds, rate);
    Osc a, b, c, d, wobble;
    Svf fa, fb;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double bend = 1.0 + 0.003 * wobble.sine(4.5, rate);  // air pressure is never quite steady
        float v = a.saw(311.0 * bend, rate) + 0.8f * b.saw(392.0 * bend, rate) +
                  0.3f * c.square(156.0 * bend, rate) + 0.25f * d.saw(313.0 * bend, rate);
        v = fa.lowpass(v, 2400.0f, 0.9f, rate);
        v = fb.lowpass(v, 4200.0f, 0.7f, rate);
        s[i] = std::tanh(1.8f * v) * ramp(t, 0.015);
    }
    normalise(s, 0.5f);
    return s;
}

// The bus door: a pneumatic hiss that fades, then the thud of the leaf reaching its stop.
std::vector<float> door(int rate) {
    auto s = buffer(kDoorSeconds, rate);
    Noise n;
    Svf hiss, hissTop, thud;
    Osc o;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        float air =
            hissTop.highpass(hiss.bandpass(n.next(), 5200.0f - 2400.0f * static_cast<float>(t), 0.8f, rate),
                             1500.0f, 0.7f, rate);
        air *= ramp(t, 0.03) *
               (t < 0.7 ? 1.0f - static_cast<float>(t / 0.7) * 0.85f : 0.15f * expDecay(t - 0.7, 0.05));
        const double tt = t - 0.72;
        const float knock = tt > 0 ? (o.sine(70.0 + 50.0 * std::exp(-tt / 0.02), rate) +
                                      0.5f * thud.lowpass(n.next(), 400.0f, 1.0f, rate)) *
                                         expDecay(tt, 0.06)
                                   : 0.0f;
        s[i] = air * 0.6f + knock * 0.9f;
    }
    normalise(s, 0.5f);
    return s;
}

// A shout: a voice-like source (sawtooth with vibrato and a rising, then falling pitch) through
// the formants of an open "ah", with breath noise.
std::vector<float> scream(int rate) {
    auto s = buffer(kScreamSeconds, rate);
    Osc glottis, vib;
    Noise n;
    Svf f1, f2, f3, breath;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double contour = t < 0.25 ? 480.0 + 520.0 * (t / 0.25) : 1000.0 - 280.0 * ((t - 0.25) / 1.05);
        const double f0 = contour * (1.0 + 0.035 * vib.sine(6.5, rate));
        const float src = glottis.saw(f0, rate) + 0.25f * breath.highpass(n.next(), 2000.0f, 0.7f, rate);
        float v = f1.bandpass(src, 850.0f, 5.0f, rate) * 1.0f + f2.bandpass(src, 1250.0f, 6.0f, rate) * 0.7f +
                  f3.bandpass(src, 2900.0f, 8.0f, rate) * 0.35f;
        const float env = ramp(t, 0.06) * (t > 0.95 ? expDecay(t - 0.95, 0.12) : 1.0f);
        s[i] = std::tanh(2.5f * v) * env;
    }
    normalise(s, 0.75f);
    return s;
}

// A diesel at idle, one second seamless as a loop: firing pulses at 40 Hz (6 cylinders at about
// 800 rpm) with their harmonics, a rumble of filtered noise shaped by the firing, and a touch
// of valve clatter. Pitch it up for revs.
std::vector<float> engineLoop(int rate) {
    auto s = buffer(kEngineSeconds, rate);
    // The same noise every lap, so that the filtered rumble is periodic too.
    Noise n;
    std::vector<float> noiseA(s.size()), noiseB(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        noiseA[i] = n.next();
        noiseB[i] = n.next();
    }
    // The firing envelope is the same every pass: work it out once.
    std::vector<float> pulse(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        pulse[i] = static_cast<float>(std::exp(-std::fmod(t * 40.0, 1.0) * 6.0));
    }
    Svf rumble, clatter;
    for (int pass = 0; pass < 3; ++pass) {
        // The first passes only settle the filters; the harmonics are summed on the last alone.
        const bool last = pass == 2;
        for (size_t i = 0; i < s.size(); ++i) {
            const float p = pulse[i];
            const float low = 0.8f * rumble.lowpass(noiseA[i], 180.0f, 1.2f, rate) * p;
            const float band = 0.08f * clatter.bandpass(noiseB[i], 2500.0f, 4.0f, rate) * p * p;
            if (!last) continue;
            const double t = static_cast<double>(i) / rate;
            float v = 0;
            for (int h = 1; h <= 6; ++h)
                v += static_cast<float>(std::sin(kTau * 40.0 * h * t + h * 0.7)) / static_cast<float>(h);
            v *= 0.5f + 0.5f * p;
            v += low;
            v += band;
            s[i] = v;
        }
    }
    normalise(s, 0.5f);
    return s;
}

// The bus's own engine: a six-cylinder four-stroke diesel, recorded (so to speak) at two engine
// speeds: 800 rpm, where it fires 40 times a second, and 1600 rpm (80). Each clip is one second,
// a whole number of firings, seamless as a loop; the player's engine sound pitches each by rpm
// over its own speed, crosses from the low pair to the high one as the revs rise, and blends
// coasting and pulling by throttle.
constexpr double kLowFiringHz = 40.0;
constexpr double kHighFiringHz = 80.0;

// One firing period of a harmonic series, amplitude 1 / h^tilt for h = 1..count, so that the
// loops look it up rather than summing sines per sample.
std::vector<float> firingWave(int count, double tilt) {
    std::vector<float> w(2048);
    for (size_t i = 0; i < w.size(); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(w.size());
        double v = 0;
        for (int h = 1; h <= count; ++h) v += std::sin(kTau * h * x + h * 0.9) / std::pow(h, tilt);
        w[i] = static_cast<float>(v);
    }
    return w;
}
float lookup(const std::vector<float>& wave, double phase) {
    const double x = phase * static_cast<double>(wave.size());
    const auto i = static_cast<size_t>(x) % wave.size();
    const float t = static_cast<float>(x - std::floor(x));
    return wave[i] + (wave[(i + 1) % wave.size()] - wave[i]) * t;
}

struct EngineVoice {
    double firingHz;     // firings a second: a whole number, so that one second loops
    float lumpiness;     // how uneven one cylinder is, 0..1
    int harmonics;       // how bright the firing is
    double tilt;         // how fast the harmonics fall away
    float pulseDepth;    // how much each firing swells the tone, 0..1
    float rumble;        // low combustion noise
    float roarHz, roar;  // broad combustion roar under load
    float clatter;       // diesel valve and injector clatter
    float whistle;       // turbo whine, 42nd order
    float drive;         // saturation of the exhaust
    float cutoff;        // Hz, what the body and the exhaust let through
};

std::vector<float> engineVoice(const EngineVoice& e, int rate) {
    auto s = buffer(kEngineSeconds, rate);
    const std::vector<float> wave = firingWave(e.harmonics, e.tilt);
    Noise n;
    std::vector<float> noiseA(s.size()), noiseB(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        noiseA[i] = n.next();
        noiseB[i] = n.next();
    }
    Svf rumble, roar, clatter, body;
    // The first passes only settle the filters on the same noise, so that the loop is seamless.
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            const double firing = std::fmod(t * e.firingHz, 1.0);
            const float pulse = static_cast<float>(std::exp(-firing * 5.0));
            // A slightly uneven cylinder: half-order lumpiness, once every two firings.
            const float lump = 1.0f + e.lumpiness * static_cast<float>(std::sin(kTau * e.firingHz * 0.5 * t));
            float v = lookup(wave, firing) * (1.0f - e.pulseDepth + e.pulseDepth * pulse) * lump;
            v += e.rumble * rumble.lowpass(noiseA[i], 160.0f, 1.1f, rate) * pulse;
            v += e.roar * roar.bandpass(noiseB[i], e.roarHz, 0.8f, rate) * (0.4f + 0.6f * pulse);
            v += e.clatter * clatter.bandpass(noiseB[i], 2600.0f, 4.0f, rate) * pulse * pulse;
            v += e.whistle * static_cast<float>(std::sin(kTau * e.firingHz * 42.0 * t));
            v = body.lowpass(std::tanh(e.drive * v) / e.drive, e.cutoff, 0.8f, rate);
            s[i] = v;
        }
    }
    normalise(s, 0.5f);
    return s;
}

// Coasting at low revs: soft, low and lumpy, the clatter of the injectors on top.
std::vector<float> engineIdle(int rate) {
    return engineVoice({.firingHz = kLowFiringHz,
                        .lumpiness = 0.18f,
                        .harmonics = 12,
                        .tilt = 1.5,
                        .pulseDepth = 0.55f,
                        .rumble = 0.8f,
                        .roarHz = 420.0f,
                        .roar = 0.05f,
                        .clatter = 0.14f,
                        .whistle = 0.0f,
                        .drive = 1.0f,
                        .cutoff = 800.0f},
                       rate);
}

// Pulling at low revs: deep, hard firings with a growl of combustion.
std::vector<float> engineLoad(int rate) {
    return engineVoice({.firingHz = kLowFiringHz,
                        .lumpiness = 0.12f,
                        .harmonics = 36,
                        .tilt = 0.9,
                        .pulseDepth = 0.85f,
                        .rumble = 0.6f,
                        .roarHz = 600.0f,
                        .roar = 0.4f,
                        .clatter = 0.06f,
                        .whistle = 0.012f,
                        .drive = 2.0f,
                        .cutoff = 3000.0f},
                       rate);
}

// Coasting at high revs: smoother, the firings run together into a hum.
std::vector<float> engineIdleHigh(int rate) {
    return engineVoice({.firingHz = kHighFiringHz,
                        .lumpiness = 0.06f,
                        .harmonics = 10,
                        .tilt = 1.6,
                        .pulseDepth = 0.4f,
                        .rumble = 0.6f,
                        .roarHz = 650.0f,
                        .roar = 0.1f,
                        .clatter = 0.08f,
                        .whistle = 0.008f,
                        .drive = 1.0f,
                        .cutoff = 1400.0f},
                       rate);
}

// Pulling at high revs: bright, roaring, the turbo whining over it.
std::vector<float> engineLoadHigh(int rate) {
    return engineVoice({.firingHz = kHighFiringHz,
                        .lumpiness = 0.04f,
                        .harmonics = 28,
                        .tilt = 0.85,
                        .pulseDepth = 0.75f,
                        .rumble = 0.45f,
                        .roarHz = 900.0f,
                        .roar = 0.5f,
                        .clatter = 0.04f,
                        .whistle = 0.03f,
                        .drive = 1.8f,
                        .cutoff = 4200.0f},
                       rate);
}

// A gear change: the gearbox's clunk and the short hiss of its air shift.
std::vector<float> gearShift(int rate) {
    auto s = buffer(kGearShiftSeconds, rate);
    Noise n;
    Svf hiss, thud;
    Osc o;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float clunk = (o.sine(85.0 + 60.0 * std::exp(-t / 0.01), rate) +
                             0.6f * thud.lowpass(n.next(), 350.0f, 1.0f, rate)) *
                            expDecay(t, 0.035);
        const double ta = t - 0.03;
        const float air =
            ta > 0 ? hiss.highpass(n.next(), 2500.0f, 0.7f, rate) * ramp(ta, 0.01) * expDecay(ta, 0.07)
                   : 0.0f;
        s[i] = clunk * 0.9f + air * 0.5f;
    }
    normalise(s, 0.5f);
    return s;
}

// Tyres scrubbing on a hard turn: two wavering, slightly rough tones near 1.1 and 1.7 kHz over
// a hiss of rubber. Every frequency and wobble is a whole number of cycles in one second, so the
// loop is seamless.
std::vector<float> tyreSqueal(int rate) {
    auto s = buffer(kSquealSeconds, rate);
    Noise n;
    std::vector<float> noise(s.size());
    for (float& v : noise) v = n.next();
    Svf rubber;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            // Phase of f0 + depth·cos(2π·fm·t): f0·t + depth·sin(2π·fm·t) / (2π·fm).
            auto wavering = [t](double f0, double depth, double fm) {
                return std::sin(kTau * (f0 * t + depth * std::sin(kTau * fm * t) / (kTau * fm)));
            };
            const double tone = wavering(1100.0, 60.0, 7.0) + 0.6 * wavering(1700.0, 90.0, 5.0) +
                                0.3 * wavering(2300.0, 120.0, 11.0);
            const float scrub = rubber.bandpass(noise[i], 2400.0f, 1.2f, rate);
            const float rough = 0.75f + 0.25f * static_cast<float>(std::sin(kTau * 23.0 * t));
            s[i] = static_cast<float>(tone) * rough * 0.5f + 0.6f * scrub;
        }
    }
    normalise(s, 0.5f);
    return s;
}

// Air brakes letting go: a sharp burst of air that falls away, its hiss sinking as the pressure
// drops.
std::vector<float> brakeHiss(int rate) {
    auto s = buffer(kBrakeHissSeconds, rate);
    Noise n;
    Svf air, body;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float sweep = 6500.0f - 2500.0f * static_cast<float>(t / kBrakeHissSeconds);
        const float v = air.highpass(n.next(), 2500.0f, 0.7f, rate);
        s[i] = body.bandpass(v, sweep, 0.9f, rate) * ramp(t, 0.004) * expDecay(t, 0.16);
    }
    normalise(s, 0.5f);
    return s;
}

// The city around a level, eight seconds seamless as a loop: the low rumble of traffic further
// off, cars swishing past now and then, the hiss of a busy street and a few birds. Made at half
// rate (nothing in it needs more than 11 kHz). Every swell is a whole number of cycles in the
// loop and the filters settle on the same noise first, so the seam does not show.
std::vector<float> cityAmbience(int rate) {
    auto s = buffer(kCitySeconds, rate);
    const double loop = kCitySeconds;
    Noise n;
    std::vector<float> noiseA(s.size()), noiseB(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        noiseA[i] = n.next();
        noiseB[i] = n.next();
    }
    // Cars passing: when each is nearest (seconds into the loop), how long it is heard and how
    // loud; the distance to it wraps around the seam.
    struct Pass {
        double at, width;
        float level;
    };
    constexpr Pass kPasses[] = {{0.9, 0.9, 0.9f}, {3.1, 1.3, 0.55f}, {4.6, 0.7, 1.0f}, {6.8, 1.1, 0.7f}};
    // Birds: when each call starts and its pitch.
    struct Chirp {
        double at, hz;
    };
    constexpr Chirp kChirps[] = {{1.7, 3600}, {1.85, 4100}, {2.0, 3700}, {5.4, 4400}, {5.52, 4700}};
    // How near the passing cars are, worked out once every 32 samples (it changes over tenths of
    // a second) and held in between.
    std::vector<float> cars(s.size() / 32 + 1);
    for (size_t k = 0; k < cars.size(); ++k) {
        const double t = static_cast<double>(k * 32) / rate;
        float near = 0;
        for (const Pass& p : kPasses) {
            double d = std::fabs(t - p.at);
            d = std::min(d, loop - d);
            near += p.level * static_cast<float>(std::exp(-(d * d) / (p.width * p.width * 0.25)));
        }
        cars[k] = std::min(near, 1.0f);
    }
    Svf rumble, swish, hiss, hissLow;
    // The first pass only settles the filters on the same noise.
    for (int pass = 0; pass < 2; ++pass) {
        const bool last = pass == 1;
        for (size_t i = 0; i < s.size(); ++i) {
            const float low = rumble.lowpass(noiseA[i], 110.0f, 0.9f, rate);
            const float passing = swish.bandpass(noiseB[i], 750.0f, 0.7f, rate);
            const float street =
                hiss.highpass(hissLow.lowpass(noiseB[i], 6000.0f, 0.7f, rate), 2500.0f, 0.7f, rate);
            if (!last) continue;
            const double t = static_cast<double>(i) / rate;
            const float swell = 0.75f + 0.25f * static_cast<float>(std::sin(kTau * t / loop) *
                                                                   std::sin(kTau * 3.0 * t / loop));
            float birds = 0;
            for (const Chirp& c : kChirps) {
                const double tc = t - c.at;
                if (tc < 0 || tc > 0.09) continue;
                const double sweep = c.hz * (1.0 + 0.25 * tc / 0.09);
                birds += static_cast<float>(std::sin(kTau * sweep * tc)) *
                         static_cast<float>(std::sin(kTau * 0.5 * tc / 0.09)) * 0.12f;
            }
            s[i] = 2.2f * low * swell + passing * (0.25f + 0.9f * cars[i / 32]) + 0.08f * street + birds;
        }
    }
    normalise(s, 0.45f);
    return s;
}

// Passengers talking as they get on: four voices of different pitch, each a run of syllables
// (a pitch glide through the formants of one vowel), overlapping into an indistinct murmur
// that swells and fades.
std::vector<float> murmur(int rate) {
    auto s = buffer(kMurmurSeconds, rate);
    Noise n;
    // Formant pairs (Hz) of a few vowels: ah, eh, ee, oh, oo.
    constexpr float kVowels[5][2] = {{750, 1200}, {550, 1800}, {300, 2300}, {500, 900}, {350, 800}};
    struct Voice {
        double f0;
        Osc glottis;
        Svf f1, f2;
        double syllableEnd = 0, syllableStart = 0, glide = 0;
        int vowel = 0;
    };
    Voice voices[4] = {{.f0 = 110}, {.f0 = 145}, {.f0 = 205}, {.f0 = 240}};
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        float sum = 0;
        for (size_t k = 0; k < 4; ++k) {
            Voice& v = voices[k];
            if (t >= v.syllableEnd) {
                // A new syllable after a short gap: its vowel, length and pitch glide by chance.
                v.syllableStart = v.syllableEnd + 0.03 + 0.08 * (0.5 + 0.5 * n.next());
                v.syllableEnd = v.syllableStart + 0.11 + 0.14 * (0.5 + 0.5 * n.next());
                v.vowel = static_cast<int>((0.5f + 0.5f * n.next()) * 4.99f);
                v.glide = 0.15 * n.next();
            }
            if (t < v.syllableStart) continue;
            const double in = (t - v.syllableStart) / (v.syllableEnd - v.syllableStart);
            const float env = static_cast<float>(std::sin(3.141592653589793 * in));
            const float src = v.glottis.saw(v.f0 * (1.0 + v.glide * in), rate);
            const float* f = kVowels[static_cast<size_t>(v.vowel)];
            sum += (v.f1.bandpass(src, f[0], 4.0f, rate) + 0.6f * v.f2.bandpass(src, f[1], 5.0f, rate)) *
                   env * (k % 2 ? 0.8f : 1.0f);
        }
        const float whole =
            ramp(t, 0.25) *
            (t > kMurmurSeconds - 0.6 ? static_cast<float>((kMurmurSeconds - t) / 0.6) : 1.0f);
        s[i] = sum * whole;
    }
    normalise(s, 0.4f);
    return s;
}

// Tunes ----------------------------------------------------------------------------------------

double midiHz(int note) {
    static const auto table = [] {
        std::array<double, 128> t{};
        for (int n = 0; n < 128; ++n) t[static_cast<size_t>(n)] = 440.0 * std::pow(2.0, (n - 69) / 12.0);
        return t;
    }();
    return table[static_cast<size_t>(std::clamp(note, 0, 127))];
}

struct Tune {
    double bpm;
    int root;                 // MIDI note of the key
    std::vector<int> chords;  // scale degrees per bar (0 = I)
    std::vector<int> melody;  // scale steps per eighth note, -99 rests
    bool minor;
};

int degreeToSemitone(int degree, bool minor) {
    static constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
    static constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int idx = degree - octave * 7;
    return octave * 12 + (minor ? kMinor[idx] : kMajor[idx]);
}

// Four bars of 4/4 repeated twice: drums, a bass on the chord roots, a pad on the triads and a
// square-wave lead; the end meets the beginning so the tune loops.
double tuneSeconds(const Tune& tn) { return 60.0 / tn.bpm * 4 * static_cast<double>(tn.chords.size()); }

std::vector<float> tune(const Tune& tn, int rate) {
    const double beat = 60.0 / tn.bpm;
    const double bar = beat * 4;
    const size_t bars = tn.chords.size();
    const double total = tuneSeconds(tn);
    auto s = buffer(total, rate);
    Noise n;
    Osc bassOsc, leadOsc, vib;
    Osc pad[6];
    Svf bassF, padF, leadF, hatF, snareF;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const size_t barIdx = std::min(static_cast<size_t>(t / bar), bars - 1);
        const double inBar = t - static_cast<double>(barIdx) * bar;
        const double inBeat = std::fmod(inBar, beat);
        const int beatIdx = static_cast<int>(inBar / beat);
        const double eighth = beat / 2;
        const int eighthIdx = static_cast<int>(t / eighth);
        const double inEighth = t - eighthIdx * eighth;
        const int chord = tn.chords[barIdx];

        // Drums: kick on 1 and 3, snare on 2 and 4, hats on the eighths.
        float drums = 0;
        if (beatIdx % 2 == 0) {
            const double k = inBeat;
            drums +=
                static_cast<float>(std::sin(kTau * (50.0 * k + 90.0 * 0.03 * (1.0 - std::exp(-k / 0.03))))) *
                expDecay(k, 0.12) * 0.9f;
        } else {
            drums += (snareF.bandpass(n.next(), 1800.0f, 0.9f, rate) * 0.8f +
                      static_cast<float>(std::sin(kTau * 190.0 * inBeat)) * 0.3f) *
                     expDecay(inBeat, 0.07);
        }
        drums += hatF.highpass(n.next(), 7000.0f, 0.8f, rate) * expDecay(inEighth, 0.02) * 0.25f;

        // Bass: the chord's root, an octave down, on the beat with a fifth on the off-beats.
        const int bassNote = tn.root - 24 + degreeToSemitone(chord + ((eighthIdx % 2) ? 4 : 0), tn.minor);
        float bass = bassF.lowpass(bassOsc.saw(midiHz(bassNote), rate), 500.0f, 1.5f, rate) *
                     (0.4f + 0.6f * expDecay(inEighth, 0.15));

        // Pad: the triad, two slightly detuned saws per note, softly filtered.
        float padV = 0;
        for (int k = 0; k < 3; ++k) {
            const double hz = midiHz(tn.root - 12 + degreeToSemitone(chord + 2 * k, tn.minor));
            padV += pad[2 * k].saw(hz * 1.003, rate) + pad[2 * k + 1].saw(hz * 0.997, rate);
        }
        padV = padF.lowpass(padV, 1100.0f, 0.8f, rate) * 0.12f * ramp(inBar, 0.25);

        // Lead: the melody's step in the key, with a little vibrato.
        float lead = 0;
        const int step = tn.melody[static_cast<size_t>(eighthIdx) % tn.melody.size()];
        if (step != -99) {
            const double hz =
                midiHz(tn.root + 12 + degreeToSemitone(step, tn.minor)) * (1.0 + 0.004 * vib.sine(5.0, rate));
            lead = leadF.lowpass(leadOsc.square(hz, rate), 2600.0f, 1.0f, rate) * ramp(inEighth, 0.005) *
                   expDecay(inEighth, 0.35) * 0.35f;
        }
        s[i] = drums * 0.55f + bass * 0.45f + padV + lead;
    }
    normalise(s, 0.7f);
    // A short fade at both ends keeps the loop's seam from clicking.
    const size_t fade = static_cast<size_t>(0.004 * rate);
    for (size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        s[i] *= w;
        s[s.size() - 1 - i] *= w;
    }
    return s;
}

const Tune kTunes[] = {
    // radio1: bright pop in C, I–V–vi–IV.
    {118, 60, {0, 4, 5, 3, 0, 4, 5, 3}, {0, 2, 4, 2, 4, 5, 4, -99, 2, 4, 5, 7, 5, 4, 2, -99}, false},
    // radio2: laid-back minor groove in A, i–VI–III–VII.
    {96, 57, {0, 5, 2, 6, 0, 5, 2, 6}, {4, -99, 4, 2, 0, -99, 2, -99, 4, 5, 4, 2, 1, -99, 0, -99}, true},
    // radio3: quick country shuffle in G, I–IV–I–V.
    {138, 55, {0, 3, 0, 4, 0, 3, 4, 0}, {0, 2, 4, 7, 4, 2, 0, 2, 3, 5, 7, 5, 4, 2, 1, -99}, false},
    // menu: calm tune in F, I–vi–ii–V.
    {104, 53, {0, 5, 1, 4, 0, 5, 1, 4}, {4, 2, 0, 2, 4, 4, 4, -99, 2, 2, 2, -99, 4, 7, 7, -99}, false},
};

}  // namespace

const std::vector<std::string_view>& ClipSynth::names() {
    static const std::vector<std::string_view> n{"click",
                                                 "indicator",
                                                 "horn",
                                                 "door",
                                                 "scream",
                                                 "engine",
                                                 "engine_idle",
                                                 "engine_load",
                                                 "engine_idle_high",
                                                 "engine_load_high",
                                                 "gearshift",
                                                 "squeal",
                                                 "brakehiss",
                                                 "city",
                                                 "murmur",
                                                 "radio1",
                                                 "radio2",
                                                 "radio3",
                                                 "menu"};
    return n;
}

std::shared_ptr<const AudioClip> ClipSynth::make(std::string_view name, int rate) {
    // Each clip knows its length at once and makes its samples on first use (lazy), so that a
    // mixer nobody hears never pays for them.
    auto lazy = [&](double seconds, std::vector<float> (*generate)(int)) {
        return std::make_shared<const AudioClip>(std::string(name), rate, 1,
                                                 static_cast<size_t>(seconds * rate),
                                                 [generate, rate] { return generate(rate); });
    };
    if (name == "click") return lazy(kClickSeconds, click);
    if (name == "indicator") return lazy(kIndicatorSeconds, indicator);
    if (name == "horn") return lazy(kHornSeconds, horn);
    if (name == "door") return lazy(kDoorSeconds, door);
    if (name == "scream") return lazy(kScreamSeconds, scream);
    if (name == "engine") return lazy(kEngineSeconds, engineLoop);
    if (name == "engine_idle") return lazy(kEngineSeconds, engineIdle);
    if (name == "engine_load") return lazy(kEngineSeconds, engineLoad);
    if (name == "engine_idle_high") return lazy(kEngineSeconds, engineIdleHigh);
    if (name == "engine_load_high") return lazy(kEngineSeconds, engineLoadHigh);
    if (name == "gearshift") return lazy(kGearShiftSeconds, gearShift);
    if (name == "squeal") return lazy(kSquealSeconds, tyreSqueal);
    if (name == "brakehiss") return lazy(kBrakeHissSeconds, brakeHiss);
    if (name == "murmur") return lazy(kMurmurSeconds, murmur);
    if (name == "city") {
        const int half = rate / 2;
        return std::make_shared<const AudioClip>(std::string(name), half, 1,
                                                 static_cast<size_t>(kCitySeconds * half),
                                                 [half] { return cityAmbience(half); });
    }
    if (name == "radio1" || name == "radio2" || name == "radio3" || name == "menu") {
        // Tunes are made at half rate: a car radio's band, and half the work. The mixer
        // resamples them.
        const size_t which = name == "menu" ? 3 : static_cast<size_t>(name.back() - '1');
        const Tune* tn = &kTunes[which];
        const int half = rate / 2;
        return std::make_shared<const AudioClip>(std::string(name), half, 1,
                                                 static_cast<size_t>(tuneSeconds(*tn) * half),
                                                 [tn, half] { return tune(*tn, half); });
    }
    return nullptr;
}

}  // namespace engine
