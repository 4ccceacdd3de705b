// seaward-assets: packs the readable asset sources, checks the packed assets against
// what the game needs of them, and draws the atlas of every screen.

#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "atlas.h"
#include "check.h"
#include "icon.h"
#include "pack.h"
#include "services/run_end.h"

namespace {

constexpr const char* kUsage =
    "usage: seaward-assets pack --src DIR --out DIR\n"
    "       seaward-assets check --data-dir DIR\n"
    "       seaward-assets atlas --data-dir DIR --out DIR\n"
    "       seaward-assets sheet --data-dir DIR --out FILE.png\n"
    "       seaward-assets icon --src DIR --out DIR\n"
    "With SEAWARD_ASSETS_REACH=DIR, check also draws each section unfilled and where the\n"
    "ship can go into DIR.\n";

// Options of the form --name VALUE; an unknown or valueless option is an error.
bool parseOptions(int argc, char** argv, const std::vector<std::string>& names,
                  std::map<std::string, std::string>& values) {
    // The program name and the command take the first two places, so options start at 2.
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        bool known = false;
        for (const auto& name : names) known = known || arg == "--" + name;
        // The value is taken as it stands, even if it begins with dashes; only a name with nothing
        // after it fails here. The form --name=VALUE is not known, since the whole argument has to
        // match.
        if (!known || i + 1 >= argc) {
            std::cerr << "seaward-assets: unexpected argument " << arg << "\n" << kUsage;
            return false;
        }
        // Stepping i here skips the value, so the loop sees only names. An option given twice
        // keeps its last value.
        values[arg.substr(2)] = argv[++i];
    }
    // Every name the command accepts is also required, so after a true result each lookup in
    // values finds an entry.
    for (const auto& name : names)
        if (!values.count(name)) {
            std::cerr << "seaward-assets: --" << name << " is required\n" << kUsage;
            return false;
        }
    return true;
}

// Findings go to standard output and usage errors to standard error. The exit status is 0 with no
// findings, 1 with some, and 2 for a wrong command line.
int report(const std::vector<std::string>& findings) {
    for (const auto& f : findings) std::cout << f << "\n";
    return findings.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace seaward::assets;
    if (argc < 2) {
        std::cerr << kUsage;
        return 2;
    }
    // Each command below parses its own options and returns, so control passes the try block only
    // when the name matched none of them.
    const std::string command = argv[1];
    std::map<std::string, std::string> opt;
    try {
        if (command == "pack") {
            if (!parseOptions(argc, argv, {"src", "out"}, opt)) return 2;
            return report(packAssets(opt["src"], opt["out"]));
        }
        if (command == "check") {
            if (!parseOptions(argc, argv, {"data-dir"}, opt)) return 2;
            return report(checkAssets(opt["data-dir"]));
        }
        if (command == "atlas") {
            if (!parseOptions(argc, argv, {"data-dir", "out"}, opt)) return 2;
            return report(drawAtlas(opt["data-dir"], opt["out"]));
        }
        if (command == "sheet") {
            if (!parseOptions(argc, argv, {"data-dir", "out"}, opt)) return 2;
            return report(writeContactSheet(opt["data-dir"], opt["out"]));
        }
        if (command == "icon") {
            if (!parseOptions(argc, argv, {"src", "out"}, opt)) return 2;
            return report(drawIcons(opt["src"], opt["out"]));
        }
    } catch (const seaward::RunEnded& e) {
        // A run that ends inside any command counts as a finding of that command, so it is printed
        // like one and gives status 1.
        std::cout << command << ": " << e.what() << "\n";
        return 1;
    }
    std::cerr << "seaward-assets: unknown command " << command << "\n" << kUsage;
    return 2;
}
