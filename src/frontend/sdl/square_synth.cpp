#include "frontend/sdl/square_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace seaward {
namespace {

constexpr int kOversample = 128;
constexpr int kHalf = SquareSynth::kKernelHalfWidth;
constexpr int kTableSize = 2 * kHalf * kOversample + 1;
// The edge's pass band stops a little short of half the sample rate, where the window's
// roll-off begins, so what folds back stays far below hearing.
constexpr double kCutoff = 0.42;
// Tones this high have no harmonic the output can carry; the speaker is then inaudible.
constexpr double kHighestAudibleHz = 20000.0;
constexpr double kRampSeconds = 0.001;

// A band-limited unit step at offsets -kHalf to kHalf samples from the edge. It is smooth,
// so it interpolates well; the ideal step is taken off afterwards.
const std::vector<float>& bandLimitedStep() {
    static const std::vector<float> table = [] {
        std::vector<double> impulse(kTableSize);
        for (int i = 0; i < kTableSize; ++i) {
            const double x = static_cast<double>(i - kHalf * kOversample) / kOversample;
            const double arg = std::numbers::pi * 2 * kCutoff * x;
            const double sinc = x == 0.0 ? 1.0 : std::sin(arg) / arg;
            const double w = static_cast<double>(i) / (kTableSize - 1);
            const double blackman = 0.42 - 0.5 * std::cos(2 * std::numbers::pi * w) +
                                    0.08 * std::cos(4 * std::numbers::pi * w);
            impulse[static_cast<std::size_t>(i)] = sinc * blackman;
        }
        std::vector<double> sums(kTableSize);
        double sum = 0.0;
        for (int i = 0; i < kTableSize; ++i) {
            // Each entry is the area up to its own point, half of that point's sample included,
            // so the step passes one half exactly at the edge.
            sum += impulse[static_cast<std::size_t>(i)] * 0.5;
            sums[static_cast<std::size_t>(i)] = sum;
            sum += impulse[static_cast<std::size_t>(i)] * 0.5;
        }
        std::vector<float> step(kTableSize);
        for (int i = 0; i < kTableSize; ++i) {
            step[static_cast<std::size_t>(i)] =
                static_cast<float>(sums[static_cast<std::size_t>(i)] / sum);
        }
        return step;
    }();
    return table;
}

// What the band-limited edge adds to the ideal one, offset samples after it.
float residualAt(double offset) {
    const float ideal = offset >= 0.0 ? 1.0f : 0.0f;
    const double pos = (offset + kHalf) * kOversample;
    if (pos <= 0.0) return 0.0f;
    if (pos >= kTableSize - 1) return 1.0f - ideal;
    const auto i = static_cast<std::size_t>(pos);
    const float frac = static_cast<float>(pos - static_cast<double>(i));
    const auto& t = bandLimitedStep();
    return t[i] + (t[i + 1] - t[i]) * frac - ideal;
}

}  // namespace

SquareSynth::SquareSynth(int sampleRate)
    : sampleRate_(sampleRate), gainStep_(static_cast<float>(1.0 / (kRampSeconds * sampleRate))) {
    (void)bandLimitedStep();
}

void SquareSynth::apply(double nowMicros) {
    while (!events_.empty() && static_cast<double>(events_.front().atMicros) <= nowMicros) {
        const SpeakerEvent& e = events_.front();
        frequencyHz_ = e.frequencyHz;
        if (e.frequencyHz > 0) {
            endMicros_ = e.endMicros;
            oscillatorHz_ = e.frequencyHz;
        }
        events_.pop_front();
    }
    if (frequencyHz_ > 0 && nowMicros >= static_cast<double>(endMicros_)) frequencyHz_ = 0;
}

void SquareSynth::addEdge(double sinceEdge, float height) {
    // The edge lies sinceEdge samples before the current one; samples kHalf before it have
    // not been played yet.
    for (int j = -kHalf; j < kHalf; ++j) {
        ring_[(sample_ + static_cast<std::uint64_t>(j + 64)) & 63] +=
            height * residualAt(j + sinceEdge);
    }
}

float SquareSynth::next(float target) {
    if (gain_ < target) gain_ = std::min(target, gain_ + gainStep_);
    if (gain_ > target) gain_ = std::max(target, gain_ - gainStep_);
    if (gain_ == 0.0f && target == 0.0f) {
        phase_ = 0.0;  // the next tone starts on a rising edge
    } else {
        const double dp = static_cast<double>(oscillatorHz_) / sampleRate_;
        const double before = phase_;
        phase_ += dp;
        // Rounding may put an edge a hair past the previous sample; it still lies after it.
        constexpr double kJustAfter = 1.0 - 1e-9;
        if (before < 0.5 && phase_ >= 0.5)
            addEdge(std::min((phase_ - 0.5) / dp, kJustAfter), -2.0f * gain_);
        if (phase_ >= 1.0) {
            phase_ -= 1.0;
            addEdge(std::min(phase_ / dp, kJustAfter), 2.0f * gain_);
        }
    }
    ring_[sample_ & 63] += gain_ * (phase_ < 0.5 ? 1.0f : -1.0f);
    float& played = ring_[(sample_ + 64 - kDelaySamples) & 63];
    const float out = played * amplitude_;
    played = 0.0f;
    ++sample_;
    return out;
}

void SquareSynth::render(float* out, int samples, double fromMicros, double microsPerSample) {
    for (int i = 0; i < samples; ++i) {
        apply(fromMicros + i * microsPerSample);
        const bool audible = frequencyHz_ > 0 && frequencyHz_ < kHighestAudibleHz;
        out[i] = next(audible ? 1.0f : 0.0f);
    }
}

void SquareSynth::renderFadeOut(float* out, int samples) {
    for (int i = 0; i < samples; ++i) out[i] = next(0.0f);
}

}  // namespace seaward
