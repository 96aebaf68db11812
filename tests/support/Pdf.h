// Reading PDFs back in tests through poppler's command-line tools.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace trandor::test {

// Standard output of a shell command.
std::string runCommand(const std::string& command);
int pdfPageCount(const std::filesystem::path& pdf);  // -1 when pdfinfo cannot read it
// The text as `pdftotext -layout` reads it: of the whole file, of one page (1-based).
std::string pdfText(const std::filesystem::path& pdf);
std::string pdfPageText(const std::filesystem::path& pdf, int page);
// The text of each page (the whole text cut at its form feeds).
std::vector<std::string> pdfPages(const std::filesystem::path& pdf);

} // namespace trandor::test
