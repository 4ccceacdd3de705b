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

// Replaces the files as one: each is prepared in
// full under a temporary name of its own beside its target, and only then are they renamed
// into place, in the order given, the folder synced after each. A link is written through
// (its target is replaced, the link stays) when the folder's rule allows following it. A
// replaced file keeps its mode (never wider), ACL and extended attributes; what root
// creates in another user's folder is that user's. When any preparation fails, no target
// changes. Errors name the file.
void replaceFiles(const std::vector<FileContent>& files);
// The same holding the folder's lock, after removing what a killed run left there: two
// games ending at once in one folder hand over one after the other.
void replaceFilesInFolder(const std::filesystem::path& folder,
                          const std::vector<FileContent>& files);

// One file, as replaceFiles.
void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Why the file could not be replaced (it is a folder, its mode or its folder's allows no
// writing, its folder is missing, a link that is not followed), or nothing when it can be.
std::optional<std::string> whyNotWritable(const std::filesystem::path& file);

// Every temporary of a replaced file starts so: ".NAME.seaward-tmp".
std::string temporaryPrefixFor(const std::string& name);

// A seam for fault tests: called before each step of replaceFiles with the target it works
// on. A non-zero result makes that step fail with that errno.
enum class ReplaceStep { Create, Write, Flush, Close, Rename, FlushFolder };
using ReplaceStepHook = std::function<int(ReplaceStep step, const std::filesystem::path& target)>;
void setReplaceStepHook(ReplaceStepHook hook);

}  // namespace seaward
