#include "frontend/common/end_files.h"

#include <fstream>
#include <stdexcept>

#include "frontend/common/png_file.h"

namespace seaward {

void writeEndFiles(const Options& options, const Machine& machine, const RunReport& run) {
    if (options.screenshot) {
        writePng(*options.screenshot,
                 renderPicture(machine.screen().page(), machine.background(),
                               machine.crtRegister(2), machine.crtRegister(6)));
    }
    if (options.state) {
        std::ofstream out(*options.state, std::ios::binary | std::ios::trunc);
        out << stateJson(run) << "\n";
        if (!out) throw std::runtime_error("cannot write " + options.state->string());
    }
}

}  // namespace seaward
