#include "platform/base64.hpp"

#include <gtest/gtest.h>

namespace {

struct Vector {
    std::string_view bytes;
    std::string_view text;
};

// The test vectors of RFC 4648, section 10: every length of the last group.
constexpr Vector kRfcVectors[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
    for (const auto& [bytes, text] : kRfcVectors) {
        EXPECT_EQ(base64_encode(bytes), text) << bytes;
        EXPECT_EQ(base64_decode(text), std::string(bytes)) << text;
    }
}

TEST(Base64, EveryByteValueSurvivesARoundTrip) {
    std::string bytes;
    for (int b = 255; b >= 0; --b) bytes += static_cast<char>(b);
    for (std::size_t length = 0; length <= 4; ++length) {
        const std::string part = bytes.substr(0, bytes.size() - length);
        EXPECT_EQ(base64_decode(base64_encode(part)), part) << "length " << part.size();
    }
    EXPECT_EQ(base64_encode("\xff\xfe\xfd"), "//79");
}

TEST(Base64, RejectsTextThatIsNotCanonicalPaddedBase64) {
    const std::string_view bad[] = {
        "0",         // a plain flag: too short
        "Zg",        // padding left off
        "Zg=",       // padding cut short
        "Z===",      // three "=" cannot end a group
        "====",      // nothing but padding
        "Zg==Zm8=",  // "=" before the last group
        "Zm=v",      // "=" inside a group
        "Zm9v!A==",  // outside the alphabet
        "Zm9v\nA==", // a line break
        " Zm9",      // a space
        "Zh==",      // "f" with stray bits in the padding
        "Zm9=",      // "fo" with stray bits in the padding
        "Zm\xc3\xa9",  // a letter outside ASCII
    };
    for (std::string_view text : bad) EXPECT_EQ(base64_decode(text), std::nullopt) << text;
}

}  // namespace
