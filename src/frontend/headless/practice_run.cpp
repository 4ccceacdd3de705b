/*
 * Runs a practice from a key script with no window. Before each step the practice asks the lambda
 * for input, and the cursor gives it the events due by the count of readings lived. That count is
 * the script's clock, so the cursor lives outside the lambda and keeps its place between calls.
 */
#include "frontend/headless/practice_run.h"

#include "frontend/common/end_files.h"
#include "frontend/session/practice.h"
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
            // Backspace and Q become flags of the input and stay out of its events, so neither is
            // typed into the game.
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
    if (options.record)
        writeFileAtomically(*options.record, practiceKeysText(start, practice.kept()));
    return run;
}

}  // namespace seaward
