// Settings files in the Windows INI format ("BD.ini", "ArqLogin.ini",
// "*_View.ini", …): sections and keys looked up without regard to case,
// order of sections, keys and comments kept, CR LF line ends on write.
// Files written by hand are read too: LF or CR LF, a UTF-8 byte-order mark,
// or Windows-1252 text (taken as such when the file is not valid UTF-8).
//
// Bound to a file, every Write…/Erase…/Delete… goes back to disk at once
// (as a Windows program's INI writes do), replacing the file in one step and
// keeping its permissions; `setAutoSave(false)` defers that to `UpdateFile`.
// A file that exists but cannot be read makes the constructor throw
// std::runtime_error (a missing file is an empty one).
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/DateTime.h"

namespace trandor {

class IniFile {
public:
    IniFile() = default;
    explicit IniFile(std::filesystem::path file, bool autoSave = true);
    static IniFile fromText(std::string_view text);

    const std::filesystem::path& FileName() const { return file_; }
    void setAutoSave(bool on) { autoSave_ = on; }

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def = {}) const;
    int ReadInteger(std::string_view section, std::string_view key, int def = 0) const;
    bool ReadBool(std::string_view section, std::string_view key, bool def = false) const;
    double ReadFloat(std::string_view section, std::string_view key, double def = 0) const;
    Date ReadDate(std::string_view section, std::string_view key, Date def = {}) const;
    Time ReadTime(std::string_view section, std::string_view key, Time def = {}) const;
    DateTime ReadDateTime(std::string_view section, std::string_view key, DateTime def = {}) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);   // "1" / "0"
    void WriteFloat(std::string_view section, std::string_view key, double value); // decimal comma
    void WriteDate(std::string_view section, std::string_view key, Date value);   // "DD/MM/YYYY"
    void WriteTime(std::string_view section, std::string_view key, Time value);   // "hh:mm:ss"
    void WriteDateTime(std::string_view section, std::string_view key, DateTime value);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    std::vector<std::string> ReadSections() const;
    std::vector<std::string> ReadSection(std::string_view section) const;   // key names, in order
    std::vector<std::pair<std::string, std::string>> ReadSectionValues(std::string_view section) const;
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);

    // Writes the whole file (CR LF). Throws std::runtime_error when it cannot.
    void UpdateFile() const;
    // The file's text as UpdateFile writes it.
    std::string toText() const;

    // Case folding used for section and key names (ASCII and Latin-1 letters).
    static std::string fold(std::string_view name);

private:
    struct Line {
        bool isEntry = false;
        std::string key;     // entry: the key as written; otherwise the raw line
        std::string value;   // entry: the value as read back (quotes removed)
        std::string folded;  // entry: fold(key)
    };
    struct Section {
        std::string name;
        std::string folded;  // fold(name)
        std::vector<Line> lines;
    };

    void parse(std::string_view text);
    const Section* findSection(std::string_view name) const;
    Section* findSection(std::string_view name);
    const Line* findEntry(const Section& s, std::string_view key) const;
    void changed();

    std::filesystem::path file_;
    bool autoSave_ = false;
    std::vector<std::string> preamble_;   // lines before the first section
    std::vector<Section> sections_;
};

} // namespace trandor
