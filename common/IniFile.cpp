// INI settings files: parsing, lookups and whole-file writes.
#include "common/IniFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/Cp1252.h"

namespace trandor {

namespace fs = std::filesystem;

namespace {

// Only spaces and tabs count as blanks here; parse removes line endings itself.
std::string_view trimBlanks(std::string_view s)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// A value as Windows reads it: blanks around removed, then one pair of
// matching surrounding quotes.
std::string unquote(std::string_view v)
{
    v = trimBlanks(v);
    // The size check keeps a lone quote from counting as both ends of a pair. Mismatched quotes
    // stay in the value.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// The text written for a value so that reading it back gives the same value.
std::string quoteForWrite(std::string_view v)
{
    // Quotes are added where unquote would otherwise change the value: blanks at either end, or a
    // matching pair already around it. A value "x" with its own quotes is written as ""x"", and
    // reading strips only the outer pair.
    bool needs = false;
    if (!v.empty()) {
        auto blank = [](char c) { return c == ' ' || c == '\t'; };
        needs = blank(v.front()) || blank(v.back());
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) needs = true;
    }
    return needs ? "\"" + std::string(v) + "\"" : std::string(v);
}

// Line breaks cannot live inside an INI line; they would start a new entry.
std::string oneLine(std::string_view v)
{
    // Each CR or LF becomes one space, so a CRLF pair leaves two.
    std::string s(v);
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

// Writes up to 15 significant digits with a decimal comma, so 1.5 becomes "1,5". parseFloat
// accepts either separator.
std::string formatFloat(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s = buf;
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

// Accepts an optional sign, then decimal digits or hexadecimal after "$" or "0x". out is written
// only on success, so callers can fall back to a default.
bool parseInt(std::string_view s, int& out)
{
    s = trimBlanks(s);
    if (s.empty()) return false;
    bool neg = false;
    if (s.front() == '-' || s.front() == '+') {
        neg = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s.front() == '$') { base = 16; s.remove_prefix(1); }
    else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) { base = 16; s.remove_prefix(2); }
    // Catches a sign or "$" with no digits after it.
    if (s.empty()) return false;
    long long v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        v = v * base + d;
        // Checked after each digit, so v is at most 2^32 before the next multiplication and cannot
        // overflow a long long however long the text is.
        if (v > 0x100000000LL) return false;
    }
    if (neg) v = -v;
    if (base == 16 && !neg && v > 0x7FFFFFFF && v <= 0xFFFFFFFFLL) v -= 0x100000000LL;   // $FFFFFFFF = -1
    // The text "2147483648" fails here instead of wrapping to a negative number.
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool parseFloat(std::string_view s, double& out)
{
    std::string t(trimBlanks(s));
    if (t.empty()) return false;
    // There is no thousands separator: "1.234,5" turns into "1.234.5", strtod stops at the second
    // dot, and the end check below refuses it.
    for (char& c : t)
        if (c == ',') c = '.';
    // strtod also accepts words such as "inf" and "nan" and hexadecimal floats; this filter keeps
    // them out.
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // reject a good value.
    errno = 0;
    double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

} // namespace

// Builds the key used for comparing section and entry names, so lookups ignore case. The text
// shown and written keeps its own spelling.
std::string IniFile::fold(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    size_t pos = 0;
    while (pos < name.size()) {
        unsigned char c = static_cast<unsigned char>(name[pos]);
        if (c < 0x80) {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            ++pos;
            continue;
        }
        // The loop relies on decodeUtf8 moving pos past the character, since nothing else advances
        // it on this branch.
        char32_t cp = decodeUtf8(name, pos);
        // Latin-1 capitals lie 0x20 below their small letters: É (0xC9) becomes é (0xE9). 0xD7 is
        // the multiplication sign, which has no case.
        if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) cp += 0x20;
        appendUtf8(out, cp);
    }
    return out;
}

IniFile::IniFile(fs::path file, bool autoSave) : file_(std::move(file)), autoSave_(autoSave)
{
    // A missing file is an empty one; a file that exists but cannot be read
    // is an error, so that a later write never replaces it with less.
    int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return;
        throw std::runtime_error("Não foi possível ler o arquivo " + file_.string() + ": " + std::strerror(errno));
    }
    std::string text;
    char buf[8192];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal can interrupt the read before any data arrives; that is a retry, not a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // close may change errno, so the cause is saved first.
            int err = errno;
            ::close(fd);
            throw std::runtime_error("Não foi possível ler o arquivo " + file_.string() + ": " + std::strerror(err));
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    parse(text);
}

// Runs the same parser as the file constructor, without opening a file.
IniFile IniFile::fromText(std::string_view text)
{
    IniFile ini;
    ini.parse(text);
    return ini;
}

void IniFile::parse(std::string_view raw)
{
    std::string text;
    while (raw.size() >= 3 && raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
    // The encoding is chosen for the whole text: a single invalid UTF-8 sequence makes all of it
    // read as Windows-1252. From here on the contents are UTF-8.
    if (isValidUtf8(raw)) text.assign(raw);
    else text = cp1252ToUtf8(raw);

    preamble_.clear();
    sections_.clear();
    // Points into sections_, which may move its elements when it grows. It is set again right
    // after each push_back, so it doesn't go stale.
    Section* current = nullptr;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line = std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        std::string_view t = trimBlanks(line);
        if (!t.empty() && t.front() == '[') {
            // A header without "]" takes the rest of the line as its name, and text after the "]"
            // is dropped.
            size_t close = t.find(']');
            std::string name(trimBlanks(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
            // A repeated header, even in another case, continues the first section of that name.
            // Its entries join that section and the first spelling stays.
            current = findSection(name);
            if (!current) {
                sections_.push_back(Section{name, fold(name), {}});
                current = &sections_.back();
            }
            continue;
        }
        Line l;
        // Blank lines and ";" comments are kept as plain lines, with their text in key, so toText
        // can write them back. Other lines inside a section are entries.
        if (current && !t.empty() && t.front() != ';') {
            // Splits at the first "=", so "a=b=c" has key "a" and value "b=c". Without one, the
            // whole line is the key and the value is empty.
            size_t eq = t.find('=');
            l.isEntry = true;
            l.key = std::string(trimBlanks(t.substr(0, eq)));
            l.value = eq == std::string_view::npos ? std::string() : unquote(t.substr(eq + 1));
            l.folded = fold(l.key);
        } else {
            l.key = std::string(line);
        }
        // Lines before the first header belong to no section. Lookups don't see them, but toText
        // puts them back at the top.
        if (current) current->lines.push_back(std::move(l));
        else preamble_.push_back(std::string(line));
    }
}

const IniFile::Section* IniFile::findSection(std::string_view name) const
{
    const std::string f = fold(trimBlanks(name));
    for (const auto& s : sections_)
        if (s.folded == f) return &s;
    return nullptr;
}

IniFile::Section* IniFile::findSection(std::string_view name)
{
    // Casting const away is valid because this overload runs on a non-const object.
    return const_cast<Section*>(static_cast<const IniFile*>(this)->findSection(name));
}

// With duplicate keys the first one wins, both here and in WriteString.
const IniFile::Line* IniFile::findEntry(const Section& s, std::string_view key) const
{
    const std::string f = fold(trimBlanks(key));
    for (const auto& l : s.lines)
        if (l.isEntry && l.folded == f) return &l;
    return nullptr;
}

// The default covers a missing section or key. A key that exists with an empty value returns the
// empty text.
std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const
{
    if (const Section* s = findSection(section))
        if (const Line* l = findEntry(*s, key)) return l->value;
    return std::string(def);
}

// An empty or malformed number gives def, just as a missing key does.
int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const
{
    int v;
    return parseInt(ReadString(section, key), v) ? v : def;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const
{
    // Tries the words true and false in any case, then an integer where nonzero means true: "-1"
    // is true, "0" is false and "yes" gives def.
    const std::string s = fold(trimBlanks(ReadString(section, key)));
    if (s == "true") return true;
    if (s == "false") return false;
    int v;
    return parseInt(s, v) ? v != 0 : def;
}

double IniFile::ReadFloat(std::string_view section, std::string_view key, double def) const
{
    double v;
    return parseFloat(ReadString(section, key), v) ? v : def;
}

// A date that doesn't exist, such as "31/02/2024", gives def rather than an error.
Date IniFile::ReadDate(std::string_view section, std::string_view key, Date def) const
{
    return Date::parseBr(ReadString(section, key)).value_or(def);
}

Time IniFile::ReadTime(std::string_view section, std::string_view key, Time def) const
{
    return Time::parse(ReadString(section, key)).value_or(def);
}

DateTime IniFile::ReadDateTime(std::string_view section, std::string_view key, DateTime def) const
{
    return DateTime::parseBr(ReadString(section, key)).value_or(def);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    // Names are cleaned before the lookup, so what is searched for is also what gets stored.
    const std::string sec = oneLine(trimBlanks(section));
    const std::string k = oneLine(trimBlanks(key));
    const std::string v = oneLine(value);
    Section* s = findSection(sec);
    if (!s) {
        // A missing section is created at the end of the file.
        sections_.push_back(Section{sec, fold(sec), {}});
        s = &sections_.back();
    }
    const std::string fk = fold(k);
    for (auto& l : s->lines) {
        if (l.isEntry && l.folded == fk) {
            // Replaces only the value; the key keeps its position and the spelling it had in the
            // file.
            l.value = v;
            changed();
            return;
        }
    }
    // New key: after the section's last non-blank line, so the blank line
    // that separates it from the next section stays in place.
    size_t at = s->lines.size();
    while (at > 0 && !s->lines[at - 1].isEntry && trimBlanks(s->lines[at - 1].key).empty()) --at;
    // If the section holds one entry and then one blank line, at is 1 and the new key lands
    // between them.
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), Line{true, k, v, fk});
    changed();
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    // ReadBool reads these back through its integer branch.
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteFloat(std::string_view section, std::string_view key, double value)
{
    WriteString(section, key, formatFloat(value));
}

void IniFile::WriteDate(std::string_view section, std::string_view key, Date value)
{
    WriteString(section, key, value.formatBr());
}

void IniFile::WriteTime(std::string_view section, std::string_view key, Time value)
{
    // The text has whole seconds only, so milliseconds are lost on the way through the file.
    WriteString(section, key, value.format());
}

void IniFile::WriteDateTime(std::string_view section, std::string_view key, DateTime value)
{
    WriteString(section, key, value.formatBr());
}

bool IniFile::SectionExists(std::string_view section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const
{
    const Section* s = findSection(section);
    // A key with an empty value still counts as existing.
    return s && findEntry(*s, key);
}

std::vector<std::string> IniFile::ReadSections() const
{
    std::vector<std::string> out;
    for (const auto& s : sections_) out.push_back(s.name);
    return out;
}

// Returns the keys in file order, with duplicates listed as often as they occur; comments and
// blank lines are left out.
std::vector<std::string> IniFile::ReadSection(std::string_view section) const
{
    std::vector<std::string> out;
    if (const Section* s = findSection(section))
        for (const auto& l : s->lines)
            if (l.isEntry) out.push_back(l.key);
    return out;
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionValues(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> out;
    if (const Section* s = findSection(section))
        for (const auto& l : s->lines)
            if (l.isEntry) out.emplace_back(l.key, l.value);
    return out;
}

void IniFile::EraseSection(std::string_view section)
{
    const std::string f = fold(trimBlanks(section));
    bool any = false;
    for (auto it = sections_.begin(); it != sections_.end();) {
        // erase returns the iterator to the next element, so the loop must not advance again after
        // a removal.
        if (it->folded == f) { it = sections_.erase(it); any = true; }
        else ++it;
    }
    // When nothing matched there is no change, so no file write follows.
    if (any) changed();
}

// Removes every entry with this key. If only the first went, a later duplicate would become
// visible to reads.
void IniFile::DeleteKey(std::string_view section, std::string_view key)
{
    Section* s = findSection(section);
    if (!s) return;
    const std::string f = fold(trimBlanks(key));
    bool any = false;
    for (auto it = s->lines.begin(); it != s->lines.end();) {
        if (it->isEntry && it->folded == f) { it = s->lines.erase(it); any = true; }
        else ++it;
    }
    if (any) changed();
}

// Rebuilds the text from the parsed parts: comments return as they were read, while entries lose
// the blanks around "=" and line endings become CRLF.
std::string IniFile::toText() const
{
    std::string out;
    for (const auto& l : preamble_) out += l + "\r\n";
    for (const auto& s : sections_) {
        out += "[" + s.name + "]\r\n";
        for (const auto& l : s.lines) {
            if (l.isEntry) out += l.key + "=" + quoteForWrite(l.value) + "\r\n";
            else out += l.key + "\r\n";
        }
    }
    return out;
}

// Called after each modification. With autosave on and a file name set, each one rewrites the
// whole file.
void IniFile::changed()
{
    if (autoSave_ && !file_.empty()) UpdateFile();
}

// Writes a temporary file and renames it over the real one, so a reader finds the old contents or
// the new, not a half-written file.
void IniFile::UpdateFile() const
{
    if (file_.empty()) throw std::runtime_error("Arquivo INI sem nome");
    const std::string text = toText();
    // The temporary file sits in the same folder because rename cannot cross file systems. The
    // process id keeps two programs from sharing one name.
    const fs::path tmp = file_.string() + ".tmp" + std::to_string(::getpid());

    // Keep the permissions of the file being replaced (an owner-only
    // settings file stays owner-only).
    mode_t mode = 0644;
    struct stat st {};
    if (::stat(file_.c_str(), &st) == 0) mode = st.st_mode & 07777;

    // The umask can reduce the mode given here, and a leftover temporary file keeps its old mode;
    // the fchmod below sets the exact bits in both cases.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        throw std::runtime_error("Não foi possível gravar o arquivo " + file_.string() + ": " + std::strerror(errno));
    ::fchmod(fd, mode);
    size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
        // write may accept only part of the data, so the loop goes on from done until all of it is
        // out.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    int err = errno;
    // The data is flushed before the rename; otherwise a crash could leave the real name pointing
    // at contents that never reached the disk.
    if (ok && ::fsync(fd) != 0) { ok = false; err = errno; }
    ::close(fd);
    // Up to this step the existing file is untouched, so an earlier failure costs only the
    // temporary file.
    if (ok && ::rename(tmp.c_str(), file_.c_str()) != 0) { ok = false; err = errno; }
    if (!ok) {
        ::unlink(tmp.c_str());
        throw std::runtime_error("Não foi possível gravar o arquivo " + file_.string() + ": " + std::strerror(err));
    }
}

} // namespace trandor
