/*
 * Runs the finishing step it is given, holding back its standard exceptions only once the game has
 * handed over.
 */
#include "frontend/common/diagnostics.h"

#include <exception>
#include <iostream>

namespace seaward {

void finishDiagnostics(Outcome outcome, const std::function<void()>& finish) {
    if (outcome != Outcome::HandedOver) return finish();
    try {
        finish();
    } catch (const std::exception& e) {
        std::cerr << "seaward: " << e.what() << "\n";
    }
}

}  // namespace seaward
