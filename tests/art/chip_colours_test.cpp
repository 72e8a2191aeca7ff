// Every chip set must read at a glance: the number stands out from the face behind it,
// and no two values of a set look alike. Measured on the rendered art itself, so a
// new or repainted set is held to the same goals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>
#include <string>

#include "art/catalogue.hpp"
#include "art/draw.hpp"
#include "core/board_geometry.hpp"
#include "support/svg_render.hpp"

namespace {

// Bold numbers of this size read from 3 : 1 and comfortably from 4.5 : 1, which every
// set reaches. A set whose style cannot (a glow, a metal) may go down to 3 once it is
// listed here.
constexpr double kMinContrast = 3.0, kComfortableContrast = 4.5;
constexpr int kLargeTextOnly[] = {-1};  // none so far
constexpr double kMinDeltaE = 12;

struct Value {
    art::Rgb ink{};
    double x = 0, mid_y = 0, size = 0;
    std::string digits;
};

// The value of attribute `name` in an element's markup, or "" when it has none.
std::string attribute(const std::string& element, const std::string& name) {
    const std::string key = " " + name + "='";
    const auto at = element.find(key);
    if (at == std::string::npos) return "";
    const auto from = at + key.size();
    return element.substr(from, element.find('\'', from) - from);
}

// Each text element of a document, whole, and its content.
std::vector<std::pair<std::string, std::string>> texts_of(const std::string& doc) {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto at = doc.find("<text"); at != std::string::npos; at = doc.find("<text", at + 1)) {
        const auto open_end = doc.find('>', at), close = doc.find("</text>", at);
        out.emplace_back(doc.substr(at, close + 7 - at), doc.substr(open_end + 1, close - open_end - 1));
    }
    return out;
}

// The value is the last text of a chip; any before it are its shadow or its glow.
Value value_of(const std::string& doc) {
    Value v;
    for (const auto& [element, content] : texts_of(doc)) {
        const std::string fill = attribute(element, "fill");
        if (fill.size() != 7 || fill[0] != '#') continue;
        v.ink = art::draw::rgb(static_cast<std::uint32_t>(std::stoul(fill.substr(1), nullptr, 16)));
        v.size = std::stod(attribute(element, "font-size"));
        v.x = std::stod(attribute(element, "x"));
        v.mid_y = std::stod(attribute(element, "y")) - 0.355 * v.size;  // the baseline sits 0.355 em below the middle
        v.digits = content;
    }
    return v;
}

// The chip as it would be without its number: the face, and any shadow or glow of the
// number, that the digits stand on.
std::string face_only(const std::string& doc) {
    const auto at = doc.rfind("<text");
    return doc.substr(0, at) + doc.substr(doc.find("</text>", at) + 7);
}

// The bare chip: its face with no number at all.
std::string bare(std::string doc) {
    for (auto at = doc.find("<text"); at != std::string::npos; at = doc.find("<text", at))
        doc.erase(at, doc.find("</text>", at) + 7 - at);
    return doc;
}

struct Reading {
    double worst_contrast = 99;  // of the ink against the faintest pixel it stands on
    art::Rgb face{};             // the bare face's mean colour where the digits go
    art::Rgb ink{};
};

// Neighbours differ when their faces do or, in a set that lights each value in its own
// colour on one dark glass, when their numbers do.
double difference(const Reading& a, const Reading& b) {
    return std::max(art::draw::delta_e(a.face, b.face), art::draw::delta_e(a.ink, b.ink));
}

Reading read_chip(const art::Sprite& s, int level) {
    const std::string doc = art::svg(s, level);
    const Value v = value_of(doc);
    EXPECT_EQ(v.digits, std::to_string(1 << (level + 1))) << s.name << " level " << level;
    const SvgRaster face = render_svg(face_only(doc)), bare_face = render_svg(bare(doc));
    EXPECT_TRUE(face.ok && bare_face.ok) << face.error << bare_face.error;
    Reading r;
    r.ink = v.ink;
    if (!face.ok || !bare_face.ok) return r;
    // Roboto Black's digits are about 0.56 em wide and 0.711 em tall.
    const double half_w = 0.28 * v.size * v.digits.size(), half_h = 0.355 * v.size;
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = static_cast<int>(v.mid_y - half_h); y < v.mid_y + half_h; ++y)
        for (int x = static_cast<int>(v.x - half_w); x < v.x + half_w; ++x) {
            r.worst_contrast = std::min(r.worst_contrast, art::draw::contrast(v.ink, face.at(x, y)));
            const art::Rgb c = bare_face.at(x, y);
            sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
            ++n;
        }
    r.face = {static_cast<std::uint8_t>(sum[0] / n), static_cast<std::uint8_t>(sum[1] / n),
              static_cast<std::uint8_t>(sum[2] / n)};
    return r;
}

TEST(ChipColours, EveryNumberStandsOutAndNoTwoValuesOfASetLookAlike) {
    for (int set = 0; set < 10; ++set) {
        const std::string name = "spr_chip_set" + std::to_string(set);
        const art::Sprite* s = art::find(name);
        ASSERT_NE(s, nullptr) << name;
        const bool large_only = std::find(std::begin(kLargeTextOnly), std::end(kLargeTextOnly), set) != std::end(kLargeTextOnly);
        const double goal = large_only ? kMinContrast : kComfortableContrast;
        double worst = 99;
        int worst_level = 0;
        std::vector<Reading> readings;
        for (int level = 0; level < s->frames; ++level) {
            const Reading r = read_chip(*s, level);
            EXPECT_GE(r.worst_contrast, goal) << name << ": the " << (1 << (level + 1)) << " is hard to read";
            if (r.worst_contrast < worst) worst = r.worst_contrast, worst_level = level;
            if (level >= 9) {
                EXPECT_GE(value_of(art::svg(*s, level)).size, geo::kHudSmallTextSize)
                    << name << ": the " << (1 << (level + 1)) << " is smaller than the HUD's numbers";
            }
            if (std::getenv("CHIP_COLOURS_ALL"))
                std::printf("    %d: contrast %.2f face %02x%02x%02x dE %.1f\n", 1 << (level + 1), r.worst_contrast,
                            r.face.r, r.face.g, r.face.b, level > 0 ? difference(readings.back(), r) : 0.0);
            readings.push_back(r);
        }
        // Neighbours differ, and so does every other two values of the set: they all share
        // a board. The 2048 stands apart by its crown (gold and sparkles) whatever its face.
        double smallest_de = 999;
        int de_a = 0, de_b = 0;
        for (int a = 0; a < s->frames; ++a)
            for (int b = a + 1; b < s->frames; ++b) {
                if (b != a + 1 && b == s->frames - 1) continue;
                const double de = difference(readings[a], readings[b]);
                EXPECT_GE(de, kMinDeltaE) << name << ": the " << (2 << a) << " and the " << (2 << b) << " look alike";
                if (de < smallest_de) smallest_de = de, de_a = a, de_b = b;
            }
        std::printf("  %s: worst contrast %.2f (the %d), smallest dE %.1f (the %d and %d)\n", name.c_str(), worst,
                    2 << worst_level, smallest_de, 2 << de_a, 2 << de_b);
    }
}

}  // namespace
