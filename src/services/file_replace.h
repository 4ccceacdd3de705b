#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace seaward {

// A file to be written, with every byte it is to hold.
struct FileContent {
    std::filesystem::path file;
    std::string bytes;
};

// Replaces the files as one: each is prepared in full under one fixed temporary name
// beside its target, and only then are they renamed into place, in the order given. A
// symbolic link is written through (its target is replaced, the link stays); a replaced
// file keeps its mode. When any preparation fails, no target changes. Errors name the file.
void replaceFiles(const std::vector<FileContent>& files);

// One file, as replaceFiles.
void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Why the file could not be replaced (it is a folder, its mode or its folder's allows no
// writing, its folder is missing), or nothing when it can be.
std::optional<std::string> whyNotWritable(const std::filesystem::path& file);

// The name the file is prepared under: ".NAME.seaward-tmp" beside it.
std::filesystem::path temporaryFor(const std::filesystem::path& file);

// A seam for fault tests: called before each step of replaceFiles with the target it works
// on. A non-zero result makes that step fail with that errno.
enum class ReplaceStep { Create, Write, Flush, Close, Rename, FlushFolder };
using ReplaceStepHook = std::function<int(ReplaceStep step, const std::filesystem::path& target)>;
void setReplaceStepHook(ReplaceStepHook hook);

}  // namespace seaward
