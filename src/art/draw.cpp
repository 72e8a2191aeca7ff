/*
 * Does the colour arithmetic and writes the SVG text that the painters are built on. A Doc keeps
 * definitions apart from the body: a gradient, filter or clip is stored under a fresh id and comes
 * back as a url(#id) reference for a later shape to use. The free shape functions only return
 * markup, which shows up once it is put into a Doc. Doc::finish joins both parts, and embed can
 * place such a finished document inside another one.
 */
#include "art/draw.hpp"

#include "art/palette.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace art::draw {

// t is clamped, so values outside 0..1 give a or b itself. The subtraction is done in int, so a
// falling channel works too: 200 to 100 at t = 0.25 gives 175.
Rgb mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto channel = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(x + (y - x) * t));
    };
    return Rgb{channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// Weighs the gamma-encoded bytes directly, so its result differs from relative_luminance, which
// linearises first; the two are not interchangeable.
double luminance(Rgb c) { return (0.299 * c.r + 0.587 * c.g + 0.114 * c.b) / 255.0; }

namespace {

// Undoes the sRGB transfer curve, giving 0..1. Bytes up to 10 (10 / 255 = 0.039) fall on the
// straight part near black, the rest on the power curve.
double linear(std::uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct Lab {
    double l, a, b;
};

// CIE L*a*b* under D65.
Lab lab(Rgb c) {
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    // Dividing x and z by the white point makes white come out as x = y = z = 1, and so as l = 100
    // with a and b at about 0; y needs no division because its weights already sum to 1.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    // The straight line replaces the cube root near black, where the root is too steep. At t = 0
    // it gives 16 / 116, which makes l exactly 0.
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

}  // namespace

double relative_luminance(Rgb c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }

// The order of the arguments does not matter. The 0.05 keeps the divisor above zero and bounds the
// result: 1 for equal colours, 1.05 / 0.05 = 21 for black on white.
double contrast(Rgb a, Rgb b) {
    const double la = relative_luminance(a), lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The CIEDE2000 difference with its three weighting factors at 1; equal colours give 0. The steps
// follow the standard formula, so its constants belong together and should not be tuned one by
// one.
double delta_e(Rgb x, Rgb y) {
    constexpr double kPi = std::numbers::pi;
    auto deg = [](double r) { return r * 180 / kPi; };
    auto rad = [](double d) { return d * kPi / 180; };
    const Lab p = lab(x), q = lab(y);
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double c_mean7 = std::pow((c1 + c2) / 2, 7);
    // Stretches the a axis for dull colours: g is 0.5 at zero chroma, making a 1.5 times as large,
    // and fades towards 0 as chroma grows.
    const double g = 0.5 * (1 - std::sqrt(c_mean7 / (c_mean7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
    auto hue = [&](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dl = q.l - p.l, dc = cp2 - cp1;
    double dh = 0;
    // Takes the shorter way round the hue circle: 350 to 10 is first -340, then 20. A grey has no
    // hue, so when either chroma is zero the difference stays 0.
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double d_big_h = 2 * std::sqrt(cp1 * cp2) * std::sin(rad(dh) / 2);
    const double l_mean = (p.l + q.l) / 2, cp_mean = (cp1 + cp2) / 2;
    // The sum is left unhalved when a colour is grey: the grey's hue counts as 0, so the sum is
    // simply the other colour's hue.
    double h_mean = h1 + h2;
    if (cp1 * cp2 != 0) {
        // Averages across the 0/360 seam where needed: 350 and 10 lie 340 apart, so the mean is
        // (360 - 360) / 2 = 0 and not 180.
        if (std::abs(h1 - h2) <= 180) h_mean = (h1 + h2) / 2;
        else h_mean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(h_mean - 30)) + 0.24 * std::cos(rad(2 * h_mean)) +
                     0.32 * std::cos(rad(3 * h_mean + 6)) - 0.20 * std::cos(rad(4 * h_mean - 63));
    const double sl = 1 + 0.015 * std::pow(l_mean - 50, 2) / std::sqrt(20 + std::pow(l_mean - 50, 2));
    const double sc = 1 + 0.045 * cp_mean, sh = 1 + 0.015 * cp_mean * t;
    const double cp_mean7 = std::pow(cp_mean, 7);
    // Couples chroma and hue differences for strong colours with a mean hue near 275, the blues;
    // elsewhere the exponential makes it vanish.
    const double rt = -2 * std::sqrt(cp_mean7 / (cp_mean7 + std::pow(25.0, 7))) *
                      std::sin(rad(60 * std::exp(-std::pow((h_mean - 275) / 25, 2))));
    const double tl = dl / sl, tc = dc / sc, th = d_big_h / sh;
    return std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th);
}

std::string css(Rgb c) {
    // Exactly enough for '#', six hex digits and the terminating zero.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

std::string num(double v) {
    // Catches what would print as 0.00, and with it a negative zero such as -0.00.
    if (std::abs(v) < 0.005) return "0";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    // Two decimals are always printed, so the trimming stops at the point at the latest and
    // whole-number zeros survive: 100.00 becomes 100, 12.50 becomes 12.5.
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

Doc::Doc(int w, int h) : w_(w), h_(h) {}

// Ids are unique within one Doc only; two Docs use the same ones. embed relies on the form "d"
// plus a number, so change both together.
std::string Doc::fresh_id() { return cat("d", ++next_id_); }

// Puts a fresh id in place of every {id} in the markup and returns the bare id. The replacement
// contains no brace, so searching again from the same position ends.
std::string Doc::define(std::string_view markup) {
    std::string id = fresh_id();
    std::string text(markup);
    for (auto at = text.find("{id}"); at != std::string::npos; at = text.find("{id}", at))
        text.replace(at, 4, id);
    defs_ += text;
    return id;
}

namespace {

std::string stops_markup(std::span<const Stop> stops) {
    std::string out;
    for (const Stop& s : stops) {
        out += cat("<stop offset='", s.at, "' stop-color='", s.colour, "'");
        if (s.opacity < 1.0) out += cat(" stop-opacity='", s.opacity, "'");
        out += "/>";
    }
    return out;
}

}  // namespace

// Without user_space the end points are fractions of the painted shape's bounding box, so 0,0 to
// 1,1 runs corner to corner; with it they are coordinates in the drawing.
std::string Doc::linear(std::span<const Stop> stops, double x1, double y1, double x2,
                        double y2, bool user_space) {
    std::string id = define(cat("<linearGradient id='{id}' x1='", x1, "' y1='", y1, "' x2='", x2,
                                "' y2='", y2, "'",
                                user_space ? " gradientUnits='userSpaceOnUse'" : "", ">",
                                stops_markup(stops), "</linearGradient>"));
    return cat("url(#", id, ")");
}

std::string Doc::radial(std::span<const Stop> stops, double cx, double cy, double r,
                        bool user_space) {
    std::string id = define(cat("<radialGradient id='{id}' cx='", cx, "' cy='", cy, "' r='", r,
                                "'", user_space ? " gradientUnits='userSpaceOnUse'" : "", ">",
                                stops_markup(stops), "</radialGradient>"));
    return cat("url(#", id, ")");
}

// The flood colour is kept only where the blurred, shifted silhouette lies, then the shape itself
// is merged on top. The filter region adds 30% of the shape's box on each side; a shadow reaching
// further is cut off.
std::string Doc::shadow(double dx, double dy, double blur, Rgb colour, double opacity) {
    std::string id = define(cat(
        "<filter id='{id}' x='-30%' y='-30%' width='160%' height='160%'>"
        "<feGaussianBlur in='SourceAlpha' stdDeviation='", blur, "'/>"
        "<feOffset dx='", dx, "' dy='", dy, "' result='o'/>"
        "<feFlood flood-color='", colour, "' flood-opacity='", opacity, "'/>"
        "<feComposite in2='o' operator='in'/>"
        "<feMerge><feMergeNode/><feMergeNode in='SourceGraphic'/></feMerge></filter>"));
    return cat("url(#", id, ")");
}

// The region adds half the shape's box on each side, so a blur that is wide for a small shape gets
// clipped at its edge.
std::string Doc::blur(double radius) {
    std::string id = define(cat("<filter id='{id}' x='-50%' y='-50%' width='200%' height='200%'>"
                                "<feGaussianBlur stdDeviation='",
                                radius, "'/></filter>"));
    return cat("url(#", id, ")");
}

// Only the outlines of the shapes count for clipping, so whatever fill they carry has no effect.
std::string Doc::clip(std::string_view shapes) {
    std::string id = define(cat("<clipPath id='{id}'>", shapes, "</clipPath>"));
    return cat("url(#", id, ")");
}

// Leaves the Doc unchanged, so more can be put in and finish called again.
std::string Doc::finish() const {
    return cat("<?xml version='1.0' encoding='UTF-8'?>\n"
               "<svg xmlns='http://www.w3.org/2000/svg' width='",
               w_, "' height='", h_, "' viewBox='0 0 ", w_, " ", h_, "'>",
               defs_.empty() ? std::string() : cat("<defs>", defs_, "</defs>"), body_,
               "</svg>\n");
}

// fill and extra go into the markup as given, so extra must be whole attributes, in single quotes
// like the others.
std::string rect(double x, double y, double w, double h, double r, std::string_view fill,
                 std::string_view extra) {
    std::string out = cat("<rect x='", x, "' y='", y, "' width='", w, "' height='", h, "'");
    if (r > 0) out += cat(" rx='", r, "'");
    return cat(out, " fill='", fill, "' ", extra, "/>");
}

std::string circle(double cx, double cy, double r, std::string_view fill, std::string_view extra) {
    return cat("<circle cx='", cx, "' cy='", cy, "' r='", r, "' fill='", fill, "' ", extra, "/>");
}

std::string ellipse(double cx, double cy, double rx, double ry, std::string_view fill,
                    std::string_view extra) {
    return cat("<ellipse cx='", cx, "' cy='", cy, "' rx='", rx, "' ry='", ry, "' fill='", fill,
               "' ", extra, "/>");
}

std::string path(std::string_view d, std::string_view fill, std::string_view extra) {
    return cat("<path d='", d, "' fill='", fill, "' ", extra, "/>");
}

// Starts at the top and goes clockwise, alternating outer and inner points. With points = 4 the
// vertices are 45 degrees apart: i = 0 is r_out above the centre, i = 2 is r_out to its right.
std::string star_d(double cx, double cy, double r_out, double r_in, int points, double rotation) {
    std::string d;
    for (int i = 0; i < points * 2; ++i) {
        double a = (rotation + i * 180.0 / points) * std::numbers::pi / 180.0;
        double r = i % 2 == 0 ? r_out : r_in;
        d += cat(i == 0 ? "M" : "L", cx + r * std::sin(a), " ", cy - r * std::cos(a), " ");
    }
    return d + "Z";
}

// Runs clockwise from the end of the top left corner. r must not exceed half of w or h, or the
// straight sides run backwards.
std::string rounded_d(double x, double y, double w, double h, double r) {
    return cat("M", x + r, " ", y, "H", x + w - r, "A", r, " ", r, " 0 0 1 ", x + w, " ", y + r,
               "V", y + h - r, "A", r, " ", r, " 0 0 1 ", x + w - r, " ", y + h, "H", x + r, "A",
               r, " ", r, " 0 0 1 ", x, " ", y + h - r, "V", y + r, "A", r, " ", r, " 0 0 1 ",
               x + r, " ", y, "Z");
}

namespace {

// Goes character by character, so the '&' of an inserted entity is not escaped again.
std::string escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

// mid_y is the middle of the digits, not the baseline: size 50 at mid_y 43 puts the baseline at
// 60.75. Only content is escaped, not fill or extra.
std::string text(double x, double mid_y, double size, std::string_view fill,
                 std::string_view content, std::string_view extra) {
    // Roboto's capitals and digits stand 0.711 em tall on the baseline, so their middle
    // is 0.355 em above it.
    return cat("<text x='", x, "' y='", mid_y + 0.355 * size,
               "' font-family='Roboto' font-weight='900' font-size='", size,
               "' text-anchor='middle' fill='", fill, "' ", extra, ">", escape(content),
               "</text>");
}

// The edge disc hangs r * 0.1 lower, so the coin needs 1.1 r below cy. The ring's stroke width is
// fixed and does not grow with r.
void coin(Doc& d, double cx, double cy, double r) {
    d.put(circle(cx, cy + r * 0.1, r, css(kCoinEdge)));
    d.put(circle(cx, cy, r, d.linear({{0, kCoinLight}, {0.5, kCoin}, {1, kCoinDeep}}, 0, 0, 0.4, 1)));
    d.put(circle(cx, cy, r * 0.78, "none", cat("stroke='", kCoinRim, "' stroke-width='1.6' stroke-opacity='0.7'")));
    d.put(path(star_d(cx, cy + r * 0.04, r * 0.52, r * 0.22, 5), "#ffffff", "opacity='0.95'"));
    d.put(ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.3, r * 0.16, "#ffffff",
                  cat("opacity='0.7' transform='rotate(-30 ", cx - r * 0.35, " ", cy - r * 0.45, ")'")));
}

// Expects a document made by Doc::finish. Each one embedded in the same outer Doc needs its own
// prefix, and "d" would keep the ids as they are and clash with the outer ones.
std::string embed(std::string_view document, double x, double y, double scale, std::string_view prefix) {
    // The inside of the outer <svg> element: its definitions and shapes.
    const auto open = document.find("<svg");
    // Searching from "<svg" skips the '>' that ends the XML declaration.
    const auto body = document.find('>', open) + 1;
    const auto close = document.rfind("</svg>");
    std::string inner(document.substr(body, close - body));
    // Every id a Doc makes is "d" and a number, defined as id='dN' and used as url(#dN).
    for (std::string_view from : {std::string_view("id='d"), std::string_view("url(#d")}) {
        // Drops the final "d" and adds the prefix, so with prefix "a" id='d1' becomes id='a1'. The
        // search resumes after the replacement, so a prefix that itself begins with "d" is not
        // matched again.
        const std::string to = cat(from.substr(0, from.size() - 1), prefix);
        for (auto at = inner.find(from); at != std::string::npos; at = inner.find(from, at + to.size()))
            inner.replace(at, from.size(), to);
    }
    return cat("<g transform='translate(", x, " ", y, ") scale(", scale, ")'>", inner, "</g>");
}

// The sequence depends only on the starting state, so a picture scatters the same way each time.
// That state must not be zero, because zero maps to itself.
double Scatter::next() {
    // xorshift32: cheap, and good enough to scatter decorations.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Keeps the upper 24 of the 32 bits and divides by 2 to the 24th, so the result is at least 0
    // and below 1.
    return (state_ >> 8) / 16777216.0;
}

}  // namespace art::draw
