// Synthesises the game's sounds into assets/sounds/ as 16-bit mono WAV files, from a fixed seed.
//   make_sounds [--dir DIR]          write every clip
//   make_sounds --check [--dir DIR]  verify the committed clips: present, readable, sane length,
//                                    neither silent nor clipped, no click at the ends, pops short
//                                    with a bright snap over a low body, press-backs duller,
//                                    the music loop seamless
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kRate = 44100;
constexpr int kMusicRate = 22050;  // the music is long: half the rate keeps the file small
constexpr uint64_t kSeed = 0x9E3779B97F4A7C15ull;

// ---------------------------------------------------------------- building blocks

// splitmix64: the same numbers on every compiler, unlike the standard distributions.
struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed) {}
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double noise() { return uniform() * 2.0 - 1.0; }
};

// A mono signal. With `circular` set, writes past the end wrap to the start, so that the tails of
// the last notes of a loop ring on into its first bar.
struct Track {
    int rate;
    std::vector<double> s;
    bool circular = false;
    Track(int rate_, double seconds) : rate(rate_), s(static_cast<size_t>(std::lround(seconds * rate_)), 0.0) {}
    size_t size() const { return s.size(); }
    double seconds() const { return static_cast<double>(s.size()) / rate; }
    void add(long i, double v) {
        const long n = static_cast<long>(s.size());
        if (circular) s[static_cast<size_t>(((i % n) + n) % n)] += v;
        else if (i >= 0 && i < n) s[static_cast<size_t>(i)] += v;
    }
    long at(double t) const { return std::lround(t * rate); }
};

// RBJ biquad.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad make(const char* kind, double hz, double q, int rate) {
        Biquad f;
        double w = 2 * kPi * std::min(hz, 0.45 * rate) / rate, c = std::cos(w), al = std::sin(w) / (2 * q);
        double a0 = 1 + al;
        if (std::strcmp(kind, "lowpass") == 0) {
            f.b0 = (1 - c) / 2; f.b1 = 1 - c; f.b2 = (1 - c) / 2;
        } else if (std::strcmp(kind, "highpass") == 0) {
            f.b0 = (1 + c) / 2; f.b1 = -(1 + c); f.b2 = (1 + c) / 2;
        } else {  // band pass, 0 dB at the peak
            f.b0 = al; f.b1 = 0; f.b2 = -al;
        }
        f.a1 = -2 * c; f.a2 = 1 - al;
        f.b0 /= a0; f.b1 /= a0; f.b2 /= a0; f.a1 /= a0; f.a2 /= a0;
        return f;
    }
    double run(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1; x1 = x; y2 = y1; y1 = y;
        return y;
    }
};

double attackEnv(double t, double attack) {
    if (attack <= 0 || t >= attack) return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * t / attack);
}

// A sine whose pitch glides exponentially from f0 to f1 with time constant glide; quick attack,
// exponential decay.
void sweep(Track& tr, double t0, double dur, double f0, double f1, double glide, double amp, double attack,
           double decay) {
    double phase = 0;
    const long n = tr.at(dur), i0 = tr.at(t0);
    for (long k = 0; k < n; ++k) {
        double t = static_cast<double>(k) / tr.rate;
        double f = f1 + (f0 - f1) * std::exp(-t / glide);
        phase += 2 * kPi * f / tr.rate;
        tr.add(i0 + k, amp * attackEnv(t, attack) * std::exp(-t / decay) * std::sin(phase));
    }
}

// Filtered noise with an envelope; the band centre may glide linearly from hz0 to hz1.
void noise(Track& tr, Rng& rng, double t0, double dur, const char* kind, double hz0, double hz1, double q,
           double amp, const std::function<double(double)>& env) {
    const long n = tr.at(dur), i0 = tr.at(t0);
    Biquad f = Biquad::make(kind, hz0, q, tr.rate);
    for (long k = 0; k < n; ++k) {
        double t = static_cast<double>(k) / tr.rate;
        if (hz1 != hz0 && k % 32 == 0) {
            Biquad g = Biquad::make(kind, hz0 + (hz1 - hz0) * t / dur, q, tr.rate);
            g.x1 = f.x1; g.x2 = f.x2; g.y1 = f.y1; g.y2 = f.y2;
            f = g;
        }
        tr.add(i0 + k, amp * env(t) * f.run(rng.noise()));
    }
}

struct Partial {
    double ratio, gain, decayScale;
};

// Struck bars and bells: a sum of decaying partials, skipping any above the Nyquist limit.
void struck(Track& tr, double t0, double hz, double amp, double decay, const std::vector<Partial>& partials,
            double attack = 0.0015) {
    const long n = tr.at(std::min(decay * 7.0, 6.0)), i0 = tr.at(t0);
    for (const Partial& p : partials) {
        double f = hz * p.ratio;
        if (f > 0.45 * tr.rate) continue;
        double d = decay * p.decayScale;
        for (long k = 0; k < n; ++k) {
            double t = static_cast<double>(k) / tr.rate;
            tr.add(i0 + k, amp * p.gain * attackEnv(t, attack) * std::exp(-t / d) * std::sin(2 * kPi * f * t));
        }
    }
}

const std::vector<Partial> kMarimba = {{1.0, 1.0, 1.0}, {3.93, 0.22, 0.16}, {9.2, 0.05, 0.06}};
const std::vector<Partial> kGlock = {{1.0, 1.0, 1.0}, {2.76, 0.28, 0.45}, {5.40, 0.10, 0.25}, {8.93, 0.04, 0.15}};
const std::vector<Partial> kWood = {{1.0, 1.0, 1.0}, {2.57, 0.35, 0.5}, {4.3, 0.12, 0.3}};

void mallet(Track& tr, double t0, double hz, double amp, double decay = 0.35) { struck(tr, t0, hz, amp, decay, kMarimba); }
void bell(Track& tr, double t0, double hz, double amp, double decay = 0.5) { struck(tr, t0, hz, amp, decay, kGlock); }

// A plucked string (Karplus-Strong): soft, warm, dies away by itself.
void pluck(Track& tr, Rng& rng, double t0, double hz, double amp, double seconds, double damping = 0.996) {
    const size_t period = static_cast<size_t>(std::max(2.0, std::round(tr.rate / hz)));
    std::vector<double> line(period);
    double lp = 0, lp2 = 0;
    for (double& v : line) {  // a darker excitation for a softer pluck
        lp += 0.35 * (rng.noise() - lp);
        lp2 += 0.35 * (lp - lp2);
        v = 2.0 * lp2;
    }
    const long n = tr.at(seconds), i0 = tr.at(t0);
    size_t idx = 0;
    for (long k = 0; k < n; ++k) {
        size_t nextIdx = (idx + 1) % period;
        double out = line[idx];
        line[idx] = damping * 0.5 * (line[idx] + line[nextIdx]);
        idx = nextIdx;
        double t = static_cast<double>(k) / tr.rate;
        double fade = t > seconds - 0.05 ? (seconds - t) / 0.05 : 1.0;
        tr.add(i0 + k, amp * out * fade * attackEnv(t, 0.002));
    }
}

// A soft sustained chord tone: fundamental with a little of the octave, slightly detuned pair.
void pad(Track& tr, double t0, double dur, double hz, double amp, double attack, double release) {
    const long n = tr.at(dur + release), i0 = tr.at(t0);
    for (long k = 0; k < n; ++k) {
        double t = static_cast<double>(k) / tr.rate;
        double env = attackEnv(t, attack);
        if (t > dur) env *= 0.5 + 0.5 * std::cos(kPi * (t - dur) / release);
        double w = 2 * kPi * hz * t;
        double v = std::sin(w * 1.0015) + std::sin(w * 0.9985) + 0.25 * std::sin(2 * w) + 0.06 * std::sin(3 * w);
        tr.add(i0 + k, amp * 0.5 * env * v);
    }
}

double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// ---------------------------------------------------------------- the clips

// A silicone bubble snapping through: a sharp, bright click as the skin flips (a burst of high
// noise and a ring of a few kHz, gone in a few milliseconds), over the low body of the air that
// moves (a tone dropping fast in pitch, a hollow overtone, a soft thump). Softened at the very top.
struct SnapShape {
    double hz, drop, glide, decay, overtone, overtoneGain, clickHz, click, ringHz, ring, thump, length;
};

Track makeSnap(const SnapShape& p, uint64_t seed, double attack = 0.0015, double top = 9000) {
    Rng rng(seed);
    Track tr(kRate, p.length);
    // The body follows the click by a couple of milliseconds, as the air follows the skin.
    sweep(tr, 0.002, p.length - 0.002, p.hz * p.drop, p.hz, p.glide, 0.8, attack, p.decay);
    sweep(tr, 0.002, p.length - 0.002, p.hz * p.overtone * p.drop, p.hz * p.overtone, p.glide, p.overtoneGain,
          attack, p.decay * 0.45);
    noise(tr, rng, 0, 0.012, "highpass", p.clickHz, p.clickHz, 0.8, 3 * p.click,
          [](double t) { return attackEnv(t, 0.0002) * std::exp(-t / 0.0011); });
    sweep(tr, 0, 0.03, p.ringHz * 1.15, p.ringHz, 0.002, 2 * p.ring, 0.0002, 0.0035);
    noise(tr, rng, 0, p.length, "lowpass", 420, 420, 0.7, p.thump,
          [&](double t) { return attackEnv(t, 0.001) * std::exp(-t / (p.decay * 0.6)); });
    Biquad soft = Biquad::make("lowpass", top, 0.6, kRate);
    for (double& v : tr.s) v = soft.run(v);
    return tr;
}

// Twelve bubbles of different sizes: big ones low and round, small ones high and quick.
const SnapShape kSnaps[] = {
    //  hz  drop glide  decay  over  gain  clickHz click ringHz ring  thump length
    {180, 1.9, 0.007, 0.026, 1.52, 0.30, 3000, 0.55, 2300, 0.30, 0.55, 0.118},
    {205, 1.8, 0.006, 0.023, 1.48, 0.32, 3200, 0.60, 2600, 0.28, 0.50, 0.110},
    {230, 2.0, 0.006, 0.021, 1.55, 0.28, 3400, 0.65, 2800, 0.32, 0.50, 0.104},
    {250, 1.7, 0.005, 0.020, 1.60, 0.30, 3600, 0.60, 3000, 0.30, 0.45, 0.098},
    {275, 2.1, 0.005, 0.018, 1.66, 0.26, 3800, 0.70, 3200, 0.34, 0.45, 0.094},
    {300, 1.9, 0.005, 0.017, 1.58, 0.30, 4000, 0.65, 3400, 0.30, 0.40, 0.090},
    {325, 1.8, 0.004, 0.016, 1.70, 0.26, 4200, 0.70, 3600, 0.34, 0.40, 0.086},
    {350, 2.2, 0.004, 0.015, 1.62, 0.28, 4400, 0.75, 3800, 0.32, 0.35, 0.082},
    {380, 1.7, 0.004, 0.014, 1.75, 0.24, 4600, 0.70, 4000, 0.36, 0.35, 0.076},
    {410, 2.0, 0.003, 0.013, 1.68, 0.26, 4800, 0.75, 4200, 0.34, 0.30, 0.072},
    {440, 1.8, 0.003, 0.012, 1.80, 0.22, 5000, 0.80, 4500, 0.36, 0.30, 0.066},
    {470, 2.1, 0.003, 0.011, 1.72, 0.24, 5200, 0.80, 4800, 0.38, 0.25, 0.062},
};
constexpr int kSnapCount = sizeof(kSnaps) / sizeof(kSnaps[0]);
const SnapShape kPuzzleSnap = {340, 2.0, 0.0045, 0.015, 1.64, 0.27, 4300, 0.70, 3700, 0.32, 0.40, 0.088};
// Pressing a bubble back from behind: the skin rolls over rather than snapping, so the click is
// faint and dull, the attack slower and the body lower and rounder.
const SnapShape kPressBacks[] = {
    {190, 1.5, 0.008, 0.024, 1.50, 0.25, 2000, 0.02, 1700, 0.02, 0.55, 0.100},
    {240, 1.5, 0.007, 0.021, 1.55, 0.22, 2200, 0.02, 1900, 0.02, 0.50, 0.094},
    {290, 1.6, 0.006, 0.019, 1.60, 0.22, 2400, 0.02, 2100, 0.02, 0.45, 0.088},
};
constexpr int kPressBackCount = sizeof(kPressBacks) / sizeof(kPressBacks[0]);

Track makeClick() {
    Rng rng(kSeed ^ 11);
    Track tr(kRate, 0.05);
    sweep(tr, 0, 0.05, 1500, 1150, 0.004, 0.5, 0.0003, 0.008);
    sweep(tr, 0, 0.05, 2900, 2900, 1, 0.15, 0.0002, 0.003);
    noise(tr, rng, 0, 0.02, "bandpass", 4200, 4200, 1.2, 1.0,
          [](double t) { return std::exp(-t / 0.0012); });
    return tr;
}

Track makeTap() {
    Rng rng(kSeed ^ 12);
    Track tr(kRate, 0.04);
    sweep(tr, 0, 0.04, 820, 560, 0.004, 0.6, 0.0004, 0.006);
    noise(tr, rng, 0, 0.015, "bandpass", 3000, 3000, 1.0, 0.8, [](double t) { return std::exp(-t / 0.0015); });
    return tr;
}

Track makeSelect() {  // a piece lifted: a short upward bloop with a light ping on top
    Track tr(kRate, 0.17);
    sweep(tr, 0, 0.17, 400, 780, 0.025, 0.6, 0.003, 0.045);
    mallet(tr, 0.03, midiHz(81), 0.18, 0.06);
    return tr;
}

Track makeOnBoard() {  // a piece set in its place: a wooden knock and a bright chime
    Rng rng(kSeed ^ 13);
    Track tr(kRate, 0.30);
    struck(tr, 0, 520, 0.55, 0.018, kWood, 0.0005);
    sweep(tr, 0, 0.1, 260, 180, 0.01, 0.35, 0.001, 0.03);
    noise(tr, rng, 0, 0.01, "bandpass", 2500, 2500, 1.5, 0.6, [](double t) { return std::exp(-t / 0.001); });
    mallet(tr, 0.012, midiHz(88), 0.22, 0.09);
    return tr;
}

Track makeOnBottom() {  // a piece back in the tray: a soft downward blip
    Track tr(kRate, 0.25);
    sweep(tr, 0, 0.25, 650, 320, 0.04, 0.55, 0.004, 0.06);
    sweep(tr, 0.02, 0.1, 170, 120, 0.02, 0.25, 0.002, 0.03);
    return tr;
}

Track makeReplay() {  // start again: a rising swish into three quick plucked notes
    Rng rng(kSeed ^ 14);
    Track tr(kRate, 0.55);
    noise(tr, rng, 0, 0.22, "bandpass", 600, 2600, 1.5, 0.35,
          [](double t) { return std::pow(std::sin(kPi * t / 0.22), 2); });
    mallet(tr, 0.12, midiHz(72), 0.45, 0.12);
    mallet(tr, 0.19, midiHz(76), 0.45, 0.12);
    mallet(tr, 0.26, midiHz(79), 0.5, 0.16);
    return tr;
}

void sparkle(Track& tr, Rng& rng, double from, double to, int count, double amp) {
    const int notes[] = {96, 100, 103, 108};  // C7 E7 G7 C8
    for (int i = 0; i < count; ++i) {
        double t = from + (to - from) * (i + 0.5 * rng.uniform()) / count;
        bell(tr, t, midiHz(notes[rng.next() % 4]), amp * (1.0 - 0.6 * i / count), 0.12);
    }
}

Track makeComplete() {  // a cheerful run up and a ringing major chord
    Rng rng(kSeed ^ 15);
    Track tr(kRate, 1.6);
    const int run[] = {79, 84, 88, 91};
    for (int i = 0; i < 4; ++i) {
        mallet(tr, 0.09 * i, midiHz(run[i]), 0.4, 0.18);
        bell(tr, 0.09 * i, midiHz(run[i]), 0.12, 0.2);
    }
    for (int n : {84, 88, 91}) bell(tr, 0.40, midiHz(n), 0.22, 0.55);
    mallet(tr, 0.40, midiHz(60), 0.35, 0.4);
    mallet(tr, 0.40, midiHz(72), 0.25, 0.4);
    sparkle(tr, rng, 0.48, 0.95, 6, 0.08);
    return tr;
}

Track makeLevelComplete() {  // the bigger finale: run up, a cadence, a full chord and sparkle
    Rng rng(kSeed ^ 16);
    Track tr(kRate, 2.3);
    const int run[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) mallet(tr, 0.11 * i, midiHz(run[i]), 0.4, 0.2);
    for (int n : {71, 74, 79}) mallet(tr, 0.5, midiHz(n), 0.3, 0.2);
    for (int n : {84, 88, 91, 96}) bell(tr, 0.78, midiHz(n), 0.18, 0.7);
    for (int n : {60, 64, 67, 72}) pad(tr, 0.78, 0.6, midiHz(n), 0.07, 0.03, 0.8);
    mallet(tr, 0.78, midiHz(48), 0.4, 0.5);
    sparkle(tr, rng, 0.85, 1.6, 9, 0.08);
    return tr;
}

Track makeTask() {  // a task done: a rising shimmer of bell notes over a soft swell
    Track tr(kRate, 0.9);
    const int notes[] = {84, 86, 88, 91, 93, 96};
    for (int i = 0; i < 6; ++i) bell(tr, 0.045 * i, midiHz(notes[i]), 0.25 * (1.0 - 0.08 * i), 0.25);
    for (int n : {72, 76, 79}) pad(tr, 0, 0.25, midiHz(n), 0.06, 0.12, 0.4);
    return tr;
}

Track makePlacement() {  // a puzzle piece snapping into its slot: a soft click and a woody thock
    Rng rng(kSeed ^ 17);
    Track tr(kRate, 0.25);
    noise(tr, rng, 0, 0.01, "bandpass", 2600, 2600, 1.8, 0.7, [](double t) { return std::exp(-t / 0.0009); });
    sweep(tr, 0.004, 0.2, 600, 380, 0.006, 0.55, 0.0006, 0.022);
    struck(tr, 0.004, 380 * 2.3, 0.12, 0.012, kWood, 0.0005);
    mallet(tr, 0.03, midiHz(81), 0.12, 0.07);
    return tr;
}

Track makeDeal() {  // a deal struck: a swish of cards and a bright two-note chime
    Rng rng(kSeed ^ 18);
    Track tr(kRate, 0.65);
    noise(tr, rng, 0, 0.14, "bandpass", 2200, 5000, 1.2, 0.4,
          [](double t) { return std::pow(std::sin(kPi * t / 0.14), 2); });
    bell(tr, 0.11, midiHz(91), 0.35, 0.22);
    bell(tr, 0.19, midiHz(96), 0.4, 0.28);
    return tr;
}

Track makeWin() {  // a warm "ta-da": a quick triplet and a bright held chord
    Rng rng(kSeed ^ 19);
    Track tr(kRate, 1.6);
    const int run[] = {76, 79, 84};
    for (int i = 0; i < 3; ++i) mallet(tr, 0.1 * i, midiHz(run[i]), 0.4, 0.15);
    for (int n : {64, 67, 72, 76}) pad(tr, 0.32, 0.5, midiHz(n), 0.09, 0.02, 0.6);
    for (int n : {72, 76, 79}) pluck(tr, rng, 0.32 + 0.012 * (n - 72), midiHz(n), 0.35, 1.2);
    bell(tr, 0.32, midiHz(88), 0.25, 0.5);
    mallet(tr, 0.32, midiHz(48), 0.4, 0.45);
    sparkle(tr, rng, 0.4, 0.9, 5, 0.06);
    return tr;
}

Track makeEnd() {  // a gentle "aww": three falling notes, the last one wobbling
    Track tr(kRate, 1.3);
    const double starts[] = {0.0, 0.28, 0.56};
    const int notes[] = {67, 66, 65};
    const double lengths[] = {0.24, 0.24, 0.6};
    for (int i = 0; i < 3; ++i) {
        const long n = tr.at(lengths[i] + 0.12), i0 = tr.at(starts[i]);
        double phase = 0;
        for (long k = 0; k < n; ++k) {
            double t = static_cast<double>(k) / tr.rate;
            double wobble = i == 2 ? 1.0 + 0.012 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.15) : 1.0;
            phase += 2 * kPi * midiHz(notes[i]) * wobble / tr.rate;
            double env = attackEnv(t, 0.02);
            if (t > lengths[i]) env *= std::exp(-(t - lengths[i]) / 0.03);
            else env *= std::exp(-t / (lengths[i] * 2));
            // a hollow, muted tone: odd harmonics, rolled off
            double v = std::sin(phase) + 0.3 * std::sin(3 * phase) + 0.1 * std::sin(5 * phase);
            tr.add(i0 + k, 0.35 * env * v);
        }
    }
    Biquad soft = Biquad::make("lowpass", 1800, 0.7, kRate);
    for (double& v : tr.s) v = soft.run(v);
    return tr;
}

Track makeMove() {  // a hand put down: a soft thud and a brush of cloth
    Rng rng(kSeed ^ 20);
    Track tr(kRate, 0.26);
    sweep(tr, 0, 0.26, 160, 90, 0.02, 0.7, 0.002, 0.045);
    noise(tr, rng, 0, 0.2, "bandpass", 1600, 900, 0.9, 0.35,
          [](double t) { return attackEnv(t, 0.01) * std::exp(-t / 0.035); });
    return tr;
}

// The menu music: C major, 100 beats a minute, 16 bars (38.4 s). Marimba tune over a soft pad,
// round bass and ukulele-like strums, a kick and a shaker. Written circularly, so it loops with no
// seam: tails of the last bar ring into the first.
Track makeMusic() {
    constexpr double kEighth = 0.3, kBar = 8 * kEighth;
    Rng rng(kSeed ^ 21);
    Track tr(kMusicRate, 16 * kBar);
    tr.circular = true;

    struct Chord {
        int root;              // bass note
        std::vector<int> tones;  // pad and strum voicing
    };
    const Chord C{36, {60, 64, 67}}, G{43, {59, 62, 67}}, Am{45, {60, 64, 69}}, F{41, {60, 65, 69}},
        Dm{38, {62, 65, 69}};
    const Chord bars[16] = {C, G, Am, F, C, G, F, G, Am, F, C, G, Am, F, Dm, G};

    struct Note {
        int bar, slot, note, length;
    };
    const std::vector<Note> tune = {
        {0, 0, 76, 2}, {0, 2, 79, 2}, {0, 4, 81, 1}, {0, 5, 79, 1}, {0, 6, 76, 2},
        {1, 0, 74, 2}, {1, 2, 79, 2}, {1, 4, 83, 2}, {1, 6, 81, 1}, {1, 7, 79, 1},
        {2, 0, 84, 3}, {2, 3, 83, 1}, {2, 4, 81, 2}, {2, 6, 76, 2},
        {3, 0, 77, 2}, {3, 2, 81, 2}, {3, 4, 79, 4},
        {4, 0, 76, 1}, {4, 1, 77, 1}, {4, 2, 79, 2}, {4, 4, 84, 2}, {4, 6, 88, 2},
        {5, 0, 86, 2}, {5, 2, 83, 2}, {5, 4, 79, 2}, {5, 6, 81, 1}, {5, 7, 83, 1},
        {6, 0, 84, 2}, {6, 2, 81, 2}, {6, 4, 77, 2}, {6, 6, 81, 2},
        {7, 0, 79, 3}, {7, 3, 77, 1}, {7, 4, 74, 4},
        {8, 0, 81, 2}, {8, 2, 84, 2}, {8, 4, 88, 3}, {8, 7, 86, 1},
        {9, 0, 84, 2}, {9, 2, 81, 2}, {9, 4, 77, 4},
        {10, 0, 79, 2}, {10, 2, 76, 1}, {10, 3, 79, 1}, {10, 4, 84, 2}, {10, 6, 83, 1}, {10, 7, 84, 1},
        {11, 0, 86, 4}, {11, 4, 83, 2}, {11, 6, 79, 2},
        {12, 0, 88, 2}, {12, 2, 86, 1}, {12, 3, 84, 1}, {12, 4, 81, 2}, {12, 6, 84, 2},
        {13, 0, 81, 2}, {13, 2, 79, 1}, {13, 3, 77, 1}, {13, 4, 81, 2}, {13, 6, 84, 2},
        {14, 0, 86, 2}, {14, 2, 77, 2}, {14, 4, 81, 2}, {14, 6, 86, 1}, {14, 7, 84, 1},
        {15, 0, 83, 3}, {15, 3, 81, 1}, {15, 4, 79, 2}, {15, 6, 74, 2},
    };

    // The tune, with a soft echo on its own track.
    Track melody(kMusicRate, tr.seconds());
    melody.circular = true;
    for (const Note& n : tune) {
        double t = n.bar * kBar + n.slot * kEighth;
        mallet(melody, t, midiHz(n.note), 0.30, 0.22 + 0.08 * n.length);
    }
    {
        // Feedback delay of a dotted eighth, run three times round the loop to settle.
        const size_t delay = static_cast<size_t>(std::lround(1.5 * kEighth * kMusicRate)), len = melody.size();
        std::vector<double> echo(len, 0.0);
        Biquad dark = Biquad::make("lowpass", 2500, 0.7, kMusicRate);
        for (int pass = 0; pass < 3; ++pass)
            for (size_t i = 0; i < len; ++i) {
                double fed = melody.s[(i + len - delay) % len] + 0.35 * echo[(i + len - delay) % len];
                echo[i] = dark.run(fed);
            }
        for (size_t i = 0; i < len; ++i) tr.s[i] += melody.s[i] + 0.22 * echo[i];
    }

    for (int b = 0; b < 16; ++b) {
        const double t = b * kBar;
        const Chord& ch = bars[b];
        for (int n : ch.tones) pad(tr, t, kBar - 0.2, midiHz(n), 0.035, 0.35, 0.5);
        // Bass: root on beat one, fifth on beat three.
        struck(tr, t, midiHz(ch.root), 0.30, 0.5, {{1.0, 1.0, 1.0}, {2.0, 0.25, 0.4}}, 0.006);
        struck(tr, t + 4 * kEighth, midiHz(ch.root + 7), 0.22, 0.4, {{1.0, 1.0, 1.0}, {2.0, 0.25, 0.4}}, 0.006);
        // Strums on beats two and four, a little stagger between strings.
        for (int beat : {2, 6})
            for (size_t k = 0; k < ch.tones.size(); ++k)
                pluck(tr, rng, t + beat * kEighth + 0.014 * static_cast<double>(k), midiHz(ch.tones[k]),
                      0.10, 0.9, 0.994);
        // The light beat: kick on one and three, shaker on every eighth (offbeats stronger),
        // a soft rim click on two and four in the second half.
        for (int beat : {0, 4}) sweep(tr, t + beat * kEighth, 0.25, 130, 52, 0.03, 0.32, 0.002, 0.07);
        for (int e = 0; e < 8; ++e) {
            double amp = e % 2 ? 0.05 : 0.025;
            noise(tr, rng, t + e * kEighth, 0.08, "bandpass", 7000, 7000, 1.2, amp,
                  [](double s) { return attackEnv(s, 0.004) * std::exp(-s / 0.018); });
        }
        if (b >= 8)
            for (int beat : {2, 6})
                struck(tr, t + beat * kEighth, 900, 0.06, 0.01, kWood, 0.0005);
    }
    // A gentle roll-off at the top, run round the loop twice so the filter has settled at the seam.
    Biquad top = Biquad::make("lowpass", 7000, 0.7, kMusicRate);
    std::vector<double> out(tr.size());
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < tr.size(); ++i) out[i] = top.run(tr.s[i]);
    tr.s = out;
    return tr;
}

// ---------------------------------------------------------------- the catalogue

enum class Kind { Pop, PressBack, Effect, Music };

struct ClipWant {
    std::string name;
    Kind kind;
    int rate;
    double minSeconds, maxSeconds;
    double peak;  // normalised peak, of full scale
    std::function<Track()> make;
};

std::vector<ClipWant> catalogue() {
    std::vector<ClipWant> c;
    for (int i = 0; i < kSnapCount; ++i) {
        const SnapShape shape = kSnaps[i];
        c.push_back({"pop" + std::to_string(i), Kind::Pop, kRate, 0.06, 0.12, 0.8,
                     [shape, i] { return makeSnap(shape, kSeed + static_cast<uint64_t>(i)); }});
    }
    for (int i = 0; i < kPressBackCount; ++i) {
        const SnapShape shape = kPressBacks[i];
        c.push_back({"popback" + std::to_string(i), Kind::PressBack, kRate, 0.06, 0.12, 0.55,
                     [shape, i] { return makeSnap(shape, kSeed + 50 + static_cast<uint64_t>(i), 0.004, 3000); }});
    }
    c.push_back({"popitSound", Kind::Pop, kRate, 0.06, 0.12, 0.8, [] { return makeSnap(kPuzzleSnap, kSeed + 99); }});
    c.push_back({"click", Kind::Effect, kRate, 0.02, 0.2, 0.55, makeClick});
    c.push_back({"Select", Kind::Effect, kRate, 0.05, 0.5, 0.6, makeSelect});
    c.push_back({"OnBoard", Kind::Effect, kRate, 0.05, 0.5, 0.65, makeOnBoard});
    c.push_back({"OnBottom", Kind::Effect, kRate, 0.05, 0.5, 0.55, makeOnBottom});
    c.push_back({"Replay", Kind::Effect, kRate, 0.2, 1.0, 0.6, makeReplay});
    c.push_back({"Complete", Kind::Effect, kRate, 0.8, 3.0, 0.7, makeComplete});
    c.push_back({"tap", Kind::Effect, kRate, 0.02, 0.1, 0.45, makeTap});
    c.push_back({"deal", Kind::Effect, kRate, 0.3, 1.0, 0.6, makeDeal});
    c.push_back({"win", Kind::Effect, kRate, 0.8, 3.0, 0.7, makeWin});
    c.push_back({"end", Kind::Effect, kRate, 0.5, 2.0, 0.55, makeEnd});
    c.push_back({"move", Kind::Effect, kRate, 0.1, 0.5, 0.6, makeMove});
    c.push_back({"TaskSound", Kind::Effect, kRate, 0.3, 1.5, 0.6, makeTask});
    c.push_back({"PlacementSound", Kind::Effect, kRate, 0.1, 0.5, 0.65, makePlacement});
    c.push_back({"LevelCompleteSound", Kind::Effect, kRate, 1.0, 3.0, 0.7, makeLevelComplete});
    c.push_back({"music_menu", Kind::Music, kMusicRate, 30.0, 60.0, 0.6, makeMusic});
    return c;
}

// ---------------------------------------------------------------- files

std::vector<int16_t> finish(Track tr, double peak, Kind kind) {
    // Remove any offset, shape the ends of one-off clips so they start and stop at zero.
    double mean = 0;
    for (double v : tr.s) mean += v;
    mean /= static_cast<double>(tr.size());
    for (double& v : tr.s) v -= mean;
    if (kind != Kind::Music) {
        const size_t in = static_cast<size_t>(0.0005 * tr.rate), out = static_cast<size_t>(0.012 * tr.rate);
        for (size_t i = 0; i < in && i < tr.size(); ++i) tr.s[i] *= static_cast<double>(i) / in;
        for (size_t i = 0; i < out && i < tr.size(); ++i)
            tr.s[tr.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / out);
    }
    double top = 0;
    for (double v : tr.s) top = std::max(top, std::abs(v));
    double gain = top > 0 ? peak / top : 0;
    std::vector<int16_t> pcm(tr.size());
    for (size_t i = 0; i < tr.size(); ++i) pcm[i] = static_cast<int16_t>(std::lround(32767.0 * gain * tr.s[i]));
    return pcm;
}

bool writeWav(const std::string& path, int rate, const std::vector<int16_t>& pcm) {
    auto put32 = [](std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF); };
    auto put16 = [](std::string& s, uint16_t v) { s += static_cast<char>(v & 0xFF); s += static_cast<char>(v >> 8); };
    const uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
    std::string f = "RIFF";
    put32(f, 36 + bytes);
    f += "WAVEfmt ";
    put32(f, 16);
    put16(f, 1);  // integer PCM
    put16(f, 1);  // mono
    put32(f, static_cast<uint32_t>(rate));
    put32(f, static_cast<uint32_t>(rate * 2));
    put16(f, 2);
    put16(f, 16);
    f += "data";
    put32(f, bytes);
    for (int16_t v : pcm) put16(f, static_cast<uint16_t>(v));
    std::ofstream out(path, std::ios::binary);
    out.write(f.data(), static_cast<std::streamsize>(f.size()));
    return static_cast<bool>(out);
}

struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> pcm;
};

// Reads RIFF/WAVE, skipping chunks it does not need. Empty message means success.
std::string readWav(const std::string& path, Wav& w) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "missing or unreadable";
    std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t o) { uint32_t v = 0; for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(d[o + static_cast<size_t>(i)]); return v; };
    auto u16 = [&](size_t o) { return static_cast<uint16_t>(static_cast<uint8_t>(d[o]) | (static_cast<uint8_t>(d[o + 1]) << 8)); };
    if (d.size() < 12 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0) return "not a RIFF/WAVE file";
    bool haveFmt = false, haveData = false;
    for (size_t o = 12; o + 8 <= d.size();) {
        std::string id = d.substr(o, 4);
        size_t size = u32(o + 4), body = o + 8;
        if (body + size > d.size()) return "chunk \"" + id + "\" runs past the end";
        if (id == "fmt " && size >= 16) {
            w.format = u16(body);
            w.channels = u16(body + 2);
            w.rate = static_cast<int>(u32(body + 4));
            w.bits = u16(body + 14);
            haveFmt = true;
        } else if (id == "data" && haveFmt && w.bits == 16) {
            w.pcm.resize(size / 2);
            for (size_t i = 0; i < w.pcm.size(); ++i) w.pcm[i] = static_cast<int16_t>(u16(body + 2 * i));
            haveData = true;
        }
        o = body + size + (size & 1);
    }
    if (!haveFmt) return "no format chunk";
    if (w.format != 1 || w.bits != 16 || w.channels != 1) return "not 16-bit mono PCM";
    if (!haveData) return "no sample data";
    return "";
}

// Share of the energy below `hz`, from a plain DFT of the first `n` samples (Hann window).
double energyBelow(const std::vector<int16_t>& pcm, int rate, double hz, size_t n) {
    n = std::min(n, pcm.size());
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i) x[i] = pcm[i] * (0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / static_cast<double>(n)));
    double low = 0, all = 0;
    for (size_t k = 1; k < n / 2; ++k) {
        double re = 0, im = 0, w = 2 * kPi * static_cast<double>(k) / static_cast<double>(n);
        for (size_t i = 0; i < n; ++i) {
            re += x[i] * std::cos(w * static_cast<double>(i));
            im -= x[i] * std::sin(w * static_cast<double>(i));
        }
        double e = re * re + im * im;
        all += e;
        if (static_cast<double>(k) * rate / static_cast<double>(n) < hz) low += e;
    }
    return all > 0 ? low / all : 0;
}

std::vector<std::string> checkClip(const ClipWant& want, const Wav& w) {
    std::vector<std::string> problems;
    auto fail = [&](const std::string& p) { problems.push_back(p); };
    if (w.rate != want.rate) fail("sample rate " + std::to_string(w.rate) + ", expected " + std::to_string(want.rate));
    const double seconds = static_cast<double>(w.pcm.size()) / std::max(w.rate, 1);
    if (seconds < want.minSeconds || seconds > want.maxSeconds) fail("length " + std::to_string(seconds) + " s");
    if (w.pcm.empty()) return problems;

    int peak = 0;
    double energy = 0;
    size_t railed = 0;
    for (int16_t v : w.pcm) {
        peak = std::max(peak, std::abs(static_cast<int>(v)));
        energy += static_cast<double>(v) * v;
        railed += std::abs(static_cast<int>(v)) >= 32700;
    }
    const double rms = std::sqrt(energy / static_cast<double>(w.pcm.size()));
    if (peak < 3000 || rms < 150) fail("nearly silent (peak " + std::to_string(peak) + ")");
    if (railed > 0) fail(std::to_string(railed) + " clipped samples");

    const int first = w.pcm.front(), last = w.pcm.back();
    if (want.kind == Kind::Music) {
        // The seam: the step from the last sample to the first is no bigger than steps inside.
        int biggestStep = 0;
        for (size_t i = 1; i < w.pcm.size(); ++i) biggestStep = std::max(biggestStep, std::abs(w.pcm[i] - w.pcm[i - 1]));
        if (std::abs(first - last) > biggestStep) fail("the loop clicks at its seam");
    } else if (std::abs(first) > 300 || std::abs(last) > 300) {
        fail("does not start and end at silence");
    }

    if (want.kind == Kind::Pop || want.kind == Kind::PressBack) {
        // Short: most energy in the first 40 ms, the body low-mid.
        const size_t early = std::min(w.pcm.size(), static_cast<size_t>(0.04 * w.rate));
        double head = 0;
        for (size_t i = 0; i < early; ++i) head += static_cast<double>(w.pcm[i]) * w.pcm[i];
        if (head < 0.8 * energy) fail("decays too slowly for a pop");
        double low = energyBelow(w.pcm, w.rate, 1500, 2048);
        if (low < 0.6) fail("no low body (" + std::to_string(low) + " of its energy below 1.5 kHz)");
        // The snap: the first 4 ms bright; a press-back stays dull there.
        double onsetLow = energyBelow(w.pcm, w.rate, 2000, static_cast<size_t>(0.004 * w.rate));
        if (want.kind == Kind::Pop && onsetLow > 0.6)
            fail("no bright snap at the start (" + std::to_string(onsetLow) + " of it below 2 kHz)");
        if (want.kind == Kind::PressBack && onsetLow < 0.6)
            fail("too sharp for a press-back (" + std::to_string(onsetLow) + " of its start below 2 kHz)");
    }
    return problems;
}

std::string defaultDir() {
#ifdef POPIT_ASSET_DIR
    return std::string(POPIT_ASSET_DIR) + "/sounds";
#else
    return "assets/sounds";
#endif
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::string dir = defaultDir();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check") check = true;
        else if (a == "--dir" && i + 1 < argc) dir = argv[++i];
        else {
            std::cerr << "usage: make_sounds [--check] [--dir DIR]\n";
            return 2;
        }
    }

    const auto clips = catalogue();
    if (!check) {
        for (const auto& c : clips) {
            auto pcm = finish(c.make(), c.peak, c.kind);
            std::string path = dir + "/" + c.name + ".wav";
            if (!writeWav(path, c.rate, pcm)) {
                std::cerr << "cannot write " << path << "\n";
                return 1;
            }
            std::printf("%-20s %6.3f s\n", (c.name + ".wav").c_str(), static_cast<double>(pcm.size()) / c.rate);
        }
        return 0;
    }

    int bad = 0;
    std::set<std::vector<int16_t>> pops;
    for (const auto& c : clips) {
        Wav w;
        std::string path = dir + "/" + c.name + ".wav";
        std::string err = readWav(path, w);
        std::vector<std::string> problems;
        if (!err.empty()) problems.push_back(err);
        else problems = checkClip(c, w);
        if (c.kind != Kind::Effect && c.kind != Kind::Music && err.empty() && !pops.insert(w.pcm).second) problems.push_back("same as another pop");
        for (const auto& p : problems) std::cerr << c.name << ".wav: " << p << "\n";
        bad += !problems.empty();
    }
    std::printf("%zu clips checked, %d with problems\n", clips.size(), bad);
    return bad == 0 ? 0 : 1;
}
