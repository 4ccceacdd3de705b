#include "frontend/sdl/speaker_audio.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace seaward {
namespace {

// How far behind the pace the sound runs, beyond one buffer: the latest the game's thread has
// lately handed over an event (held up by a present waiting for the vertical blank, say),
// plus a margin. It grows at once and shrinks slowly.
constexpr double kMarginMicros = 1500;
constexpr double kMaxLateMicros = 50000;
constexpr double kLateDecayPerFill = 0.998;
// Drift between the sound card's clock and the system clock is taken up over this time.
constexpr double kDriftTakeUpMicros = 100000;
constexpr double kMaxDriftMicros = 50000;

}  // namespace

SpeakerAudio::SpeakerAudio(int volume, double speed) : pace_(speed) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "seaward: no sound: " << SDL_GetError() << "\n";
        return;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    // About 21 ms a buffer: few enough wake-ups of the sound thread to cost next to nothing.
    want.samples = 1024;
    want.callback = &SpeakerAudio::callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(
        nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) {
        std::cerr << "seaward: no sound: " << SDL_GetError() << "\n";
        return;
    }
    sampleRate_ = got.freq;
    bufferSamples_ = got.samples;
    synth_.emplace(sampleRate_);
    setVolume(volume);
    SDL_PauseAudioDevice(device_, 0);
}

SpeakerAudio::~SpeakerAudio() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SpeakerAudio::push(const SpeakerEvent& event) {
    if (device_ == 0) return;
    const auto now = PaceClock::Clock::now();
    std::lock_guard lock(mutex_);
    const double late =
        std::chrono::duration<double, std::micro>(now - pace_.realOf(event.atMicros)).count();
    lateMicros_ = std::clamp(late, lateMicros_, kMaxLateMicros);
    incoming_.push_back(event);
}

void SpeakerAudio::retie(const PaceClock& pace) {
    std::lock_guard lock(mutex_);
    pace_ = pace;
    retied_ = true;
}

float speakerAmplitude(int volume) {
    // Loudness follows the square of the amplitude, so the steps sound even.
    const double v = std::clamp(volume, 0, 100) / 100.0;
    return static_cast<float>(0.3 * v * v);
}

void SpeakerAudio::setVolume(int volume) {
    const float amplitude = speakerAmplitude(volume);
    std::lock_guard lock(mutex_);
    amplitude_ = amplitude;
}

void SpeakerAudio::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

double SpeakerAudio::delayMicros() const {
    return bufferSamples_ * 1e6 / sampleRate_ + lateMicros_ + kMarginMicros;
}

void SpeakerAudio::callback(void* self, Uint8* stream, int bytes) {
    static_cast<SpeakerAudio*>(self)->fill(reinterpret_cast<float*>(stream),
                                           bytes / static_cast<int>(sizeof(float)));
}

void SpeakerAudio::fill(float* out, int samples) {
    bool paused = false;
    bool retied = false;
    double targetMicros = 0;
    double speed = 1.0;
    {
        std::lock_guard lock(mutex_);
        synth_->setAmplitude(amplitude_);
        for (const SpeakerEvent& e : incoming_) synth_->push(e);
        incoming_.clear();
        paused = paused_;
        retied = retied_;
        retied_ = false;
        speed = pace_.speed();
        lateMicros_ *= kLateDecayPerFill;
        targetMicros = pace_.virtualOf(PaceClock::Clock::now()) - delayMicros() * speed;
    }
    if (paused) {
        synth_->renderFadeOut(out, samples);
        return;
    }
    double drift = targetMicros - cursorMicros_;
    if (retied || std::abs(drift) > kMaxDriftMicros * speed) {
        cursorMicros_ = targetMicros;
        drift = 0;
    }
    // Only the clock's step bends to take up drift; the pitch stays the tone's own.
    const double correction = std::clamp(drift / (kDriftTakeUpMicros * speed), -0.05, 0.05);
    const double step = speed * 1e6 / sampleRate_ * (1.0 + correction);
    synth_->render(out, samples, cursorMicros_, step);
    cursorMicros_ += step * samples;
}

}  // namespace seaward
