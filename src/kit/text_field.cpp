#include "kit/text_field.hpp"

#include "art/palette.hpp"

namespace {

constexpr int kBlinkFrames = 30;  // the caret shows half a second, hides half a second

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

TextField::TextField(std::size_t cap, std::string text) : cap_(cap) { set_text(std::move(text)); }

std::size_t TextField::characters(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text) n += continuation(c) ? 0 : 1;
    return n;
}

void TextField::set_text(std::string text) {
    text_.clear();
    input(TextTyped{std::move(text)});
}

TextField::Outcome TextField::input(const InputEvent& event) {
    if (const auto* typed = std::get_if<TextTyped>(&event)) {
        // One character at a time, so that the cap never cuts one in half; control
        // characters (a pasted line break, a tab) are left out.
        const std::string& t = typed->text;
        for (std::size_t i = 0; i < t.size();) {
            std::size_t end = i + 1;
            while (end < t.size() && continuation(t[end])) ++end;
            const auto lead = static_cast<unsigned char>(t[i]);
            if (characters(text_) >= cap_) break;
            if (lead >= 0x20 && lead != 0x7f && !continuation(t[i])) text_.append(t, i, end - i);
            i = end;
        }
        frames_ = 0;  // the caret shows while the player types
        return Outcome::typing;
    }
    const auto* key = std::get_if<KeyPressed>(&event);
    if (!key) return Outcome::typing;
    if (key->name == "Backspace") {
        while (!text_.empty() && continuation(text_.back())) text_.pop_back();
        if (!text_.empty()) text_.pop_back();
        frames_ = 0;
    }
    if (key->name == "Return") return Outcome::confirmed;
    if (key->name == "Escape" || key->name == "Start") return Outcome::cancelled;
    return Outcome::typing;
}

void TextField::draw(Canvas& canvas, const Box& box) const {
    constexpr auto paint = [](art::Rgb c) { return Rgb{c.r, c.g, c.b}; };
    canvas.rect(box, Rgb{255, 255, 255});
    outline(canvas, box, 3, paint(art::draw::kIndigo));
    const bool caret = (frames_ / kBlinkFrames) % 2 == 0;
    const double size = (box.bottom - box.top) * 0.5;
    canvas.text(text_ + (caret ? "|" : ""), box.left + 20, (box.top + box.bottom) / 2, size, paint(art::draw::kInk), 1,
                Align::Left);
}
