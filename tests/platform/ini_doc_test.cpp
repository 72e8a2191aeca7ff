/*
 * Feeds text to parse(), or fills an empty document through the setters, then asks the getters and
 * to_bytes() what was kept. Reading tolerates damage: bad lines cost some content but leave a
 * usable document, and complete() tells when something was lost. Writing is stable: what
 * to_bytes() gives parses into a document that writes the same bytes. The fallback passed to the
 * getters, often "?", tells a missing key from an empty one.
 */
#include "platform/ini_doc.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>

namespace {

using Keys = std::vector<std::string>;

TEST(IniDoc, ReadsSectionsAndKeysInFileOrder) {
    const IniDoc doc = IniDoc::parse(
        "; written by hand\n"
        "\n"
        "[u]\r\n"
        "b0 = MQ==\r\n"
        "Ab=case\n"
        "; a note\n"
        "zz=two words  \n"
        "[stars]\n"
        "ammount=OQ==\n"
        "[u]\n"
        "b0=MA==\n"
        "empty=\n"
        "[]\n"
        "loose=1\n");
    // "[]" names the section of the keys above every header, which a rewrite puts first.
    EXPECT_EQ(doc.sections(), (Keys{"", "u", "stars"}));
    EXPECT_EQ(doc.get_string("", "loose", "?"), "1");
    // The second [u] continues the first. b0 keeps the place of its first appearance although its
    // value comes from the later one, and empty, new there, goes last.
    EXPECT_EQ(doc.keys("u"), (Keys{"b0", "Ab", "zz", "empty"}));
    EXPECT_EQ(doc.get_string("u", "b0", "?"), "MA==");  // the last of a repeated key wins
    EXPECT_EQ(doc.get_string("u", "zz", "?"), "two words");
    EXPECT_EQ(doc.get_string("u", "empty", "?"), "");
    EXPECT_TRUE(doc.has("u", "empty"));
    EXPECT_FALSE(doc.has("u", "ab"));  // names are case-sensitive
    EXPECT_FALSE(doc.has("stars", "b0"));
    EXPECT_EQ(doc.get_string("stars", "b0", "fallback"), "fallback");
    EXPECT_EQ(doc.get_string("nowhere", "b0", "fallback"), "fallback");
}

TEST(IniDoc, ReadsAnyDecimalTextAsANumber) {
    struct Case {
        const char* text;
        // A text that really meant -1 would look the same as a rejected one, so keep that value
        // out of the table.
        double number;  // -1: the fallback
    };
    // The whole text has to be a finite decimal number. A valid start is not enough, so 3abc, 3 4
    // and 0x10 fall back; 1e999 is well formed but too large for a double.
    const Case cases[] = {
        {"3", 3},     {"3.000000", 3}, {"+3", 3},  {"-2.5", -2.5}, {"0", 0},      {"1e3", 1000},
        {"", -1},     {"3abc", -1},    {"abc", -1}, {"MQ==", -1},   {"nan", -1},   {"inf", -1},
        {"1e999", -1}, {"++3", -1},    {"0x10", -1}, {"3 4", -1},
    };
    for (const auto& [text, number] : cases) {
        IniDoc doc;
        doc.set_string("s", "k", text);
        EXPECT_EQ(doc.get_number("s", "k", -1), number) << '"' << text << '"';
    }
    EXPECT_EQ(IniDoc().get_number("s", "missing", 7), 7);
}

TEST(IniDoc, WritesWholeNumbersWithoutAFraction) {
    struct Case {
        double number;
        const char* text;
    };
    const Case cases[] = {
        {3, "3"},         {-2, "-2"},   {0, "0"},    {-0.0, "0"},  {2.5, "2.5"},        {0.1, "0.1"},
        {1e15, "1000000000000000"},      {1e20, "1e+20"}, {NAN, "0"},  {INFINITY, "0"},
    };
    for (const auto& [number, text] : cases) {
        IniDoc doc;
        doc.set_number("s", "k", number);
        EXPECT_EQ(doc.get_string("s", "k", "?"), text) << number;
        // NAN and INFINITY were stored as 0 and cannot read back as themselves. For the rest the
        // comparison is exact, so 0.1 needs text that gives the very same double; -0.0 passes
        // because it compares equal to 0.
        if (std::isfinite(number)) {
            EXPECT_EQ(doc.get_number("s", "k", -1), number) << number;
        }
    }
}

TEST(IniDoc, RewriteKeepsUnknownKeysCommentsAndOrder) {
    IniDoc doc = IniDoc::parse(
        "; written by hand\n"
        "\n"
        "[stars]\n"
        "ammount=OQ==\n"
        "[rate]\n"
        "game=1\n"
        "[u]\n"
        "; a note\n"
        "zz=keep me\n"
        "b0=MA==\n");
    // Three kinds of change: b0 exists and is replaced where it stands, after zz; b1 is new and
    // goes to the end of [u]; best is a new section and goes to the end of the file.
    doc.set_string("u", "b0", "MQ==");
    doc.set_string("u", "b1", "MA==");
    doc.set_number("best", "score", 3);
    // One blank line between sections, however often the file is rewritten.
    EXPECT_EQ(doc.to_bytes(),
              "; written by hand\n"
              "\n"
              "[stars]\n"
              "ammount=OQ==\n"
              "\n"
              "[rate]\n"
              "game=1\n"
              "\n"
              "[u]\n"
              "\n"
              "; a note\n"
              "zz=keep me\n"
              "b0=MQ==\n"
              "b1=MA==\n"
              "\n"
              "[best]\n"
              "score=3\n");
    // What the rewrite gives reads back as the same document.
    const IniDoc again = IniDoc::parse(doc.to_bytes());
    EXPECT_EQ(again.to_bytes(), doc.to_bytes());
    EXPECT_EQ(again.sections(), (Keys{"stars", "rate", "u", "best"}));
}

TEST(IniDoc, DamagedTextGivesAPartialDocument) {
    std::mt19937 rng(7);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(rng());

    struct Case {
        const char* name;
        std::string bytes;
        std::optional<Keys> keys_of_u;  // nothing: not checked
        const char* b0;
    };
    // An unfinished value is kept as it stands, while an unfinished header adds no key to the
    // section before it. The NUL row states its length, 12 bytes, the NUL and 8 more, 21 in all,
    // because a string built from the bare literal would end at the NUL.
    const Case cases[] = {
        {"random bytes", noise, std::nullopt, "?"},
        {"noise after a good start", "[u]\nb0=MQ==\n" + noise, std::nullopt, "MQ=="},
        {"cut off inside a value", "[u]\nb0=MQ==\nb1=M", Keys{"b0", "b1"}, "MQ=="},
        {"cut off inside a header", "[u]\nb0=MQ==\n[sta", Keys{"b0"}, "MQ=="},
        {"a NUL byte ends the text", std::string("[u]\nb0=MQ==\n\0b1=MA==\n", 21), Keys{"b0"}, "MQ=="},
        {"lines without a key", "[u]\n=MQ==\nb0\nb1=MA==\n", Keys{"b1"}, "?"},
        {"a header without its bracket", "[u\nb0=MQ==\n[u]\nb1=MA==\n", Keys{"b1"}, "?"},
    };
    for (const auto& [name, bytes, keys_of_u, b0] : cases) {
        const IniDoc doc = IniDoc::parse(bytes);
        if (keys_of_u) {
            EXPECT_EQ(doc.keys("u"), *keys_of_u) << name;
        }
        EXPECT_EQ(doc.get_string("u", "b0", "?"), b0) << name;
        // What it kept can be written and read back unchanged.
        EXPECT_EQ(IniDoc::parse(doc.to_bytes()).to_bytes(), doc.to_bytes()) << name;
    }
}

TEST(IniDoc, ReadsOnlyTheFirstMegabyteOfAHugeFile) {
    std::string bytes = "[u]\nb0=MQ==\n";
    // Each filler line is a comment of 101 bytes and adds no keys. The loop stops once the size is
    // at or past the limit, which puts [late] wholly outside the part that is read.
    const std::string filler = "; " + std::string(98, 'x') + "\n";
    while (bytes.size() < IniDoc::kMaxBytes) bytes += filler;
    bytes += "[late]\nk=1\n";
    bytes += std::string(IniDoc::kMaxBytes, 'y');

    const IniDoc doc = IniDoc::parse(bytes);
    EXPECT_EQ(doc.get_string("u", "b0", "?"), "MQ==");
    EXPECT_FALSE(doc.has("late", "k"));
}

}  // namespace

namespace {

TEST(IniDoc, AValueInOnePairOfDoubleQuotesReadsAsTheTextInside) {
    // Spaces outside the quotes are trimmed before the outer pair is removed, so pup keeps the
    // spaces inside. A lone quote does not count as both ends of a pair.
    const IniDoc doc = IniDoc::parse(
        "[u]\n"
        "puf=\"MTA=\"\n"
        "pup = \" MQ== \" \n"
        "pub=\"\"\"\"\n"
        "half=\"MQ==\n"
        "one=\"\n");
    EXPECT_EQ(doc.get_string("u", "puf", "?"), "MTA=");
    EXPECT_EQ(doc.get_string("u", "pup", "?"), " MQ== ");
    EXPECT_EQ(doc.get_string("u", "pub", "?"), "\"\"");  // only the outer pair goes
    EXPECT_EQ(doc.get_string("u", "half", "?"), "\"MQ==");
    EXPECT_EQ(doc.get_string("u", "one", "?"), "\"");
    // A rewrite keeps the quotes, so the file reads the same afterwards.
    EXPECT_EQ(IniDoc::parse(doc.to_bytes()).get_string("u", "pub", "?"), "\"\"");
    EXPECT_TRUE(doc.to_bytes().find("puf=\"MTA=\"\n") != std::string::npos);
}

// complete() tells whether a rewrite would keep everything the file said.
TEST(IniDoc, KnowsWhetherItHoldsEverythingTheFileSaid) {
    std::string huge = "[u]\nb0=MQ==\n";
    while (huge.size() <= IniDoc::kMaxBytes) huge += "; " + std::string(98, 'x') + "\n";
    struct Case {
        const char* name;
        std::string bytes;
        bool complete;
    };
    // Line endings, spacing and a byte-order mark are layout, not loss. Each false row holds
    // something a rewrite would drop: a malformed line, the first value of a repeated key, or
    // bytes past the point where reading stops.
    const Case cases[] = {
        {"nothing", "", true},
        {"keys, comments and blank lines", "; note\n# note\n\n[u]\r\nb0 = MQ==\r\n  \n[stars]\nammount=\n", true},
        {"keys above every header", "loose=1\n[u]\nb0=MQ==\n", true},
        {"a byte-order mark", "\xEF\xBB\xBF[u]\nb0=MQ==\n", true},
        {"no line break at the end", "[u]\nb0=MQ==", true},
        {"a line without '='", "[u]\nb0\nb1=MA==\n", false},
        {"a key without a name", "[u]\n=MQ==\n", false},
        {"a header without its bracket", "[u\nb0=MQ==\n", false},
        {"text after a header", "[u] extra\nb0=MQ==\n", false},
        {"a key given twice", "[u]\nb0=MQ==\nb0=MA==\n", false},
        {"a NUL byte", std::string("[u]\nb0=MQ==\n\0b1=MA==\n", 21), false},
        {"past a megabyte", huge, false},
    };
    for (const auto& [name, bytes, complete] : cases) EXPECT_EQ(IniDoc::parse(bytes).complete(), complete) << name;
    IniDoc made;
    made.set_string("u", "b0", "MQ==");
    EXPECT_TRUE(made.complete());
}

}  // namespace
