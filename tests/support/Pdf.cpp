/*
 * Runs poppler's tools through the shell and parses what they print; every reader here goes
 * through runCommand, which drops the exit status, so a failed tool shows up only as missing
 * output.
 */
#include "tests/support/Pdf.h"

#include <array>
#include <cstdio>
#include <sstream>

namespace trandor::test {

namespace {
std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }
} // namespace

std::string runCommand(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
    return out;
}

int pdfPageCount(const std::filesystem::path& pdf)
{
    // With no output from pdfinfo the loop finds no line and the result is -1; stoi skips the
    // padding after "Pages:".
    std::istringstream in(runCommand("pdfinfo " + quoted(pdf) + " 2>/dev/null"));
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
    return -1;
}

std::string pdfText(const std::filesystem::path& pdf)
{
    return runCommand("pdftotext -layout " + quoted(pdf) + " - 2>/dev/null");
}

std::string pdfPageText(const std::filesystem::path& pdf, int page)
{
    const std::string p = std::to_string(page);
    return runCommand("pdftotext -layout -f " + p + " -l " + p + " " + quoted(pdf) + " - 2>/dev/null");
}

std::vector<std::string> pdfPages(const std::filesystem::path& pdf)
{
    const std::string text = pdfText(pdf);
    std::vector<std::string> pages;
    size_t start = 0;
    // pdftotext ends each page with a form feed, so "A\fB\f" gives "A" and "B"; anything after the
    // last one is dropped, and empty text gives no pages.
    for (size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1)
        pages.push_back(text.substr(start, ff - start));
    return pages;
}

} // namespace trandor::test
