/*
 * Reads and edits an INI-style settings file while keeping its text: the bytes are read on first
 * use and split into blocks, a leading one and one per section header, whose lines are views into
 * the read bytes or into strings this object keeps. Case-insensitive maps lead from section and
 * key to block and line, so a write replaces or inserts one line and leaves comments, order and
 * unknown keys in place. Flush serializes with CRLF ends and replaces the disk file only when the
 * text changed.
 */
#include "storage/ini_file.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "storage/safe_file.h"
#include "storage/system_reason.h"
#include "values/ascii.h"
#include "values/error.h"
#include "values/text_field.h"
#include "values/whole_number.h"

namespace quilvern {

namespace {

static_assert(TextField::kMaxLength == IniFile::kMaxValueLength,
              "a text field holds no more than the settings file keeps of it");

constexpr std::string_view kLineEnd = "\r\n";

// What one line of the file is to the reader.
struct LineKind {
    enum { kNothing, kSection, kEntry } kind = kNothing;
    std::string_view name;  // the section name or the key, trimmed
};

LineKind Classify(std::string_view line) {
    std::string_view rest = TrimBlanksAndTabs(line);
    if (rest.empty() || rest.front() == ';') {
        return {};
    }
    if (rest.front() == '[') {
        // Without its closing bracket the line is no section line: taking it for one
        // would hide the keys after it, which a damaged file must not do.
        if (auto close = rest.find(']'); close != std::string_view::npos) {
            return {LineKind::kSection, TrimBlanksAndTabs(rest.substr(1, close - 1))};
        }
    }
    // The key is what precedes the first '=': "a = b = c" has key a and value "b = c".
    if (auto equals = line.find('='); equals != std::string_view::npos) {
        return {LineKind::kEntry, TrimBlanksAndTabs(line.substr(0, equals))};
    }
    return {};
}

std::string_view ValueOf(std::string_view line) {
    // One pair of matching outer quotes goes: "'x y'" reads as x y, while "'x"" keeps both; the
    // result is cut to kMaxValueLength bytes.
    std::string_view value = TrimBlanksAndTabs(line.substr(line.find('=') + 1));
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == '"' || value.front() == '\'')) {
        value = value.substr(1, value.size() - 2);
    }
    return value.substr(0, IniFile::kMaxValueLength);
}

std::string EntryLine(std::string_view key, std::string_view value) {
    std::string line;
    line.reserve(key.size() + 1 + value.size());
    line.append(key).append("=").append(value);
    // CR and LF become blanks, so a value never starts a line that Parse would read back as
    // another entry or section.
    for (char& c : line) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return line;
}

}  // namespace

std::size_t IniFile::NoCaseHash::operator()(std::string_view text) const {
    // FNV-1a over ASCII-lowercased bytes, so names differing only in case hash alike, as
    // NoCaseEqual needs.
    std::size_t hash = 14695981039346656037ull;
    for (char c : text) {
        hash = (hash ^ static_cast<unsigned char>(AsciiLower(c))) * 1099511628211ull;
    }
    return hash;
}

bool IniFile::NoCaseEqual::operator()(std::string_view a, std::string_view b) const {
    return EqualsIgnoringCase(a, b);
}

IniFile::IniFile(std::string path, std::string displayName)
    : path_(std::move(path)), displayName_(std::move(displayName)) {}

// The path stays empty, so Load parses these bytes without touching the disk, and a Flush of
// changes throws.
IniFile::IniFile(FromText, std::string bytes) : read_(std::move(bytes)) {}

void IniFile::Load() const {
    if (loaded_) {
        return;
    }
    // Set first, so a failed read is not repeated; existed_ and unreadable_ tell Flush whether
    // replacing the file could lose bytes it never saw.
    loaded_ = true;
    if (!path_.empty()) {
        const ReadOutcome outcome = ReadWholeFile(path_, read_, kMaxFileSize);
        existed_ = outcome != ReadOutcome::Missing;
        unreadable_ = outcome != ReadOutcome::Read && existed_;
        readFailure_ = outcome == ReadOutcome::Unreadable ? errno : 0;
    }
    Parse();
}

void IniFile::Parse() const {
    std::string_view bytes = read_;
    // Block 0 holds the lines before any header and has no header itself; lines are views into
    // read_, which must stay unchanged after this.
    blocks_.assign(1, Block{});
    sections_.clear();
    while (!bytes.empty()) {
        std::size_t end = 0;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') {
            ++end;
        }
        std::string_view line = bytes.substr(0, end);
        // CR, LF and CRLF each end a line: "a\r\nb\nc" gives a, b and c, and a final ending adds
        // no empty line.
        bool crlf = end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n';
        bytes.remove_prefix(std::min(bytes.size(), end + (crlf ? 2 : 1)));

        LineKind kind = Classify(line);
        if (kind.kind == LineKind::kSection) {
            // try_emplace keeps the first of duplicate sections or keys; later duplicates stay in
            // the text but are never read or written.
            sections_.try_emplace(kind.name, blocks_.size());
            blocks_.emplace_back().header = line;
            continue;
        }
        Block& block = blocks_.back();
        block.lines.push_back(line);
        if (kind.kind == LineKind::kEntry) {
            auto at = static_cast<std::ptrdiff_t>(block.lines.size() - 1);
            block.keys.try_emplace(kind.name, static_cast<std::size_t>(at));
            block.lastEntry = at;
        }
    }
}

std::string_view IniFile::Keep(std::string text) {
    // The view points at the string held in text_, so written lines live as long as this object.
    return text_.emplace_back(std::move(text));
}

std::string IniFile::Serialize() const {
    std::size_t size = 0;
    for (const Block& block : blocks_) {
        size += block.header.size() + kLineEnd.size();
        for (std::string_view line : block.lines) {
            size += line.size() + kLineEnd.size();
        }
    }
    std::string text;
    text.reserve(size);
    // Block 0 writes no header. Every line ends in CRLF, so a file with LF endings is rewritten
    // with CRLF when it is flushed after a change.
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        if (i > 0) {
            text.append(blocks_[i].header).append(kLineEnd);
        }
        for (std::string_view line : blocks_[i].lines) {
            text.append(line).append(kLineEnd);
        }
    }
    return text;
}

const std::string_view* IniFile::FindLine(std::string_view section, std::string_view key) const {
    Load();
    auto found = sections_.find(section);
    if (found == sections_.end()) {
        return nullptr;
    }
    const Block& block = blocks_[found->second];
    auto entry = block.keys.find(key);
    return entry == block.keys.end() ? nullptr : &block.lines[entry->second];
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
    const std::string_view* line = FindLine(section, key);
    return std::string(line ? ValueOf(*line) : def);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t def) const {
    const std::string_view* line = FindLine(section, key);
    return line ? ParseIniInteger(ValueOf(*line)).value_or(def) : def;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    Load();
    dirty_ = true;
    auto found = sections_.find(section);
    if (found == sections_.end()) {
        // The map keys are views into the kept header and line, not into the arguments, which need
        // not outlive this call. A new section goes after all others.
        std::string_view header = Keep("[" + std::string(section) + "]");
        std::string_view line = Keep(EntryLine(key, value));
        Block& block = blocks_.emplace_back();
        block.header = header;
        block.lines.push_back(line);
        block.keys.try_emplace(line.substr(0, key.size()), 0);
        block.lastEntry = 0;
        sections_.try_emplace(header.substr(1, section.size()), blocks_.size() - 1);
        return;
    }
    Block& block = blocks_[found->second];
    if (auto entry = block.keys.find(key); entry != block.keys.end()) {
        // The key keeps its own spelling from the file; only blanks and the value go.
        // The index keeps pointing at the old line, which stays alive with this object.
        std::string_view& line = block.lines[entry->second];
        line = Keep(EntryLine(TrimBlanksAndTabs(line.substr(0, line.find('='))), value));
        return;
    }
    // Only lines that are no entries follow the last entry, so inserting there moves
    // no line that the key index points at.
    std::string_view line = Keep(EntryLine(key, value));
    auto at = block.lastEntry + 1;
    block.lines.insert(block.lines.begin() + at, line);
    block.keys.try_emplace(line.substr(0, key.size()), static_cast<std::size_t>(at));
    block.lastEntry = at;
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    char digits[16];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    (void)error;  // cannot fail: 16 bytes hold every 32-bit integer
    WriteString(section, key, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::FailWrite(int failure) const {
    throw Error("Unable to write to %s", displayName_, SystemReason(failure));
}

void IniFile::Flush() {
    if (!dirty_) {
        return;
    }
    if (path_.empty()) {
        throw std::logic_error("a settings file in memory has no place on disk");
    }
    Load();
    // A file whose bytes we never saw would lose them all if replaced.
    if (unreadable_) {
        FailWrite(readFailure_);
    }
    std::string text = Serialize();
    // Compared with the last written text, or before any flush with the bytes read; a file that
    // did not exist always counts as changed. When CanReplace refuses, even unchanged text is
    // written, and a failure throws.
    const bool same = flushedOnce_ ? text == flushed_ : existed_ && text == read_;
    if (!same || !CanReplace(path_)) {
        if (ReplaceFile(path_, text) != WriteOutcome::Written) {
            FailWrite(errno);
        }
    }
    // A throw above leaves dirty_ set, so a later Flush tries again.
    flushed_ = std::move(text);
    flushedOnce_ = true;
    dirty_ = false;
}

std::string IniFile::Text() const {
    Load();
    return Serialize();
}

void ExpectReadable(const std::string& path) {
    // A limit of nothing opens and checks the file without reading it: the storages
    // read it right after.
    std::string bytes;
    if (ReadWholeFile(path, bytes, 0) == ReadOutcome::Unreadable) {
        throw Error("Cannot open file %s", path);
    }
    // A missing file passes both checks.
    if (struct stat status{}; ::stat(path.c_str(), &status) == 0 &&
                              static_cast<std::size_t>(status.st_size) > IniFile::kMaxFileSize) {
        throw Error(
            "The settings file %s is larger than any Quilvern writes. It is kept as it is, and "
            "Quilvern starts from its designed values",
            path);
    }
}

std::string SettingsFilePath() {
    std::string dir;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules require; without HOME
    // the password database gives the home directory, and without either the path is relative.
    if (config != nullptr && config[0] == '/') {
        dir = config;
    } else {
        const char* home = std::getenv("HOME");
        if (home != nullptr && home[0] != '\0') {
            dir = home;
        } else if (const passwd* user = ::getpwuid(::getuid()); user != nullptr) {
            dir = user->pw_dir;
        }
        dir = dir.empty() ? ".config" : dir + "/.config";
    }
    // Trailing slashes go, but a lone "/" stays: XDG_CONFIG_HOME="/cfg//" gives /cfg/Quilvern.ini.
    while (dir.size() > 1 && dir.back() == '/') {
        dir.pop_back();
    }
    std::error_code ignored;
    // A failure to create the directory is not reported; the path is returned all the same.
    std::filesystem::create_directories(dir, ignored);
    return dir + "/Quilvern.ini";
}

}  // namespace quilvern
