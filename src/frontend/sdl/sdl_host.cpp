/*
 * Runs the game in a window. The machine calls sync, and when a wake is due the host takes SDL's
 * events, draws what changed and sleeps to hold the pace. Input goes from handle into relay_ and
 * reaches the machine in beforeKeyRead. Pause, help and the start card are event loops nested
 * inside these calls: they stop the sound, wait, and tie the clock to the present again. The host
 * ends a run by throwing RunEnded through the machine. beginRun has to come before any of this, as
 * it makes relay_.
 */
#include "frontend/sdl/sdl_host.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <thread>

#include "frontend/common/pacing.h"
#include "frontend/sdl/sdl_base.h"
#include "services/speaker.h"

namespace seaward {
namespace {

constexpr int kVolumeStep = 10;
constexpr auto kNoticeTime = std::chrono::seconds(2);
// Long enough to read a few lines.
constexpr auto kMessageTime = std::chrono::seconds(12);
constexpr const char* kFolderWaitTitle = "Seaward (waiting for the folder: nothing is lost)";

const char* onOff(bool on) {
    return on ? "on" : "off";
}

}  // namespace

SdlHost::SdlHost(const WindowStart& start, SettingChanged changed)
    : settings_(start.settings),
      screenshotDir_(start.screenshotDir),
      changed_(std::move(changed)),
      keyTable_(windowKeyTable(settings_.keys)),
      gameKeyTable_(gameKeyTable(settings_.gameKeys)),
      video_(settings_),
      pace_(start.speed) {
    // Started muted, no audio is opened and audio_ stays empty, so the sound calls test for it.
    // applySound opens it if the player turns the sound on.
    if (!settings_.mute) audio_.emplace(settings_.volume, pace_.speed());
    SDL_StartTextInput();
    std::string notice = start.notice;
    // Key names that neither table knows are added to the start notice: "A" and an unknown key Foo
    // make: A; no key "Foo".
    for (const auto* unknown : {&keyTable_.unknown, &gameKeyTable_.unknown})
        for (const std::string& name : *unknown)
            notice = (notice.empty() ? "" : notice + "; ") + "no key \"" + name + "\"";
    if (!notice.empty()) {
        std::cerr << "seaward: " << notice << "\n";
        this->notice(notice);
    }
    if (!start.message.empty()) message(start.message, kMessageTime);
}

const char* SdlHost::runTitle() const {
    // The kinds of run are tried in the same order as for the overlay in beginRun, so that title
    // and overlay agree.
    if (run_.demo) return "Seaward (demo: press a key to play)";
    if (run_.replay) return "Seaward (replay: any key ends it)";
    if (run_.practice) return "Seaward (practice: Backspace goes back 5 s, Esc or Q ends it)";
    return "Seaward";
}

void SdlHost::beginRun(WindowRun run) {
    run_ = std::move(run);
    // Takes the script out of run_, which is not to be asked for it afterwards. A new relay also
    // drops input left waiting from the run before.
    relay_.emplace(run_.record, run_.keep, std::move(run_.script));
    relay_->keepDelivered(run_.delivered);
    pace_.restart();
    demoEnded_ = false;
    folderWait_.clear();
    controllerReadings_ = {kStickRest, kStickRest};  // the new machine's stick is at rest
    // The card shows from the first picture: a key pressed while the game starts answers it.
    cardWaiting_ = run_.startCard;
    overlay_ = run_.demo       ? Overlay::Demo
               : run_.replay   ? Overlay::Replay
               : run_.practice ? Overlay::Practice
               : cardWaiting_  ? Overlay::StartCard
                               : Overlay::None;
    rewindAsked_ = false;
    shown_.forget();  // a new machine: shown afresh
    video_.setTitle(runTitle());
}

void SdlHost::rewound() {
    // The machine's clock has gone back, so the old tie to real time no longer fits. The picture
    // is forgotten for a like reason: what was last shown is not what the machine now holds.
    pace_.restart();
    shown_.forget();
    notice("back 5 seconds");
}

void SdlHost::sync(Machine& machine) {
    // Called after every service: the check must stay this cheap.
    if (pace_.due(machine.nowMicros())) wake(machine);
}

void SdlHost::wake(Machine& machine) {
    const std::uint64_t now = machine.nowMicros();
    // The run starts: real time starts with it.
    if (pace_.startWake(now, Pacer::Clock::now())) retieSound();
    // Events come before the picture, so that what they change is seen in this wake. The wait is
    // worked out last, from a fresh look at the real clock, so the time both took is not slept
    // again.
    handleEvents(machine);
    showIfChanged(machine);
    const Pacer::Wait wait = pace_.endWake(now, Pacer::Clock::now());
    if (wait.retied) retieSound();
    if (wait.wait > Pacer::Clock::duration::zero()) std::this_thread::sleep_for(wait.wait);
}

// Pace and sound have to be tied together; with only one moved, tones would play early or late
// against the picture.
void SdlHost::retie(std::uint64_t virtualMicros) {
    pace_.tie(virtualMicros, Pacer::Clock::now());
    retieSound();
}

void SdlHost::retieSound() {
    if (audio_) audio_->retie(pace_.clock());
}

void SdlHost::stopSound(bool stopped) {
    if (audio_) audio_->setPaused(stopped);
}

void SdlHost::handleEvents(Machine& machine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(machine, e);
    // Only a stick that moved speaks, so a script's position holds until the player's stick moves.
    const auto readings = controller_.readings();
    // beginRun sets the last readings to rest, so a stick already held over when a game starts
    // counts as moved at the first look. A demo or a replay takes nothing from the player's stick.
    if (readings != controllerReadings_ && !run_.demo && !run_.replay) {
        relay_->stickMoved(readings.first, readings.second);
    }
    controllerReadings_ = readings;
    // Looked at only when the queue is empty, so focus lost and regained within one batch of
    // events makes no pause.
    if (paused_) pauseLoop(machine);
}

bool SdlHost::handleWindowKey(Machine& machine, const SDL_KeyboardEvent& key) {
    const auto action = windowAction(keyTable_, key.keysym);
    // Pause is left to the callers, since each loop treats that key in its own way.
    if (!action || *action == WindowAction::Pause) return false;
    // A letter bound to the window makes text, which is not the game's either.
    swallowText_ = true;
    perform(machine, *action, key.repeat != 0);
    return true;
}

void SdlHost::notice(std::string text) {
    notice_ = std::move(text);
    noticeUntil_ = std::chrono::steady_clock::now() + kNoticeTime;
}

void SdlHost::message(std::string text, std::chrono::steady_clock::duration shown) {
    message_ = std::move(text);
    messageUntil_ = std::chrono::steady_clock::now() + shown;
}

void SdlHost::applySound() {
    if (settings_.mute) {
        // Muting keeps the audio open at volume 0, so turning the sound back on needs no new
        // start.
        if (audio_) audio_->setVolume(0);
        return;
    }
    if (!audio_) {
        audio_.emplace(settings_.volume, pace_.speed());
        // Audio opened in the middle of a run knows nothing of the pace yet and must be tied
        // before it plays.
        audio_->retie(pace_.clock());
        // These four overlays lie over a running game; under the others the clock stands. Sound
        // turned on from the help card thus starts paused, and the end of the help loop lets it
        // go.
        audio_->setPaused(overlay_ != Overlay::None && overlay_ != Overlay::Demo &&
                          overlay_ != Overlay::Replay && overlay_ != Overlay::Practice);
    }
    audio_->setVolume(settings_.volume);
}

void SdlHost::perform(Machine& machine, WindowAction action, bool repeat) {
    // Holding a key repeats only the volume's steps.
    if (repeat && action != WindowAction::VolumeDown && action != WindowAction::VolumeUp) return;
    // A change the file cannot take holds for this run, and says so.
    const auto keep = [&](WindowSetting setting, const std::string& said) {
        // Without a callback there is nowhere to keep settings, and that is no failure. said may
        // be notice_ itself: the sum is a new string, made before notice replaces the old one.
        if (!changed_ || changed_(setting, settings_)) return;
        notice(said + ", not kept");
    };
    const auto toggle = [&](bool& on, void (Video::*show)(bool), const char* what,
                            WindowSetting setting) {
        on = !on;
        (video_.*show)(on);
        notice(what + std::string(onOff(on)));
        keep(setting, notice_);
    };
    switch (action) {
        case WindowAction::Help:
            helpLoop(machine);
            return;
        case WindowAction::Mute:
            settings_.mute = !settings_.mute;
            applySound();
            notice(settings_.mute ? "sound off" : "sound on");
            keep(WindowSetting::Mute, notice_);
            return;
        case WindowAction::VolumeDown:
        case WindowAction::VolumeUp: {
            const int step = action == WindowAction::VolumeUp ? kVolumeStep : -kVolumeStep;
            // Held at the ends: 95 and a step up give 100, 5 and a step down give 0. While muted
            // the number still changes, and counts once the sound is on.
            settings_.volume = std::clamp(settings_.volume + step, 0, 100);
            applySound();
            notice("volume " + std::to_string(settings_.volume) +
                   (settings_.mute ? " (sound off)" : ""));
            keep(WindowSetting::Volume, notice_);
            return;
        }
        case WindowAction::ScreenEffects:
            toggle(settings_.screenEffects, &Video::setScreenEffects, "screen effects ",
                   WindowSetting::ScreenEffects);
            return;
        case WindowAction::IntegerScale:
            toggle(settings_.integerScale, &Video::setIntegerScale, "integer scaling ",
                   WindowSetting::IntegerScale);
            return;
        case WindowAction::Fullscreen:
            video_.toggleFullscreen();
            // Read back from the video and not flipped here, so the setting says what the window
            // really is.
            settings_.fullscreen = video_.fullscreen();
            redrawWanted_ = true;
            keep(WindowSetting::Fullscreen,
                 std::string("fullscreen ") + onOff(settings_.fullscreen));
            return;
        case WindowAction::Screenshot:
            screenshot(machine);
            return;
        case WindowAction::Pause:
            return;
    }
}

void SdlHost::handle(Machine& machine, const SDL_Event& e) {
    // The flag lives for one event. SDL sends a key's text after the key itself, so a flag set by
    // a key press drops that text, and the event after the press clears it in any case.
    const bool swallow = swallowText_;
    swallowText_ = false;
    switch (e.type) {
        case SDL_QUIT:
            // Stopped is also how a practice, a demo or a replay ends, so closed_ is what tells a
            // closed window from those.
            closed_ = true;
            throw RunEnded(Outcome::Stopped, "window closed");
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                redrawWanted_ = true;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !paused_) {
                // Marked as the focus's pause only if the game was not paused already. A pause the
                // player asked for thus outlasts a change of window and back.
                paused_ = pausedByFocus_ = true;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && pausedByFocus_) {
                paused_ = pausedByFocus_ = false;
            }
            break;
        case SDL_KEYDOWN: {
            // A key takes a message away, and does what it does besides.
            if (!messageStays_ && !e.key.repeat) message_.clear();
            // Window keys come before the rest, so the volume or a screenshot can be had during a
            // demo without ending it.
            if (handleWindowKey(machine, e.key)) break;
            const SDL_Keysym& k = e.key.keysym;
            if (run_.practice && k.sym == SDLK_ESCAPE) {
                throw RunEnded(Outcome::Stopped, "practice ended");
            }
            if (windowAction(keyTable_, k) == WindowAction::Pause) {
                // P makes text, which is not the game's.
                swallowText_ = true;
                // A held key would otherwise switch the pause on and off as it repeats.
                if (!e.key.repeat) paused_ = !paused_;
                // The player has now decided, so regaining the focus must not undo it.
                pausedByFocus_ = false;
                break;
            }
            // Shift and its like alone answer no card and end no demo, since they may be the start
            // of another key.
            if (paused_ || modifierOnly(k.sym)) break;
            // Has to be asked before the general case below, which takes any other key as the
            // answer to the card.
            if (cardWaiting_ && k.sym == kPracticeKey) {
                practiceChosen_ = true;
                throw RunEnded(Outcome::Stopped, "practice chosen");
            }
            if (cardWaiting_) {
                // Pressed before the first reading: the card's key, not the game's.
                cardWaiting_ = false;
                overlay_ = Overlay::None;
                swallowText_ = true;
                break;
            }
            if (run_.demo || run_.replay) {
                // The key ends the demo (a game follows) or the replay, and is typed into nothing.
                demoEnded_ = true;
                swallowText_ = true;
                throw RunEnded(Outcome::Stopped, run_.demo ? "the demo ended" : "the replay ended");
            }
            if (run_.practice && k.scancode == SDL_SCANCODE_BACKSPACE) {
                // Only noted here, once for each press however long the key is held; the going
                // back is not done inside the event.
                if (!e.key.repeat) rewindAsked_ = true;
                break;
            }
            if (const auto c = boundGameKey(gameKeyTable_, k)) {
                // Its own text is not the game's.
                swallowText_ = true;
                // Dropped while the keyboard is held off, just as typed text is below.
                if (!machine.keyboard().heldOff()) relay_->typed(*c);
                break;
            }
            if (const auto c = steeringKey(k.scancode, settings_.arrowKeys)) {
                // The keypad's text, with Num Lock on, follows and is not typed twice.
                swallowText_ = true;
                if (!machine.keyboard().heldOff()) relay_->typed(*c);
            }
            break;
        }
        case SDL_TEXTINPUT:
            // Keys typed while the keyboard is held off never reach the type-ahead buffer.
            if (swallow || paused_ || run_.demo || run_.replay || machine.keyboard().heldOff())
                break;
            // The text is UTF-8 and goes byte by byte. typed drops bytes outside " " to "~", so an
            // accented letter types nothing. Characters in moved are left out here, since their
            // plain text is not to reach the game.
            for (const char* c = e.text.text; *c; ++c)
                if (gameKeyTable_.moved.find(*c) == std::string::npos) relay_->typed(*c);
            break;
        default:
            // The controller sees the event even during a pause, so a device plugged in or out
            // then is not missed; only its buttons are ignored.
            if (const auto button = controller_.handle(e); button && !paused_) {
                if (cardWaiting_) {
                    cardWaiting_ = false;
                    overlay_ = Overlay::None;
                    break;
                }
                if (run_.demo || run_.replay) {
                    demoEnded_ = true;
                    throw RunEnded(Outcome::Stopped,
                                   run_.demo ? "the demo ended" : "the replay ended");
                }
                relay_->buttonPressed(*button);
            }
            break;
    }
}

void SdlHost::showIfChanged(const Machine& machine) {
    if (!video_.visible()) {
        // With the window hidden no drawing is done, but the notice and message times are not
        // looked at either; they go at the first look after it returns.
        shown_.forget();  // shown afresh when the window comes back
        return;
    }
    const bool any = shown_.take(machine, &changedRows_);
    if (any) {
        // picture_ holds the machine's picture alone and is brought up to date row by row.
        // Overlays go onto a copy, so taking one away needs no new rendering.
        renderPictureRows(shown_.page(), shown_.background(), shown_.sync(), shown_.rows(),
                          changedRows_, picture_);
    }
    const auto now = std::chrono::steady_clock::now();
    if (!notice_.empty() && now >= noticeUntil_) notice_.clear();
    if (!message_.empty() && !messageStays_ && now >= messageUntil_) message_.clear();
    const bool bare = overlay_ == Overlay::None && notice_.empty() && message_.empty();
    // Sending just the changed rows is right only if the window already shows the bare picture.
    // The first frame after an overlay, notice or message goes takes the branch below, which sends
    // the whole picture and so wipes it.
    if (bare && shownOverlay_ == Overlay::None && shownNotice_.empty() && shownMessage_.empty()) {
        if (any) video_.show(picture_, &changedRows_);
    } else if (any || overlay_ != shownOverlay_ || notice_ != shownNotice_ ||
               message_ != shownMessage_) {
        composed_ = picture_;
        switch (overlay_) {
            case Overlay::StartCard:
                drawStartCard(composed_, windowStartCard(settings_));
                break;
            case Overlay::Help: {
                StartCard card{gameKeys(settings_.arrowKeys, settings_.gameKeys),
                               windowKeys(settings_.keys)};
                card.note = capitalsNote(settings_.gameKeys);
                card.prompt = "press any key to go on";
                drawStartCard(composed_, card);
                break;
            }
            case Overlay::Paused:
                drawPaused(composed_, pauseHint(settings_.keys));
                break;
            case Overlay::Demo:
                drawDemo(composed_);
                break;
            case Overlay::Replay:
                drawReplay(composed_);
                break;
            case Overlay::Practice:
                drawPractice(composed_);
                break;
            case Overlay::None:
                break;
        }
        // The message goes on before the notice, so where they meet the notice is on top.
        if (!message_.empty()) drawMessage(composed_, message_);
        if (!notice_.empty()) drawNotice(composed_, notice_);
        shownOverlay_ = overlay_;
        shownNotice_ = notice_;
        shownMessage_ = message_;
        video_.show(composed_);
    }
    // An uncovered or resized window needs painting even when nothing in the picture changed.
    if (redrawWanted_) video_.redraw();
    redrawWanted_ = false;
}

void SdlHost::pauseLoop(Machine& machine) {
    stopSound(true);
    // Put back at the end, so a demo or a practice gets its own overlay again.
    const Overlay before = overlay_;
    overlay_ = Overlay::Paused;
    video_.setTitle("Seaward (paused)");
    showIfChanged(machine);
    while (paused_) {
        SDL_Event e;
        // handle is what clears paused_, on the pause key or the focus. The timeout of 100 ms lets
        // a notice run out while no events come.
        if (SDL_WaitEventTimeout(&e, 100)) handle(machine, e);
        showIfChanged(machine);
    }
    overlay_ = before;
    video_.setTitle(runTitle());
    showIfChanged(machine);
    // Without this the time spent paused would count as lag. The sound is tied in the same call,
    // before it is let go.
    retie(machine.nowMicros());
    stopSound(false);
}

// Waits for a key or a controller button and takes events itself, not through handle, so nothing
// pressed here gets to relay_. It leaves by exception when the window is closed or practice is
// chosen; the callers' steps after it are then skipped.
void SdlHost::waitForAnyKey(Machine& machine) {
    for (bool waiting = true; waiting;) {
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, 100)) {
            showIfChanged(machine);
            continue;
        }
        switch (e.type) {
            case SDL_QUIT:
                closed_ = true;
                throw RunEnded(Outcome::Stopped, "window closed");
            case SDL_WINDOWEVENT:
                redrawWanted_ = true;
                break;
            case SDL_TEXTINPUT:
                swallowText_ = false;  // what the key that ended the demo made
                break;
            case SDL_KEYDOWN: {
                if (!messageStays_ && !e.key.repeat) message_.clear();
                const auto action = windowAction(keyTable_, e.key.keysym);
                // The help key closes the help card, as any key does.
                if (action && action != WindowAction::Pause &&
                    !(action == WindowAction::Help && overlay_ == Overlay::Help)) {
                    perform(machine, *action, e.key.repeat != 0);
                    break;
                }
                // A repeat comes from a key held since before the card showed, and so is no answer
                // to it.
                if (modifierOnly(e.key.keysym.sym) || e.key.repeat) break;
                if (overlay_ == Overlay::StartCard && e.key.keysym.sym == kPracticeKey) {
                    practiceChosen_ = true;
                    throw RunEnded(Outcome::Stopped, "practice chosen");
                }
                // The loop ends before this key's text arrives, so the flag is left set for the
                // next event that handle takes.
                swallowText_ = true;
                waiting = false;
                break;
            }
            default:
                // Only a press gives a value; a device plugged in does not end the wait.
                if (controller_.handle(e)) waiting = false;
                break;
        }
        showIfChanged(machine);
    }
}

void SdlHost::startCardLoop(Machine& machine) {
    // The game waits at its first reading with the clock stopped; the key that ends the
    // wait is not the game's.
    stopSound(true);
    overlay_ = Overlay::StartCard;
    showIfChanged(machine);
    waitForAnyKey(machine);
    cardWaiting_ = false;
    overlay_ = Overlay::None;
    showIfChanged(machine);
    retie(machine.nowMicros());
    stopSound(false);
}

void SdlHost::helpLoop(Machine& machine) {
    // Starting again would nest one waiting loop in another.
    if (overlay_ == Overlay::Help || overlay_ == Overlay::StartCard) return;  // on it already
    stopSound(true);
    const Overlay before = overlay_;
    overlay_ = Overlay::Help;
    showIfChanged(machine);
    waitForAnyKey(machine);
    overlay_ = before;
    showIfChanged(machine);
    retie(machine.nowMicros());
    // Help can be opened from inside a pause. The sound then stays stopped until pauseLoop ends.
    if (!paused_) stopSound(false);
}

void SdlHost::screenshot(const Machine& machine) {
    try {
        const auto file =
            takeScreenshot(renderPicture(machine.screen().page(), machine.background(),
                                         machine.crtRegister(kCrtSyncRegister),
                                         machine.crtRegister(kCrtRowsRegister)),
                           screenshotDir_, "seaward");
        notice("saved " + file.filename().string());
    } catch (const std::exception& e) {
        // A failure is told and the game goes on. The notice has little room, so the reason goes
        // to the terminal.
        std::cerr << "seaward: " << e.what() << "\n";
        notice("no screenshot: see the terminal");
    }
}

void SdlHost::beforeKeyRead(Machine& machine, std::uint64_t readNumber) {
    if (readNumber == 1 && run_.startCard) {
        // Cleared so that the card is offered once in a run. cardWaiting_ is already false if a
        // key answered the card while the game was starting.
        run_.startCard = false;
        if (cardWaiting_) startCardLoop(machine);
    }
    if (run_.demo) {
        // A demo types its own keys straight into the machine. The relay is passed by, so nothing
        // of it is recorded.
        run_.demo(machine, readNumber);
        return;
    }
    relay_->deliver(machine, readNumber);
}

void SdlHost::toneStarted(std::uint64_t startMicros, int frequencyHz, int durationUnits) {
    if (!audio_) return;
    const auto length = static_cast<std::uint64_t>(std::llround(durationUnits * kMicrosPerUnit));
    // The sound gets start and end on the machine's clock, not a length. A silence, below, is
    // frequency 0 with both at the same instant.
    audio_->push({startMicros, frequencyHz, startMicros + length});
}

void SdlHost::speakerSilenced(std::uint64_t atMicros) {
    if (audio_) audio_->push({atMicros, 0, atMicros});
}

void SdlHost::holdWithMessage(Machine& machine, const char* title, std::string text) {
    message_ = std::move(text);
    // Keeps both the clock and key presses from taking the message away while the picture is held.
    messageStays_ = true;
    holdLastPicture(machine, title);
}

LockWait SdlHost::folderLockWait(Machine& machine) {
    folderCloseAsked_ = false;
    // The two functions keep this host and a reference to the machine, so both have to outlive the
    // wait that is returned.
    LockWait wait;
    wait.say = [this, &machine](const std::string& text) {
        std::cerr << "seaward: " << text << std::endl;
        stopSound(true);
        folderWait_ = text;
        // Built with the close already asked for or not, so a new text does not lose the hint
        // about closing once more.
        message_ = folderWaitMessage(folderWait_, folderCloseAsked_);
        messageStays_ = true;
        video_.setTitle(kFolderWaitTitle);
        showIfChanged(machine);
    };
    wait.pause = [this, &machine](std::chrono::milliseconds step) { waitForFolder(machine, step); };
    return wait;
}

void SdlHost::waitForFolder(Machine& machine, std::chrono::milliseconds step) {
    // A fixed end, with the time left worked out again for each event. Otherwise a stream of mouse
    // movements could stretch the step without limit.
    const auto until = std::chrono::steady_clock::now() + step;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        SDL_Event e;
        if (left.count() <= 0 || !SDL_WaitEventTimeout(&e, static_cast<int>(left.count()))) break;
        if (e.type == SDL_WINDOWEVENT) redrawWanted_ = true;
        // Keys are dropped here: the game stands still and nothing typed now is meant for it.
        if (e.type != SDL_QUIT) continue;
        // The second close gives up the game. It ends the run as an error and not as Stopped, with
        // a message that says the game was not kept.
        if (folderCloseAsked_) {
            closed_ = true;
            throw RunEnded::error(
                "the window was closed while " +
                (folderWait_.empty() ? std::string("waiting for the folder") : folderWait_) +
                "; this game was not kept");
        }
        // Closing would lose the game: the first close only asks.
        folderCloseAsked_ = true;
        if (!folderWait_.empty()) message_ = folderWaitMessage(folderWait_, true);
        std::cerr << "seaward: close the window once more to quit without keeping this game"
                  << std::endl;
    }
    showIfChanged(machine);
}

void SdlHost::holdLastPicture(Machine& machine, const char* title, bool anyKey) {
    stopSound(true);
    // A replay keeps its mark to the end; other overlays would cover the last picture.
    if (overlay_ != Overlay::Replay) overlay_ = Overlay::None;
    // The picture first: whoever waits for the title sees the last picture with it.
    redrawWanted_ = true;
    showIfChanged(machine);
    video_.setTitle(title);
    for (;;) {
        SDL_Event e;
        // Woken now and then to let a notice go.
        if (!SDL_WaitEventTimeout(&e, 100)) {
            showIfChanged(machine);
            continue;
        }
        // Closing the window simply returns here, with nothing thrown: the run is over and only
        // its picture is held.
        if (e.type == SDL_QUIT) return;
        if (e.type == SDL_KEYDOWN) {
            const auto action = windowAction(keyTable_, e.key.keysym);
            if (e.key.keysym.sym == SDLK_ESCAPE) return;
            // Window keys still work and do not end the hold. Pause and help have no meaning here,
            // so they count as ordinary keys when anyKey is set and do nothing when it is not.
            if (action && action != WindowAction::Pause && action != WindowAction::Help) {
                perform(machine, *action, e.key.repeat != 0);
            } else if (anyKey && !modifierOnly(e.key.keysym.sym) && !e.key.repeat) {
                return;
            }
        }
        if (e.type == SDL_WINDOWEVENT) redrawWanted_ = true;
        showIfChanged(machine);
    }
}

}  // namespace seaward
