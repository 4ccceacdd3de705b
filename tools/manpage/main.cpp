// Writes a manual page from its template, with the tables --help and the key cards are made
// from put in where a line of the template says @OPTIONS@, @GAME_KEYS@ or @WINDOW_KEYS@: the
// page cannot leave out an option or a key that the program has.
// Usage: seaward-manpage TEMPLATE OUT
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/common/command_line.h"
#include "frontend/common/overlay.h"
#include "frontend/common/settings.h"
#include "frontend/sdl/sdl_host.h"

using namespace seaward;

namespace {

// Text as troff shows it as it stands: hyphens as minus signs, backslashes as such, and no
// line taken for a request.
std::string roff(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '-') {
            out += "\\-";
        } else if (c == '\\') {
            out += "\\e";
        } else {
            out += c;
        }
    }
    if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
    return out;
}

std::string optionEntries() {
    std::ostringstream page;
    std::vector<CommandLineOption> options{{"--help", "", "List the options and exit"},
                                           {"--version", "", "Print the version and exit"}};
    for (const CommandLineOption& o : commandLineOptions()) options.push_back(o);
    for (const CommandLineOption& o : options) {
        page << ".TP\n";
        std::string_view names = o.names;
        bool first = true;
        while (!names.empty()) {
            const std::size_t comma = names.find(',');
            std::string_view name = names.substr(0, comma);
            names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
            if (!name.empty() && name.front() == '!') name.remove_prefix(1);
            page << (first ? "" : ", ") << "\\fB" << roff(name) << "\\fR";
            if (!o.value.empty()) page << " \\fI" << roff(o.value) << "\\fR";
            first = false;
        }
        page << "\n" << roff(o.help) << ".\n";
    }
    return page.str();
}

std::string keyEntries(const std::vector<CardKey>& keys) {
    std::ostringstream page;
    for (const CardKey& k : keys)
        page << ".TP\n.B " << roff(k.key) << "\n" << roff(k.action) << "\n";
    return page.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: seaward-manpage TEMPLATE OUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "seaward-manpage: cannot read " << argv[1] << "\n";
        return 1;
    }
    const Settings defaults;
    std::ostringstream page;
    for (std::string line; std::getline(in, line);) {
        if (line == "@OPTIONS@") {
            page << optionEntries();
        } else if (line == "@GAME_KEYS@") {
            page << keyEntries(gameKeys(true, defaults.gameKeys));
        } else if (line == "@WINDOW_KEYS@") {
            page << keyEntries(windowKeys(defaults.keys));
        } else {
            page << line << "\n";
        }
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << page.str();
    out.close();
    if (!out) {
        std::cerr << "seaward-manpage: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
