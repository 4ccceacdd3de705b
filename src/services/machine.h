#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/files.h"
#include "services/folder_lock.h"
#include "services/joystick.h"
#include "services/keyboard.h"
#include "services/rnd.h"
#include "services/run_end.h"
#include "services/screen.h"
#include "services/speaker.h"
#include "services/text.h"

namespace seaward {

class Machine;

// What a frontend does for the machine. The machine calls it; the game never sees it.
class Host {
  public:
    virtual ~Host() = default;
    // The virtual clock has moved on: present, pace real time, move input into the machine.
    // Called after a service once the clock has reached syncDueMicros (0: after every one).
    virtual void sync(Machine& machine) { (void)machine; }
    std::uint64_t syncDueMicros = 0;
    // Just before the keyboard is read for the readNumber-th time in the run (from 1).
    virtual void beforeKeyRead(Machine& machine, std::uint64_t readNumber) {
        (void)machine, (void)readNumber;
    }
    // Every call of the tone service as it begins, a silencing one (0 units) too.
    virtual void toneCalled(std::uint64_t keyReads, int frequencyHz, int durationUnits) {
        (void)keyReads, (void)frequencyHz, (void)durationUnits;
    }
    virtual void toneStarted(std::uint64_t startMicros, int frequencyHz, int durationUnits) {
        (void)startMicros, (void)frequencyHz, (void)durationUnits;
    }
    virtual void speakerSilenced(std::uint64_t atMicros) { (void)atMicros; }
    virtual void crtWritten(int reg, int value, std::uint64_t atMicros) {
        (void)reg, (void)value, (void)atMicros;
    }
    virtual void backgroundChanged(int colour, std::uint64_t atMicros) {
        (void)colour, (void)atMicros;
    }
    // How the end of a game waits for the folder's lock while another game holds it: a
    // frontend with a window says so there and stays alive meanwhile.
    virtual LockWait folderLockWait(Machine& machine) {
        (void)machine;
        return {};
    }
};

struct MachineSettings {
    std::filesystem::path dataDir = ".";
    std::optional<std::filesystem::path> mainProgram;
    // Scripted runs stop cleanly before this keyboard reading would exceed it.
    std::optional<std::uint64_t> maxKeyReads;
    // A machine that only rehearses (the autopilot's look-ahead) leaves the disk alone.
    bool writesDisabled = false;
};

// The CRT controller registers the game writes: the horizontal sync's place, and the rows of
// characters displayed (two pixel rows each). Sync 0 shows nothing; a sync one earlier or
// later than the normal moves the picture by a character.
inline constexpr int kCrtSyncRegister = 2;
inline constexpr int kCrtRowsRegister = 6;
inline constexpr int kCrtNoSync = 0;
inline constexpr int kCrtNormalSync = 45;
inline constexpr int kCrtEarlySync = kCrtNormalSync - 1;
inline constexpr int kCrtLateSync = kCrtNormalSync + 1;
inline constexpr int kCrtNormalRows = 100;

// The virtual PC: every service the game calls, on a virtual clock in microseconds.
// Coordinates arrive as the game's numbers and are rounded halves away from zero.
class Machine {
  public:
    explicit Machine(MachineSettings settings = {}, Host* host = nullptr);
    // A copy of the whole PC at this instant, for rehearsing what comes next.
    Machine(const Machine& other, MachineSettings settings, Host* host);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    void setHost(Host* host) { host_ = host; }
    const MachineSettings& settings() const { return settings_; }

    // Screen and drawing.
    void screenMode();
    void setPoint(double x, double y);
    void setPoint(double x, double y, int colour);
    void line(double x1, double y1, double x2, double y2, int colour);
    void filledBox(double x1, double y1, double x2, double y2, int colour);
    void circle(double x, double y, double radius, int colour);
    void paint(double x, double y, int fill);
    void paint(double x, double y, int fill, int border);
    int pointColour(double x, double y);
    Sprite getSprite(double x1, double y1, double x2, double y2);
    void putSprite(double x, double y, const Sprite& sprite);
    void drawScript(std::string_view script);
    void clearScreen();
    void setBackground(int colour);
    void crtWrite(int index, int value);

    // Text.
    void locate(int row, int column);
    void printText(std::string_view text, Separator separator = Separator::None);
    void printNumber(float value, Separator separator = Separator::None);
    void newLine();

    // Sound and input.
    void tone(double frequencyHz, double durationTicks);
    void systemPort(int value);
    std::string readKey();
    void flushKeys();
    int stickX();
    int stickY();
    int buttonPressed(int which);
    float random();

    // Files, relative to the data directory.
    void loadScreenImage(const std::string& name);
    std::string readRecord(const std::string& name, int n);
    std::string readItem(const std::string& name);
    // Replaces the named files as one, renamed into place in the order given (replaceFiles).
    void writeTexts(const std::vector<std::pair<std::string, TextFile>>& files);
    // Never returns: ends the run with the hand-over, naming the program to start.
    [[noreturn]] void startProgram(const std::string& name);

    // What hosts and tests look at.
    std::uint64_t nowMicros() const { return nowMicros_; }
    void advanceMicros(std::uint64_t micros);
    const Screen& screen() const { return screen_; }
    Screen& screen() { return screen_; }
    Text& text() { return text_; }
    Keyboard& keyboard() { return keyboard_; }
    Joystick& joystick() { return joystick_; }
    const Speaker& speaker() const { return speaker_; }
    Rnd& rnd() { return rnd_; }
    int background() const { return background_; }
    int crtRegister(int reg) const { return crt_[static_cast<std::size_t>(reg & 31)]; }
    std::uint64_t keyReads() const { return keyReads_; }
    // A copy taken inside a reading takes that reading again.
    void rewindKeyRead() {
        if (keyReads_ > 0) --keyReads_;
    }
    std::filesystem::path dataPath(const std::string& name) const {
        return settings_.dataDir / name;
    }

  private:
    void charge(std::uint64_t baseMicros);
    void chargeWork(std::uint64_t baseMicros, std::uint64_t pixelsBefore);

    MachineSettings settings_;
    Host* host_;
    Screen screen_;
    Text text_{screen_};
    Keyboard keyboard_;
    Joystick joystick_;
    Speaker speaker_;
    Rnd rnd_;
    std::uint64_t nowMicros_ = 0;
    std::uint64_t keyReads_ = 0;
    int background_ = 0;
    std::array<int, 32> crt_{};
};

// Rounds a game position for a service: nearest integer, halves away from zero.
int roundCoord(double v);

}  // namespace seaward
