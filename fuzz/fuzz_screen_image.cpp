// Any file named as the screen image must load or be refused with a message.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "services/files.h"
#include "services/run_end.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("seaward-fuzz-image-" + std::to_string(getpid())))
                                        .string();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    seaward::Screen screen;
    try {
        seaward::loadScreenImage(path, screen);
    } catch (const seaward::RunEnded&) {
    }
    return 0;
}
