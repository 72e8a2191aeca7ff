#include "platform/ini_doc.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>

// Only the narrow-character document is used: names and values are plain bytes. The
// installed header keeps its template bodies behind SI_IMPLEMENTATION; this is the one
// file that uses SimpleIni, so it compiles them here rather than linking a prebuilt copy.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include "platform/decimal.hpp"

struct IniDoc::Impl {
    CSimpleIniCaseA ini;

    Impl() {
        ini.SetUnicode(false);
        ini.SetMultiKey(false);
        ini.SetMultiLine(false);
        ini.SetQuotes(false);
        ini.SetSpaces(false);
    }
};

IniDoc::IniDoc() : impl_(std::make_unique<Impl>()) {}
IniDoc::~IniDoc() = default;
IniDoc::IniDoc(IniDoc&&) noexcept = default;
IniDoc& IniDoc::operator=(IniDoc&&) noexcept = default;

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Checks the lines of `text` as SimpleIni reads them: blank lines, comments (";" or "#"),
// headers "[name]" and "key=value" lines with a key. Counts the key lines in `keys`;
// false when a line is none of these or a header has text after its "]".
bool every_line_is_understood(std::string_view text, std::size_t& keys) {
    if (text.starts_with(SI_UTF8_SIGNATURE)) text.remove_prefix(3);
    keys = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        while (!line.empty() && is_space(line.front())) line.remove_prefix(1);
        while (!line.empty() && is_space(line.back())) line.remove_suffix(1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            if (line.find(']') != line.size() - 1) return false;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == 0 || equals == std::string_view::npos) return false;
        ++keys;
    }
    return true;
}

}  // namespace

IniDoc IniDoc::parse(std::string_view bytes) {
    IniDoc doc;
    doc.complete_ = bytes.size() <= kMaxBytes;
    if (bytes.size() > kMaxBytes) bytes = bytes.substr(0, kMaxBytes);
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
        bytes = bytes.substr(0, nul);
        doc.complete_ = false;
    }
    auto& ini = doc.impl_->ini;
    try {
        // A failed parse leaves the entries read so far, which is the partial document.
        ini.LoadData(bytes.data(), bytes.size());
        // SimpleIni files the keys under a header that lacks its "]" in a section named
        // after the header and the next line. No one knows where those keys belong, and
        // writing that name back would break the file further at every save: drop them.
        for (const std::string& section : doc.sections())
            if (section.find_first_of("\r\n") != std::string::npos) ini.Delete(section.c_str(), nullptr, true);
    } catch (...) {
        // Out of memory halfway: keep what was read.
        doc.complete_ = false;
    }
    // A key given twice, or filed under a broken header, is one key line more than the
    // document holds.
    std::size_t key_lines = 0;
    if (doc.complete_ && every_line_is_understood(bytes, key_lines)) {
        std::size_t held = 0;
        for (const std::string& section : doc.sections()) held += doc.keys(section).size();
        doc.complete_ = held == key_lines;
    } else {
        doc.complete_ = false;
    }
    return doc;
}

std::string IniDoc::to_bytes() const {
    std::string out;
    impl_->ini.Save(out);
    // SimpleIni puts two blank lines between sections; one is the usual look.
    for (std::size_t at = out.find("\n\n\n"); at != std::string::npos; at = out.find("\n\n\n", at)) out.erase(at, 1);
    // A key above every header whose name begins with a UTF-8 byte-order mark would lose
    // the mark when read back from the top of the file; a line break in front keeps it.
    if (out.starts_with(SI_UTF8_SIGNATURE)) return "\n" + out;
    return out;
}

bool IniDoc::has(std::string_view section, std::string_view key) const {
    return impl_->ini.GetValue(std::string(section).c_str(), std::string(key).c_str()) != nullptr;
}

std::string IniDoc::get_string(std::string_view section, std::string_view key,
                               std::string_view fallback) const {
    const char* value = impl_->ini.GetValue(std::string(section).c_str(), std::string(key).c_str());
    if (!value) return std::string(fallback);
    std::string_view text = value;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return std::string(text);
}

double IniDoc::get_number(std::string_view section, std::string_view key, double fallback) const {
    if (!has(section, key)) return fallback;
    return parse_decimal(get_string(section, key, "")).value_or(fallback);
}

void IniDoc::set_string(std::string_view section, std::string_view key, std::string_view value) {
    impl_->ini.SetValue(std::string(section).c_str(), std::string(key).c_str(),
                        std::string(value).c_str());
}

void IniDoc::set_number(std::string_view section, std::string_view key, double value) {
    set_string(section, key, format_decimal(value));
}

namespace {

// SimpleIni lists names alphabetically; the document's order is their load order.
std::vector<std::string> in_document_order(CSimpleIniCaseA::TNamesDepend names) {
    names.sort(CSimpleIniCaseA::Entry::LoadOrder());
    std::vector<std::string> out;
    out.reserve(names.size());
    for (const auto& name : names) out.emplace_back(name.pItem);
    return out;
}

}  // namespace

std::vector<std::string> IniDoc::sections() const {
    CSimpleIniCaseA::TNamesDepend names;
    impl_->ini.GetAllSections(names);
    std::vector<std::string> out = in_document_order(std::move(names));
    // Keys outside any section can only be written before the first header.
    std::stable_partition(out.begin(), out.end(), [](const std::string& name) { return name.empty(); });
    return out;
}

std::vector<std::string> IniDoc::keys(std::string_view section) const {
    CSimpleIniCaseA::TNamesDepend names;
    impl_->ini.GetAllKeys(std::string(section).c_str(), names);
    return in_document_order(std::move(names));
}

std::optional<double> parse_decimal(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || text.starts_with('+')) return std::nullopt;
    const std::optional<double> value = read_double(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::string format_decimal(double value) {
    if (!std::isfinite(value)) return "0";
    char buffer[32];
    // Below 2^63 in size every whole double is an int64_t, written without a fraction.
    const bool whole = std::trunc(value) == value && std::fabs(value) < 0x1p63;
    if (!whole) return shortest_text(value);
    const auto result = std::to_chars(buffer, std::end(buffer), static_cast<std::int64_t>(value));
    return std::string(buffer, result.ptr);
}
