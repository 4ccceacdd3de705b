#include "services/files.h"

#include "services/number_format.h"
#include "services/run_end.h"

namespace seaward {

void loadScreenImage(const std::filesystem::path& file, Screen& screen) { (void)file, (void)screen; }
std::string readRecord(const std::filesystem::path& file, int n) { (void)file, (void)n; return std::string(255, ' '); }
std::string readItem(const std::filesystem::path& file) { (void)file; return {}; }
std::string readItemFromBytes(std::string_view bytes) { return std::string(bytes); }
void TextFile::printText(std::string_view text, Separator) { bytes_ += text; }
void TextFile::printNumber(float value, Separator separator) { printText(formatNumber(value), separator); }
void TextFile::newLine() { bytes_ += "\r\n"; lineStart_ = bytes_.size(); }
std::string TextFile::closedBytes() const { return bytes_ + '\x1a'; }
void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes) { (void)file, (void)bytes; }
std::filesystem::path resolveProgram(const std::filesystem::path& dir, std::string_view name,
                                     const std::optional<std::filesystem::path>& override) {
    if (override) return *override;
    return dir / std::string(name);
}

}  // namespace seaward
