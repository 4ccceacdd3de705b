// A key script is parsed completely or refused with its line number.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "frontend/common/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto events =
            seaward::parseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size));
        // What parses must print back to the same events.
        std::string again;
        for (const auto& e : events) again += seaward::formatScriptEvent(e) + "\n";
        const auto reparsed = seaward::parseKeyScript(again);
        if (reparsed.size() != events.size()) __builtin_trap();
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (seaward::formatScriptEvent(reparsed[i]) != seaward::formatScriptEvent(events[i]))
                __builtin_trap();
        }
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
