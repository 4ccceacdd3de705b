/*
 * Renders square-wave tones into memory at 48 kHz and measures the samples. play() feeds events to
 * a fresh SquareSynth and renders one block from virtual time 0; level() then gives the strength
 * of one frequency and peak() the loudest sample in a stretch. Where timing matters, the tests
 * turn microseconds into sample positions and add the synth's fixed delay, without which they
 * would look too early.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "frontend/sdl/speaker_audio.h"
#include "frontend/sdl/square_synth.h"

namespace seaward {
namespace {

constexpr int kRate = 48000;
constexpr double kMicrosPerSample = 1e6 / kRate;
constexpr float kAmplitude = 0.25f;

// The events are all queued before the one render call, so they need to be in time order but not
// split into blocks.
std::vector<float> play(const std::vector<SpeakerEvent>& events, int samples) {
    SquareSynth synth(kRate);
    synth.setAmplitude(kAmplitude);
    for (const auto& e : events) synth.push(e);
    std::vector<float> out(static_cast<std::size_t>(samples));
    synth.render(out.data(), samples, 0.0, kMicrosPerSample);
    return out;
}

// The third field of an event is the instant it ends, not its length.
SpeakerEvent tone(std::uint64_t startMicros, int hz, std::uint64_t lengthMicros) {
    return {startMicros, hz, startMicros + lengthMicros};
}

// Magnitude of one frequency in the signal, relative to a full-scale sine.
double level(const std::vector<float>& x, std::size_t from, std::size_t n, double hz) {
    // Correlates the stretch with a cosine and a sine, so the phase doesn't matter. It is exact
    // when the stretch holds whole periods: 4800 samples are a tenth of a second, which suits any
    // multiple of 10 Hz. The caller must keep from + n within the signal.
    double re = 0, im = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * hz * static_cast<double>(i) / kRate;
        re += x[from + i] * std::cos(a);
        im -= x[from + i] * std::sin(a);
    }
    return 2 * std::hypot(re, im) / static_cast<double>(n);
}

float peak(const std::vector<float>& x, std::size_t from, std::size_t to) {
    float m = 0;
    // Stops at the signal's end, so a range may reach past it; an empty one gives 0.
    for (std::size_t i = from; i < to && i < x.size(); ++i) m = std::max(m, std::abs(x[i]));
    return m;
}

TEST(SquareSynth, HighTonesFoldNothingBackBelowTheSampleRate) {
    // 7 kHz: its 5th and 7th harmonics (35 and 49 kHz) would fold to 13 and 1 kHz, at a
    // fifth and a seventh of the fundamental if the edges were not band-limited.
    const auto x = play({tone(0, 7000, 1000000)}, kRate / 2);
    const std::size_t from = kRate / 10, n = 4800;  // 700 whole periods, past the ramp
    const double fundamental = level(x, from, n, 7000);
    // The fundamental of a square wave is 4 / pi times its amplitude, here about 0.318.
    EXPECT_NEAR(fundamental, kAmplitude * 4 / std::numbers::pi, 0.02);
    // The 21st and 23rd harmonics, 147 and 161 kHz, would fold to 3 and 17 kHz. -60 dB is a
    // thousandth of the fundamental.
    for (const double alias : {1000.0, 13000.0, 3000.0, 17000.0}) {
        EXPECT_LT(20 * std::log10(level(x, from, n, alias) / fundamental), -60) << alias << " Hz";
    }
}

TEST(SquareSynth, KeepsTheSquaresHarmonicsWithinHearing) {
    const auto x = play({tone(0, 1000, 1000000)}, kRate / 2);
    const std::size_t from = kRate / 10, n = 4800;
    const double fundamental = level(x, from, n, 1000);
    // A square wave has odd harmonics alone, the k-th at 1/k of the fundamental, so the even
    // neighbour k - 1 must be all but absent.
    for (const int k : {3, 5, 9, 15}) {
        EXPECT_NEAR(level(x, from, n, 1000.0 * k) / fundamental, 1.0 / k, 0.01) << k;
        EXPECT_LT(level(x, from, n, 1000.0 * (k - 1)) / fundamental, 1e-3) << "even " << k - 1;
    }
}

TEST(SquareSynth, StartsAndStopsWithoutClicksAtTheClocksInstants) {
    const std::uint64_t start = 10000, length = 20000;
    const auto x = play({tone(start, 440, length)}, kRate / 10);
    const auto at = [](std::uint64_t micros) {
        return static_cast<std::size_t>(micros / kMicrosPerSample) + SquareSynth::kDelaySamples;
    };
    EXPECT_EQ(peak(x, 0, at(start) - SquareSynth::kDelaySamples), 0.0f) << "sound before the tone";
    EXPECT_GT(peak(x, at(start), at(start) + 60), 0.0f) << "the tone starts on time";
    // The loudness ramps in over about a millisecond rather than jumping.
    EXPECT_LT(peak(x, at(start), at(start) + 10), 0.3f * kAmplitude);
    // Measured from 5 to 15 ms into a 20 ms tone, clear of the ramps at both ends.
    const float full = peak(x, at(start + 5000), at(start + 15000));
    EXPECT_GT(full, kAmplitude);
    EXPECT_LT(full, 1.2f * kAmplitude);  // the edges' ringing, no more
    // And out again: nothing is left 1.5 ms after the end.
    EXPECT_LT(peak(x, at(start + length), at(start + length) + 10), 1.2f * kAmplitude);
    EXPECT_LT(peak(x, at(start + length + 1500), x.size()), 1e-4f);
}

TEST(SquareSynth, ToneAfterToneKeepsSoundingAndSilenceStopsIt) {
    // The ship's tones follow each other without a gap: no dip between them.
    const auto x = play({tone(0, 300, 3400), tone(3400, 600, 3400), {6800, 0, 6800}}, kRate / 50);
    const auto sample = [](double micros) {
        return static_cast<std::size_t>(micros / kMicrosPerSample);
    };
    const std::size_t d = SquareSynth::kDelaySamples;
    // This stretch straddles the change of tone at 3400 microseconds.
    EXPECT_GT(peak(x, sample(3000) + d, sample(3800) + d), 0.9f * kAmplitude);
    EXPECT_LT(peak(x, sample(6800 + 1500) + d, x.size()), 1e-4f);
}

TEST(SquareSynth, TonesAboveHearingAreSilent) {
    const auto x = play({tone(0, 30000, 50000)}, kRate / 20);
    EXPECT_LT(peak(x, 0, x.size()), 1e-4f);
}

TEST(SquareSynth, TonesSoundUpToTheTopOfHearing) {
    struct Case {
        int hz;
        bool heard;
    };
    // The limit lies above 19 kHz and no higher than 20 kHz, which is already silent.
    const Case cases[] = {{40, true}, {5000, true}, {12000, true}, {19000, true}, {20000, false}};
    for (const Case& c : cases) {
        const auto x = play({tone(0, c.hz, 50000)}, kRate / 20);
        if (c.heard) {
            EXPECT_GT(peak(x, kRate / 100, x.size()), 0.5f * kAmplitude) << c.hz << " Hz";
        } else {
            EXPECT_LT(peak(x, 0, x.size()), 1e-4f) << c.hz << " Hz";
        }
    }
}

TEST(SpeakerAmplitude, TheVolumeSetsTheAmplitudeByItsSquareWithinItsRange) {
    // The amplitude is 0.3 times the square of volume / 100: 50 gives 0.3 * 0.25 = 0.075. Volumes
    // outside 0 to 100 count as the nearest end.
    const std::pair<int, float> cases[] = {{-10, 0.0f},  {0, 0.0f},   {10, 0.003f}, {50, 0.075f},
                                           {90, 0.243f}, {100, 0.3f}, {150, 0.3f}};
    for (const auto& [volume, amplitude] : cases)
        EXPECT_NEAR(speakerAmplitude(volume), amplitude, 1e-6f) << volume;
}

}  // namespace
}  // namespace seaward
