/*
 * Writes a finished run's optional outputs: a PNG when a screenshot path is set, then the JSON
 * state when a state path is set. The two picture-writing overloads render the same four display
 * values, taken from the live machine or from the run's report.
 */
#include "frontend/common/end_files.h"

#include "frontend/common/png_file.h"
#include "services/file_replace.h"

namespace seaward {

void writeEndFiles(const Options& options, const Machine& machine, const RunReport& run) {
    if (options.screenshot) {
        writePng(*options.screenshot, renderPicture(machine.screen().page(), machine.background(),
                                                    machine.crtRegister(kCrtSyncRegister),
                                                    machine.crtRegister(kCrtRowsRegister)));
    }
    writeStateFile(options, run);
}

void writeEndFiles(const Options& options, const RunReport& run) {
    if (options.screenshot)
        writePng(*options.screenshot,
                 renderPicture(run.page, run.background, run.crtSync, run.crtRows));
    writeStateFile(options, run);
}

void writeStateFile(const Options& options, const RunReport& run) {
    // Without a path nothing is written. The newline is added here, after the text stateJson
    // returns.
    if (options.state) writeFileAtomically(*options.state, stateJson(run) + "\n");
}

}  // namespace seaward
