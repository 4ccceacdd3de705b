#pragma once

namespace seaward {

// The game port's axis readings: from one end to the other, the middle at rest.
inline constexpr int kStickLow = 0;
inline constexpr int kStickRest = 100;
inline constexpr int kStickHigh = 200;

// The game port: two axes sampled together, two buttons latched until asked.
class Joystick {
  public:
    // Without a stick the readings are constant at the centre.
    void setAxes(int x, int y) { x_ = x, y_ = y; }
    void press(int button) { (button == 0 ? latchedA_ : latchedB_) = true; }

    // The X reading samples both axes; the Y reading gives the Y of that sample.
    int sampleX() {
        sampledY_ = y_;
        return x_;
    }
    int sampledY() const { return sampledY_; }
    // -1 if pressed since the previous question, else 0. Button 0 is A, 4 is B.
    int askButton(int which);
    int x() const { return x_; }
    int y() const { return y_; }

  private:
    int x_ = kStickRest;
    int y_ = kStickRest;
    int sampledY_ = kStickRest;
    bool latchedA_ = false;
    bool latchedB_ = false;
};

}  // namespace seaward
