// Writes the stored sea scripts anew by letting the helm play them, after a change to the
// assets or the rules that was meant:
//   seaward-sea-scripts OUT_DIR PACKED_DATA_DIR
// then look at the changes in OUT_DIR (tests/sea_scripts) before committing them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/voyage.h"

using namespace seaward;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: seaward-sea-scripts OUT_DIR PACKED_DATA_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1], packed = argv[2];
    try {
        for (const sea::SeaScript& job : sea::kSeaScripts) {
            const sea::Harbour harbour(job.packed ? packed : std::filesystem::path{});
            const sea::Voyage v = sea::sail(harbour, {}, job.aim);
            const std::filesystem::path file = out / job.file;
            std::ofstream written(file, std::ios::binary | std::ios::trunc);
            written << sea::scriptFileText(job, v);
            if (!written.flush()) throw std::runtime_error("cannot write " + file.string());
            std::printf("%s: %s after %llu readings, score %g, %d losses\n", file.c_str(),
                        v.result.message.c_str(), static_cast<unsigned long long>(v.came.reads),
                        v.came.score, v.came.losses);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "seaward-sea-scripts: %s\n", e.what());
        return 1;
    }
    return 0;
}
