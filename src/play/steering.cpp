#include "play/play.h"

namespace seaward {

std::optional<Next> steerShip(Game& g) {
    g.s.key = g.m.readKey();
    return std::nullopt;
}

}  // namespace seaward
