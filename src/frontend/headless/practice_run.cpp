#include "frontend/headless/practice_run.h"

#include <string>

#include "frontend/common/end_files.h"
#include "frontend/common/practice.h"
#include "services/file_replace.h"

namespace seaward {

RunReport runPracticeHeadless(const Options& options) {
    const KeyScript script = options.keys ? loadKeyScript(*options.keys) : KeyScript{};
    MachineSettings settings = machineSettings(options);
    settings.maxKeyReads = options.maxReads ? *options.maxReads : readingsAllowed(script);
    const PracticeStart start{options.practiceSection, options.practiceCavern};
    Practice practice(settings, start);
    ScriptCursor cursor(script);
    const RunReport run = practice.run([&](Game&, std::uint64_t lived) {
        PracticeInput input;
        while (const auto e = cursor.next(lived)) {
            if (e->kind == ScriptEvent::Kind::Key && e->key == kBackspace) {
                input.rewind = true;
            } else if (e->kind == ScriptEvent::Kind::Key && e->key == "Q") {
                input.end = true;
            } else {
                input.events.push_back(*e);
            }
        }
        return input;
    });
    writeEndFiles(options, run);
    if (options.record) {
        std::string keys = "# keys of a practice";
        keys += start.cavern
                    ? std::string(" from the cavern")
                    : " from section " + std::to_string(start.section ? start.section : 13);
        keys += "; play it again with --practice";
        keys += start.cavern    ? std::string(" --cavern")
                : start.section ? " --section " + std::to_string(start.section)
                                : "";
        keys += " --headless --keys\n";
        const KeyScript kept = practice.kept();
        for (std::size_t i = 0; i < kept.size(); ++i) keys += formatScriptEvent(kept[i]) + "\n";
        writeFileAtomically(*options.record, keys);
    }
    return run;
}

}  // namespace seaward
