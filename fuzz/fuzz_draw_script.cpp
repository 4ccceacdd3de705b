// Picture scripts are at most one 255-byte record; any such text must end cleanly.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/run_end.h"
#include "services/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 255) return -1;
    seaward::Screen screen;
    try {
        screen.drawScript(std::string_view(reinterpret_cast<const char*>(data), size));
        // The state a script leaves carries to the next one.
        screen.drawScript("U5R5");
    } catch (const seaward::RunEnded&) {
    }
    return 0;
}
