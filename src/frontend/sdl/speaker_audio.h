#pragma once

#include <SDL.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "frontend/common/pace_clock.h"
#include "frontend/sdl/square_synth.h"

namespace seaward {

// The wave's amplitude for a volume of 0 to 100 (beyond it, the nearest end).
float speakerAmplitude(int volume);

// The speaker on the sound card. The game's thread hands over tone events stamped with the
// virtual clock; the audio thread plays them a fixed delay behind the real instant the pace
// gives them, late enough that the game has always got there first.
class SpeakerAudio {
  public:
    // volume 0-100. Without a usable sound device the game plays silently.
    SpeakerAudio(int volume, double speed);
    ~SpeakerAudio();
    SpeakerAudio(const SpeakerAudio&) = delete;
    SpeakerAudio& operator=(const SpeakerAudio&) = delete;

    void push(const SpeakerEvent& event);
    // The pace's tie moved (a stall or a pause ended) or a pause began.
    void retie(const PaceClock& pace);
    void setPaused(bool paused);
    // volume 0-100; 0 silences without closing the device.
    void setVolume(int volume);

  private:
    static void callback(void* self, Uint8* stream, int bytes);
    void fill(float* out, int samples);
    double delayMicros() const;  // behind the pace, in real time; under the lock

    SDL_AudioDeviceID device_ = 0;
    int sampleRate_ = 48000;
    int bufferSamples_ = 256;

    std::mutex mutex_;
    std::vector<SpeakerEvent> incoming_;
    PaceClock pace_;
    bool paused_ = false;
    bool retied_ = true;
    float amplitude_ = 0;
    double lateMicros_ = 0;

    // The audio thread's own.
    std::optional<SquareSynth> synth_;
    double cursorMicros_ = 0;
};

}  // namespace seaward
