// The text field: what typing, Backspace, Return and Escape do to it, counted in
// characters rather than bytes.
#include "kit/text_field.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TextFieldTest, TypingIsHeldToItsCapInWholeCharacters) {
    struct Case {
        const char* what;
        // Counted in characters: "añ李x" is four of them but seven bytes in UTF-8, so a cap applied
        // to bytes would cut inside 李.
        std::size_t cap;
        std::vector<InputEvent> input;
        std::string text;
    };
    for (const Case& c : std::vector<Case>{
             {"letters of any script", 16, {TextTyped{"Zoë "}, TextTyped{"李"}}, "Zoë 李"},
             {"the cap counts characters", 4, {TextTyped{"añ李xyz"}}, "añ李x"},
             {"nothing past the cap", 2, {TextTyped{"ab"}, TextTyped{"c"}}, "ab"},
             {"control characters left out", 8, {TextTyped{"a\tb\nc\x7f"}}, "abc"},
             {"Backspace takes a whole character", 8, {TextTyped{"a李"}, KeyPressed{"Backspace"}}, "a"},
             {"Backspace on nothing", 8, {KeyPressed{"Backspace"}, TextTyped{"x"}}, "x"},
             {"the game's keys type nothing", 8, {KeyPressed{"F"}, KeyPressed{"Space"}, KeyPressed{"1"}}, ""},
             {"a stray continuation byte", 8, {TextTyped{"\x80" "a"}}, "a"},
         }) {
        TextField field(c.cap);
        // Input that changes nothing, such as Backspace on an empty field or the key F, must
        // report typing too, so this outcome doesn't tell a caller that the text changed.
        for (const InputEvent& e : c.input) EXPECT_EQ(field.input(e), TextField::Outcome::typing) << c.what;
        EXPECT_EQ(field.text(), c.text) << c.what;
    }
    // The constructor cuts from the end: of eleven characters the first four stay.
    TextField offered(4, "Player 4821");  // a text given is held to the cap too
    EXPECT_EQ(offered.text(), "Play");
}

TEST(TextFieldTest, ReturnConfirmsAndEscapeCancelsWithTheTextKept) {
    TextField field(16, "Ana");
    EXPECT_EQ(field.input(KeyPressed{"Return"}), TextField::Outcome::confirmed);
    // The same field goes on taking keys after Return. Confirming neither locks nor clears it, so
    // acting on the outcome is left to the caller.
    EXPECT_EQ(field.input(KeyPressed{"Escape"}), TextField::Outcome::cancelled);
    EXPECT_EQ(field.input(KeyPressed{"Start"}), TextField::Outcome::cancelled);  // the pad's way back
    EXPECT_EQ(field.text(), "Ana");
}

}  // namespace
