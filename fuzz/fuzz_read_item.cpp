// Whatever the main program left in DATA.TXT, reading its first item ends cleanly.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/files.h"
#include "services/run_end.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto item =
            seaward::readItemFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
        if (item.size() > 255) __builtin_trap();
    } catch (const seaward::RunEnded&) {
    }
    return 0;
}
