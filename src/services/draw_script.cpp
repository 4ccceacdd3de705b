/*
 * Runs a drawing script against the screen: DrawParser walks the text once, handing out a command
 * letter and then its numbers, and drawScript turns them into pen moves. A step goes through
 * relative, which scales and turns it, and then through moveTo, which clamps, draws and shifts the
 * pen; an absolute M goes straight to moveTo. Scale, angle, colour and lastPoint are Screen
 * members that outlive the call, while the B and N flags last only until the next move. A
 * malformed script ends in an exception, and settings changed before that point stay changed.
 */
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

#include "services/run_end.h"
#include "services/screen.h"

namespace seaward {

namespace {

// The pen may wander far off the screen; it is held well inside int range.
constexpr std::int64_t kPenLimit = 1'000'000'000;
constexpr int kLargestNumber = 32767;

[[noreturn]] void illegal() {
    throw RunEnded::error(kIllegalFunctionCall);
}

// A horizontal step turned upright shrinks by the pixel aspect 5/6. The factor is a 16-bit
// fraction rounded up, taken with the floor, so exact negative multiples of 6 gain a pixel.
std::int64_t shrinkToVertical(std::int64_t v) {
    // 6 gives 327684 >> 16 = 5, while -6 gives -327684 >> 16 = -6, because the shift rounds down.
    return (v * 54614) >> 16;
}
// A vertical step laid flat grows by 6/5, truncated towards zero.
std::int64_t growToHorizontal(std::int64_t v) {
    return v * 6 / 5;
}

class DrawParser {
  public:
    explicit DrawParser(std::string_view text) : text_(text) {}

    // Must come before each command(): it skips blanks and semicolons and makes sure a character
    // is left, which command() reads without checking.
    bool atEnd() {
        skipBlanks();
        return pos_ >= text_.size();
    }
    char command() {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_++])));
    }

    // An optionally signed number; nullopt when no number follows at all.
    struct Number {
        std::int64_t value = 0;
        bool signedExplicitly = false;
    };
    // Blanks may stand before the sign and between sign and digits, but not among the digits: "1
    // 2" yields 1 and leaves the 2 to be taken as the next command.
    std::optional<Number> number() {
        skipBlanks();
        Number n;
        bool negative = false;
        if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
            negative = text_[pos_] == '-';
            n.signedExplicitly = true;
            ++pos_;
            skipBlanks();
        }
        if (pos_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            if (n.signedExplicitly) illegal();  // a sign with no digits
            return std::nullopt;
        }
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            n.value = n.value * 10 + (text_[pos_] - '0');
            // Checked after every digit, so the value is at most 327679 when it is refused and
            // cannot overflow.
            if (n.value > kLargestNumber) illegal();
            ++pos_;
        }
        if (negative) n.value = -n.value;
        return n;
    }
    Number requiredNumber() {
        const auto n = number();
        if (!n) illegal();
        return *n;
    }
    void comma() {
        skipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != ',') illegal();
        ++pos_;
    }

  private:
    void skipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == ';')) ++pos_;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

void Screen::drawScript(std::string_view script) {
    DrawParser p(script);
    std::int64_t penX = lastPoint.x;
    std::int64_t penY = lastPoint.y;
    bool noDraw = false;
    bool returnAfter = false;

    // A step relative to the pen: scaled by S (each on its own, truncated), turned by A.
    const auto relative = [&](std::int64_t dx, std::int64_t dy) {
        // Scale 4 keeps a step's length. With scale 6, U5 becomes -5 * 6 / 4 = -7, and angle 1
        // then turns it into -7 * 6 / 5 = -8, a step to the left.
        dx = dx * drawScale / 4;
        dy = dy * drawScale / 4;
        switch (drawAngle) {
            case 1:
                return std::pair{growToHorizontal(dy), -shrinkToVertical(dx)};
            case 2:
                return std::pair{-dx, -dy};
            case 3:
                return std::pair{-growToHorizontal(dy), shrinkToVertical(dx)};
            default:
                return std::pair{dx, dy};
        }
    };
    const auto moveTo = [&](std::int64_t x, std::int64_t y) {
        x = std::clamp(x, -kPenLimit, kPenLimit);
        y = std::clamp(y, -kPenLimit, kPenLimit);
        if (!noDraw) drawLine(penX, penY, x, y, drawColour);
        if (!returnAfter) {
            penX = x;
            penY = y;
        }
        // The flags are cleared here alone, so they hold across C, S and A: "BC2R5" sets the
        // colour and still moves without drawing.
        noDraw = false;
        returnAfter = false;
    };

    while (!p.atEnd()) {
        const char c = p.command();
        switch (c) {
            case 'B':
                noDraw = true;
                break;
            case 'N':
                returnAfter = true;
                break;
            case 'U':
            case 'D':
            case 'L':
            case 'R':
            case 'E':
            case 'F':
            case 'G':
            case 'H': {
                const auto n = p.number();
                // A missing number means 1, but a written 0 stays 0. A negative one reverses the
                // direction: U-3 goes down by 3.
                const std::int64_t len = n ? n->value : 1;
                std::int64_t ux = 0;
                std::int64_t uy = 0;
                if (c == 'U' || c == 'E' || c == 'H') uy = -1;
                if (c == 'D' || c == 'F' || c == 'G') uy = 1;
                if (c == 'R' || c == 'E' || c == 'F') ux = 1;
                if (c == 'L' || c == 'G' || c == 'H') ux = -1;
                const auto [dx, dy] = relative(ux * len, uy * len);
                moveTo(penX + dx, penY + dy);
                break;
            }
            case 'M': {
                const auto x = p.requiredNumber();
                p.comma();
                const auto y = p.requiredNumber();
                // The sign of x alone decides: "M+10,5" is a step from the pen, "M10,-5" goes to
                // the point (10, -5).
                if (x.signedExplicitly) {
                    const auto [dx, dy] = relative(x.value, y.value);
                    moveTo(penX + dx, penY + dy);
                } else {
                    moveTo(x.value, y.value);
                }
                break;
            }
            case 'C': {
                const auto n = p.requiredNumber();
                if (n.value < 0 || n.value > 255) illegal();
                // Only the low two bits count, so C5 selects colour 1.
                drawColour = static_cast<int>(n.value & 3);
                break;
            }
            case 'S': {
                const auto n = p.requiredNumber();
                if (n.value < 1 || n.value > 255) illegal();
                drawScale = static_cast<int>(n.value);
                break;
            }
            case 'A': {
                const auto n = p.requiredNumber();
                if (n.value < 0 || n.value > 3) illegal();
                drawAngle = static_cast<int>(n.value);
                break;
            }
            default:
                illegal();
        }
    }
    // The clamp in moveTo makes these casts fit. An illegal command throws before this line is
    // reached.
    lastPoint = {static_cast<int>(penX), static_cast<int>(penY)};
}

}  // namespace seaward
