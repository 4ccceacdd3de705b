#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

namespace seaward {

// What the speaker does at an instant of the virtual clock: a tone starts (until endMicros),
// or the speaker falls silent (frequencyHz 0).
struct SpeakerEvent {
    std::uint64_t atMicros = 0;
    int frequencyHz = 0;
    std::uint64_t endMicros = 0;
};

// The PC speaker as a band-limited square wave. Every edge is a windowed-sinc step, so high
// tones do not alias; the loudness ramps in and out over a millisecond, so tones start and
// stop without clicks, while one tone following another keeps the wave's phase.
class SquareSynth {
  public:
    explicit SquareSynth(int sampleRate);

    void setAmplitude(float amplitude) { amplitude_ = amplitude; }
    // Events must come in time order; one in the past takes effect at the next sample.
    void push(const SpeakerEvent& event) { events_.push_back(event); }

    // Fills out with the sound from virtual instant fromMicros on, microsPerSample apart.
    // The output lags the clock by kDelaySamples, the half-width of the edge kernel.
    void render(float* out, int samples, double fromMicros, double microsPerSample);
    // Silence without moving the clock: the sounding wave fades out (pause).
    void renderFadeOut(float* out, int samples);

    static constexpr int kKernelHalfWidth = 16;
    static constexpr int kDelaySamples = kKernelHalfWidth;

  private:
    void apply(double nowMicros);
    void addEdge(double fractionBeforeSample, float height);
    float next(float target);

    int sampleRate_;
    float amplitude_ = 0.2f;
    std::deque<SpeakerEvent> events_;
    int frequencyHz_ = 0;   // sounding now; 0 when silent
    int oscillatorHz_ = 0;  // the last tone, kept through its fade-out
    std::uint64_t endMicros_ = 0;
    double phase_ = 0.0;  // 0..1; the wave is high in the first half
    float gain_ = 0.0f;
    float gainStep_;
    std::array<float, 64> ring_{};  // naive wave plus edge corrections, kDelaySamples ahead
    std::uint64_t sample_ = 0;
};

}  // namespace seaward
