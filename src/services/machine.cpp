/*
 * Runs the game's calls on a virtual clock. A call changes state the machine owns, such as the
 * screen, text cursor, keyboard buffer or speaker, and is charged time through charge or
 * chargeWork, which both end in advanceMicros. There the host, if one is set, gets its turn once
 * its due time is reached. So the place of the charge matters: drawing is charged afterwards, key
 * and stick readings beforehand. A refused call or the end of the run leaves as a thrown RunEnded,
 * and a lock kept by writeTexts stays held for the program that startProgram names.
 */
#include "services/machine.h"

#include <cmath>

#include "services/folder_lock.h"
#include "services/service_costs.h"

namespace seaward {

int roundCoord(double v) {
    // Halves away from zero, as the machine converts numbers to integers. Screen-sized
    // numbers take the short way (v minus its whole part is exact); lround, a library call,
    // is left for the rest, NaN included.
    if (v > -1e9 && v < 1e9) {
        // The cast cuts towards zero, so the rest has the sign of v: -2.5 gives -2 and -0.5, hence
        // -3. Adding 0.5 before cutting would instead lift the double just below 0.5 to 1.
        const auto whole = static_cast<long long>(v);
        const double rest = v - static_cast<double>(whole);
        return static_cast<int>(whole + (rest >= 0.5 ? 1 : 0) - (rest <= -0.5 ? 1 : 0));
    }
    return static_cast<int>(std::lround(v));
}

Machine::Machine(MachineSettings settings, Host* host)
    : settings_(std::move(settings)), host_(host) {
    // The array starts as zeros, and a sync of 0 shows nothing, so a picture needs these values
    // before the game writes any register.
    crt_[kCrtSyncRegister] = kCrtNormalSync;
    crt_[kCrtRowsRegister] = kCrtNormalRows;
}

Machine::Machine(const Machine& other, MachineSettings settings, Host* host)
    : settings_(std::move(settings)),
      host_(host),
      screen_(other.screen_),
      keyboard_(other.keyboard_),
      joystick_(other.joystick_),
      speaker_(other.speaker_),
      rnd_(other.rnd_),
      nowMicros_(other.nowMicros_),
      keyReads_(other.keyReads_),
      background_(other.background_),
      crt_(other.crt_) {
    // text_ is bound to this machine's own screen_, so it is not copied from the other; only the
    // cursor's place is carried over, without charging time.
    text_.locate(other.text_.row(), other.text_.column());
}

void Machine::advanceMicros(std::uint64_t micros) {
    nowMicros_ += micros;
    // One advance gives at most one sync, however far the clock jumps. The due time is not moved
    // here: until the host raises it, every further advance calls sync again.
    if (host_ && nowMicros_ >= host_->syncDueMicros) host_->sync(*this);
}

void Machine::charge(std::uint64_t baseMicros) {
    advanceMicros(baseMicros);
}

void Machine::chargeWork(std::uint64_t baseMicros, std::uint64_t pixelsBefore) {
    // The counter must not shrink during a call, since the unsigned difference would wrap.
    // Division drops the part below a microsecond and does not carry it over: at 300 ns a pixel, 7
    // pixels would cost 2 microseconds.
    const std::uint64_t pixels = screen_.workPixels - pixelsBefore;
    advanceMicros(baseMicros + pixels * costs::kPixelNanos / 1000);
}

void Machine::screenMode() {
    screen_.clear();
    text_.home();
    charge(costs::kCall);
}

void Machine::setPoint(double x, double y) {
    // The count is taken before drawing and charged after it, so the sync that may follow shows
    // the finished work. The other drawing calls keep this order.
    const auto before = screen_.workPixels;
    screen_.setPoint(roundCoord(x), roundCoord(y));
    chargeWork(costs::kCall, before);
}

void Machine::setPoint(double x, double y, int colour) {
    const auto before = screen_.workPixels;
    screen_.setPoint(roundCoord(x), roundCoord(y), colour);
    chargeWork(costs::kCall, before);
}

void Machine::line(double x1, double y1, double x2, double y2, int colour) {
    const auto before = screen_.workPixels;
    screen_.line(roundCoord(x1), roundCoord(y1), roundCoord(x2), roundCoord(y2), colour);
    chargeWork(costs::kCall, before);
}

void Machine::filledBox(double x1, double y1, double x2, double y2, int colour) {
    const auto before = screen_.workPixels;
    screen_.filledBox(roundCoord(x1), roundCoord(y1), roundCoord(x2), roundCoord(y2), colour);
    chargeWork(costs::kCall, before);
}

void Machine::circle(double x, double y, double radius, int colour) {
    const auto before = screen_.workPixels;
    screen_.circle(roundCoord(x), roundCoord(y), roundCoord(radius), colour);
    chargeWork(costs::kCall, before);
}

void Machine::paint(double x, double y, int fill) {
    const auto before = screen_.workPixels;
    // Without a border the fill colour itself is the border. A start outside the screen paints
    // nothing but still costs the call.
    screen_.paint(roundCoord(x), roundCoord(y), fill);
    chargeWork(costs::kCall, before);
}

void Machine::paint(double x, double y, int fill, int border) {
    const auto before = screen_.workPixels;
    screen_.paint(roundCoord(x), roundCoord(y), fill, border);
    chargeWork(costs::kCall, before);
}

int Machine::pointColour(double x, double y) {
    charge(costs::kCall);
    return screen_.pointColour(roundCoord(x), roundCoord(y));
}

Sprite Machine::getSprite(double x1, double y1, double x2, double y2) {
    const auto before = screen_.workPixels;
    Sprite s = screen_.getSprite(roundCoord(x1), roundCoord(y1), roundCoord(x2), roundCoord(y2));
    chargeWork(costs::kCall, before);
    return s;
}

void Machine::putSprite(double x, double y, const Sprite& sprite) {
    const auto before = screen_.workPixels;
    screen_.putSprite(roundCoord(x), roundCoord(y), sprite);
    chargeWork(costs::kCall, before);
}

void Machine::drawScript(std::string_view script) {
    const auto before = screen_.workPixels;
    screen_.drawScript(script);
    chargeWork(costs::kCall, before);
}

void Machine::clearScreen() {
    screen_.clear();
    text_.home();
    charge(costs::kCall);
}

void Machine::setBackground(int colour) {
    background_ = colour & 15;
    // The host is told before the charge, so the time it gets is that of the change, not of the
    // call's end.
    if (host_) host_->backgroundChanged(background_, nowMicros_);
    charge(costs::kCall);
}

void Machine::crtWrite(int index, int value) {
    // The mask keeps the index inside the 32 registers, so 34 writes register 2. The value is
    // stored whole.
    const int reg = index & 31;
    crt_[static_cast<std::size_t>(reg)] = value;
    if (host_) host_->crtWritten(reg, value, nowMicros_);
    charge(costs::kCall);
}

void Machine::locate(int row, int column) {
    text_.locate(row, column);
    charge(costs::kCall);
}

void Machine::printText(std::string_view text, Separator separator) {
    text_.printText(text, separator);
    charge(costs::kCall + costs::kTextChar * text.size());
}

void Machine::printNumber(float value, Separator separator) {
    text_.printNumber(value, separator);
    // Eight characters are charged however long the number prints, so the time does not depend on
    // the value.
    charge(costs::kCall + costs::kTextChar * 8);
}

void Machine::newLine() {
    text_.newLine();
    charge(costs::kCall);
}

void Machine::tone(double frequencyHz, double durationTicks) {
    const int hz = roundCoord(frequencyHz);
    const int units = durationUnitsOf(durationTicks);
    if (host_) host_->toneCalled(keyReads_, hz, units);
    // The check is on the rounded frequency, so 36.5 passes as 37, and it applies to a silencing
    // call too. The host has already heard of a refused call.
    if (hz < 37 || hz > 32767) throw RunEnded::error(kIllegalFunctionCall);
    if (units < 0) throw RunEnded::error(kIllegalFunctionCall);
    if (units == 0) {
        speaker_.silence(nowMicros_);
        if (host_) host_->speakerSilenced(nowMicros_);
        charge(costs::kCall);
        return;
    }
    const std::uint64_t begin = speaker_.start(nowMicros_, hz, units);
    // When the speaker can start only later, the game waits here until then. The comparison also
    // keeps the unsigned subtraction from wrapping.
    if (begin > nowMicros_) advanceMicros(begin - nowMicros_);
    if (host_) host_->toneStarted(begin, hz, units);
    charge(costs::kCall);
}

void Machine::systemPort(int value) {
    // Bit 6 low holds the keyboard clock, so keys typed meanwhile are lost; bit 1 low
    // disconnects the speaker.
    keyboard_.holdOff((value & 0x40) == 0);
    // The two bits act independently: 0x40 lets keys in and silences the speaker, 0x02 holds keys
    // off and leaves the sound alone. Setting bit 1 again restarts no tone.
    if ((value & 0x02) == 0) {
        speaker_.silence(nowMicros_);
        if (host_) host_->speakerSilenced(nowMicros_);
    }
    charge(costs::kCall);
}

std::string Machine::readKey() {
    // With a limit of 3, three readings succeed and the fourth ends the run, before the host hears
    // of it.
    if (settings_.maxKeyReads && keyReads_ >= *settings_.maxKeyReads) {
        throw RunEnded(Outcome::Stopped,
                       "stopped after " + std::to_string(keyReads_) + " readings");
    }
    ++keyReads_;
    if (host_) host_->beforeKeyRead(*this, keyReads_);
    // Charged before the buffer is read, so a key brought in by beforeKeyRead or by this sync is
    // found by this very reading.
    charge(costs::kCall);
    return keyboard_.read();
}

void Machine::flushKeys() {
    // Flushed before the charge, so keys that the sync brings in afterwards survive.
    keyboard_.flush();
    charge(costs::kCall);
}

int Machine::stickX() {
    charge(costs::kStick);
    // This takes the sample that stickY reports; stickY alone repeats the Y of the last one, or
    // the rest position if there was none.
    return joystick_.sampleX();
}

int Machine::stickY() {
    charge(costs::kCall);
    return joystick_.sampledY();
}

int Machine::buttonPressed(int which) {
    if (which != 0 && which != 4) throw RunEnded::error(kIllegalFunctionCall);
    charge(costs::kCall);
    return joystick_.askButton(which);
}

float Machine::random() {
    charge(costs::kRandom);
    // The count lives in rnd_ beside the generator, so a copied machine takes over both.
    ++rnd_.draws;
    return rnd_.next();
}

void Machine::loadScreenImage(const std::string& name) {
    // The qualified name is needed because the member of the same name hides the free function.
    seaward::loadScreenImage(dataPath(name), screen_);
    charge(costs::kFile);
}

std::string Machine::readRecord(const std::string& name, int n) {
    charge(costs::kFile);
    return seaward::readRecord(dataPath(name), n);
}

std::string Machine::readItem(const std::string& name) {
    charge(costs::kFile);
    return seaward::readItem(dataPath(name));
}

void Machine::writeTexts(const std::vector<std::pair<std::string, TextFile>>& files) {
    if (settings_.writesDisabled) {
        // Nothing reaches the disk, but the writes take their time as ever: a game watched
        // again ends at the same instant as it was played.
        for (std::size_t i = 0; i < files.size(); ++i) charge(costs::kFile);
        return;
    }
    std::vector<FileContent> contents;
    for (const auto& [name, file] : files) contents.push_back({dataPath(name), file.closedBytes()});
    // Declared outside the try block so that the lock outlives it and covers the replacement. If
    // that throws, unwinding lets the lock go.
    std::optional<FolderLock> lock;
    try {
        lock.emplace(settings_.dataDir, host_ ? host_->folderLockWait(*this) : LockWait{});
    } catch (const RunEnded&) {
        throw;  // the player gave the wait up
    } catch (const std::runtime_error& e) {
        throw RunEnded::error(e.what());
    }
    replaceFilesInFolder(settings_.dataDir, contents);
    // Held until the main program has counted the game (see startMainProgram).
    if (keepsLocksForHandOver()) lock->keep();
    for (std::size_t i = 0; i < files.size(); ++i) charge(costs::kFile);
}

void Machine::startProgram(const std::string& name) {
    try {
        const auto program = resolveProgram(settings_.dataDir, name, settings_.mainProgram);
        throw RunEnded(Outcome::HandedOver, program.string());
    } catch (const RunEnded& e) {
        // The throw above lands here too. A hand-over keeps the locks for the next program; a
        // RunEnded with another outcome has no program to pass them to, so they are let go.
        if (e.outcome() != Outcome::HandedOver) releaseFolderLocks();
        throw;
    }
}

}  // namespace seaward
