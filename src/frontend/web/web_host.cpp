#include "frontend/web/web_host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "frontend/common/overlay.h"
#include "frontend/common/pacing.h"
#include "frontend/common/picture.h"
#include "frontend/web/page_card.h"
#include "services/run_end.h"
#include "services/speaker.h"

namespace seaward {
namespace {

// Without pacing the game still lets the page draw and answer this often.
constexpr double kFastYieldMillis = 30.0;
// Unpaced, the page is looked at about this often: each look costs several calls to the
// page, and a wake comes every few microseconds.
constexpr double kFastLookMillis = 1.0;
constexpr std::uint64_t kFastMaxStride = 4096;
constexpr int kIdleMillis = 50;

// Four bytes go out for each pixel, so a 320x200 picture fills 256,000 bytes. Alpha stays at 255,
// which makes the picture opaque.
void toRgba(const Picture& picture, std::vector<std::uint8_t>& rgba) {
    rgba.resize(picture.pixels.size() * 4);
    std::uint8_t* to = rgba.data();
    for (const Rgb& p : picture.pixels) {
        *to++ = p.r;
        *to++ = p.g;
        *to++ = p.b;
        *to++ = 255;
    }
}

// Where next differs from shown, both 320x200 RGBA; the whole picture when nothing was shown.
PageBox changedBox(const std::vector<std::uint8_t>& shown, const std::vector<std::uint8_t>& next) {
    if (shown.size() != next.size()) return {};
    constexpr std::size_t kRow = kScreenWidth * 4;
    int top = kScreenHeight, bottom = -1, left = kScreenWidth, right = -1;
    for (int y = 0; y < kScreenHeight; ++y) {
        const std::uint8_t* a = shown.data() + y * kRow;
        const std::uint8_t* b = next.data() + y * kRow;
        if (std::memcmp(a, b, kRow) == 0) continue;
        top = std::min(top, y);
        bottom = y;
        int from = 0;
        while (std::memcmp(a + from * 4, b + from * 4, 4) == 0) ++from;
        int to = kScreenWidth - 1;
        while (std::memcmp(a + to * 4, b + to * 4, 4) == 0) --to;
        left = std::min(left, from);
        right = std::max(right, to);
    }
    if (bottom < 0) return {0, 0, 0, 0};
    return {left, top, right - left + 1, bottom - top + 1};
}

// The page's clock, in the steady clock's terms the pace keeps.
Pacer::Clock::time_point pageNow() {
    return Pacer::Clock::time_point(std::chrono::duration_cast<Pacer::Clock::duration>(
        std::chrono::duration<double, std::milli>(pageNowMillis())));
}

double millisOf(Pacer::Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

WebHost::WebHost(const PageRequest& request, KeyScript script, Label label)
    : request_(request),
      label_(label),
      input_(nullptr, &recording_, std::move(script)),
      pace_(request.speed) {
    recording_ << recordingHeader("a game in the page");
}

double WebHost::realMillisOf(std::uint64_t virtualMicros) const {
    return millisOf(pace_.clock().realOf(virtualMicros).time_since_epoch());
}

void WebHost::wake(Machine& machine) {
    const std::uint64_t now = machine.nowMicros();
    if (request_.fast) {
        // Unpaced, a wake costs the calls to the page it makes: it looks at the page's input
        // and hooks only now and then, once in so many wakes that about a millisecond passes
        // between looks whatever the browser's speed.
        pace_.startWake(now, {});
        if (++fastWakes_ < fastStride_) return;
        const double looked = pageNowMillis();
        if (looked - lastLookMillis_ < kFastLookMillis) {
            fastStride_ = std::min(fastStride_ * 2, kFastMaxStride);
        } else if (looked - lastLookMillis_ > 2 * kFastLookMillis && fastStride_ > 1) {
            fastStride_ /= 2;
        }
        fastWakes_ = 0;
        lastLookMillis_ = looked;
    } else if (pace_.startWake(now, pageNow())) {
        // The run starts: real time starts with it.
        lastYieldMillis_ = pageNowMillis();
    }
    if (demo && pageDemoEnded()) throw RunEnded(Outcome::Stopped, "the demo ended");
    takeInput(machine);
    if (pagePaused()) holdWhilePaused(machine);
    if (watched_) {
        const GameState& s = *watched_;
        pageLive({s.section, s.shipX, s.shipY, s.facingLeft, s.shipSpeed, s.shipsLeft,
                  machine.keyReads(), machine.keyboard().heldOff()});
    }
    if (request_.fast) {
        if (lastLookMillis_ - lastYieldMillis_ < kFastYieldMillis) return;
        present(machine, false);
        pageSleep(0);
        lastYieldMillis_ = lastLookMillis_ = pageNowMillis();
        return;
    }
    present(machine, false);
    const Pacer::Wait wait = pace_.endWake(now, pageNow());
    if (wait.wait > Pacer::Clock::duration::zero())
        pageSleep(static_cast<int>(millisOf(wait.wait)));
}

void WebHost::takeInput(Machine& machine) {
    std::vector<PageEvent> events = std::exchange(waiting_, {});
    for (PageEvent e = pageNextEvent(); e.kind != 0; e = pageNextEvent()) events.push_back(e);
    for (const PageEvent& e : events) {
        // A demo or a replay plays on its own.
        if (demo || label_ == Label::Replay) continue;
        switch (e.kind) {
            case 1:
                // Keys typed while the keyboard is held off never reach the type-ahead buffer;
                // one that waits (the pad's held Q) is typed once the keyboard takes keys.
                if (machine.keyboard().heldOff()) {
                    if (e.b == 1) waiting_.push_back(e);
                    break;
                }
                input_.typed(static_cast<char>(e.a));
                break;
            case 2:
                input_.stickMoved(e.a, e.b);
                break;
            case 3:
                input_.buttonPressed(e.a);
                break;
            default:
                break;
        }
    }
}

void WebHost::holdWhilePaused(Machine& machine) {
    pageSoundPaused(true);
    present(machine, true);
    while (pagePaused()) pageSleep(kIdleMillis);
    present(machine, false);
    pace_.tie(machine.nowMicros(), pageNow());
    pageSoundPaused(false);
}

void WebHost::present(const Machine& machine, bool paused) {
    if (!shown_.take(machine) && paused == shownPaused_) return;
    shownPaused_ = paused;
    Picture picture =
        renderPicture(shown_.page(), shown_.background(), shown_.sync(), shown_.rows());
    if (label_ == Label::Demo) drawDemo(picture);
    if (label_ == Label::Replay) drawReplay(picture);
    if (label_ == Label::Practice) drawPractice(picture);
    if (paused) drawPaused(picture);
    toRgba(picture, next_);
    const PageBox changed = changedBox(rgba_, next_);
    std::swap(rgba_, next_);
    if (changed.width > 0) pagePresent(rgba_.data(), paused, changed);
}

void WebHost::showLast(const Machine& machine) {
    // Without this, present could return early because the screen has not changed since the last
    // wake.
    shown_.forget();
    present(machine, false);
}

void WebHost::beforeKeyRead(Machine& machine, std::uint64_t readNumber) {
    if (demo) {
        demo(machine, readNumber);
        return;
    }
    // The player's own come just before the reading: typed at a wake between a reading and
    // the flush that follows it, a key would be lost.
    input_.deliver(machine, readNumber);
}

void WebHost::toneStarted(std::uint64_t startMicros, int frequencyHz, int durationUnits) {
    if (request_.fast) return;
    const double lengthMillis = durationUnits * kMicrosPerUnit / 1000.0 / request_.speed;
    pageTone(realMillisOf(startMicros), frequencyHz, lengthMillis);
}

void WebHost::speakerSilenced(std::uint64_t atMicros) {
    if (!request_.fast) pageSilence(realMillisOf(atMicros));
}

bool showStartCard() {
    std::vector<std::uint8_t> rgba;
    std::optional<StartCard> shown;
    while (!pageStarted()) {
        if (pageDemoWanted()) return false;
        // The card lists the controls of whatever the player last touched, as bound now.
        StartCard now = pageCard(pageInput());
        if (now != shown) {
            shown = std::move(now);
            Picture card = renderPicture(Page{}, 0, kCrtNormalSync, kCrtNormalRows);
            drawStartCard(card, *shown);
            toRgba(card, rgba);
            pagePresent(rgba.data(), true);
        }
        pageSleep(kIdleMillis);
    }
    return true;
}

}  // namespace seaward
