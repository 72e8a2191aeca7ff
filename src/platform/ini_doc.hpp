// A parsed INI document: sections of "key=value" lines, kept in the order they were read
// or added. A save file is read whole into one, changed key by key and written back whole,
// so keys and comments the game does not know survive every rewrite.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniDoc {
public:
    // No save file of ours comes near this size; only the first kMaxBytes of a larger one
    // are read.
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;

    IniDoc();
    ~IniDoc();
    IniDoc(IniDoc&&) noexcept;
    IniDoc& operator=(IniDoc&&) noexcept;

    // The document that `bytes` spell. It never fails: lines that are neither a section
    // header nor "key=value" are skipped, reading stops at a NUL byte and text past
    // kMaxBytes is ignored, so a binary, truncated or huge file gives a partial document.
    // Names are case-sensitive; a key given twice in a section keeps its last value.
    static IniDoc parse(std::string_view bytes);
    // The text of the document: sections in order, one "key=value" line per key, comments
    // kept where they were.
    std::string to_bytes() const;
    // False when the parse left something of the text out (a skipped line, text after a
    // header, an earlier value of a repeated key, a NUL byte, text past kMaxBytes), so
    // writing the document back would lose it. A document made in memory is complete.
    bool complete() const { return complete_; }

    bool has(std::string_view section, std::string_view key) const;
    // The value of `key` in `section`, or `fallback` when there is no such key. A value
    // wrapped in one pair of double quotes reads as the text inside (many INI writers
    // quote values); the quotes stay in the document, so a rewrite keeps them.
    std::string get_string(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    // The number that the value spells as decimal text ("3", "3.000000", "-2.5"), or
    // `fallback` when the key is missing or its value is not a number.
    double get_number(std::string_view section, std::string_view key, double fallback) const;
    // Sets the value of `key`. A new key goes at the end of its section and a new section
    // at the end of the document; an existing key keeps its place. Names and values are
    // one line of text, and a name holds no "=".
    void set_string(std::string_view section, std::string_view key, std::string_view value);
    // Sets the value to the decimal text of `value` (see format_decimal).
    void set_number(std::string_view section, std::string_view key, double value);

    // The section names in document order; keys before the first header are in "".
    std::vector<std::string> sections() const;
    // The keys of `section` in document order.
    std::vector<std::string> keys(std::string_view section) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool complete_ = true;
};

// The number that decimal text spells ("3", "+3", "-2.5", "3.000000", "1e3"), or nothing
// when the text is anything else, surrounding spaces included, or not a finite number.
std::optional<double> parse_decimal(std::string_view text);

// The decimal text of `value`: whole numbers without a fraction ("3", not "3.000000"),
// others in the shortest text that reads back the same; non-finite values as "0".
std::string format_decimal(double value);
