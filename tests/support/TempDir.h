// A folder under the system's temp folder, removed with everything in it
// when the fixture goes out of scope (kept when TRANDOR_KEEP_TEMP is set).
#pragma once
#include <filesystem>
#include <string>

namespace trandor::test {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "trandor-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Whole-file helpers for tests.
std::string readFile(const std::filesystem::path& p);
void writeFile(const std::filesystem::path& p, const std::string& content);
// The authority's schema packages shipped with the project (fiscal/schemas),
// one folder per package ("PL_CTe_400", ...).
std::filesystem::path schemasDir();
std::filesystem::path sourceDir();

} // namespace trandor::test
