// Decimal text of doubles without the standard library's floating-point charconv: the
// whole text or nothing, and the shortest text that reads back exactly.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/decimal.hpp"
#include "platform/ini_doc.hpp"

namespace {

TEST(Decimal, ReadsTheWholeTextOrNothing) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"3", 3}, {"-2.5", -2.5}, {".5", 0.5}, {"1e3", 1000}, {"3.000000", 3},
        {"", std::nullopt}, {"+3", std::nullopt}, {" 3", std::nullopt}, {"3 ", std::nullopt},
        {"0x10", std::nullopt}, {"3a", std::nullopt}, {"1e999", std::nullopt}, {"-", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(read_double(c.text), c.value) << '"' << c.text << '"';
    EXPECT_TRUE(std::isinf(*read_double("inf")));
}

TEST(Decimal, ShortestTextReadsBackExactly) {
    EXPECT_EQ(shortest_text(0.1), "0.1");
    EXPECT_EQ(shortest_text(2.5), "2.5");
    EXPECT_EQ(shortest_text(1e-05), "1e-05");
    for (double v : {1.0 / 3, 123456.789, -7.25e-300, 0.30000000000000004})
        EXPECT_EQ(*read_double(shortest_text(v)), v) << shortest_text(v);
    // The save files' form: whole numbers bare, the rest shortest; "+3" is read there.
    EXPECT_EQ(format_decimal(3), "3");
    EXPECT_EQ(format_decimal(-2.5), "-2.5");
    EXPECT_EQ(parse_decimal("+3"), 3);
    EXPECT_EQ(parse_decimal("inf"), std::nullopt);
}

}  // namespace
