// Looks at the painted art outside the game: rasterises every sprite frame into one
// contact sheet, or a mock-up of the game screen, as PNG files.
//   art_sheet sheet OUT.png [NAME_PREFIX [ZOOM]]
//   art_sheet mock OUT.png [BOARD 0..9] [CHIPS 0..9] [BACKGROUND -1..2] [TIMER 0/1]
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/catalogue.hpp"
#include "platform/geometry.hpp"

namespace {

// Draws one SVG document into the rectangle (x, y, w, h) of the cairo context.
bool draw_svg(cairo_t* cr, const std::string& doc, double x, double y, double w, double h) {
    // GLib needs this to be null before the call; when a call fails and sets it, the message is
    // ours to free.
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(doc.data()), doc.size(), &error);
    if (!handle) {
        std::fprintf(stderr, "parse: %s\n", error ? error->message : "?");
        if (error) g_error_free(error);
        return false;
    }
    // The document is scaled to fit this rectangle. The clip cuts off whatever falls outside it,
    // and the save and restore keep that clip from limiting later drawing on the same context.
    RsvgRectangle viewport{x, y, w, h};
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_restore(cr);
    if (!ok) {
        std::fprintf(stderr, "render: %s\n", error ? error->message : "?");
        if (error) g_error_free(error);
    }
    g_object_unref(handle);
    return ok;
}

// The y given is the text's baseline, not its top: sheet passes row_y + 16, inside the 24 pixels
// it leaves above the frames.
void label(cairo_t* cr, double x, double y, const std::string& s) {
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 14);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

void checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // A square is drawn if its near edge is inside, and the clip trims the last one: a width of 20
    // gives squares at 0, 8 and 16, the third cut to 4 pixels.
    for (int j = 0; j * 8 < h; ++j)
        for (int i = 0; i * 8 < w; ++i) {
            double v = (i + j) % 2 ? 0.86 : 0.93;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x + i * 8, y + j * 8, 8, 8);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// Works in two passes, because the image's height is known only once the sprites have their
// places: the first loop records positions, the later ones draw. A frame that fails is reported
// and counted while the rest are still drawn, and the result is then 1. An empty prefix matches
// every name.
int sheet(const char* out, std::string prefix, double zoom) {
    const double kWidth = zoom > 1 ? 1000 : 2200, kGap = 10;
    struct Placed { const art::Sprite* s; int frame; double x, y, w, h; };
    std::vector<Placed> placed;
    std::vector<std::pair<double, double>> labels;
    std::vector<std::string> label_text;
    // Sprites flow left to right like words, each under its label; a sprite whose
    // frames do not fit one row starts a row of its own and wraps.
    double x = 10, row_y = 10, row_h = 0;
    for (const art::Sprite& s : art::sprites()) {
        if (!std::string(s.name).starts_with(prefix)) continue;
        // At zoom 1 a sprite 640 wide is shown at 0.4 of its size, 256 pixels, while one 96 wide
        // keeps its size.
        double scale = (s.w >= 500 ? 0.4 : 1.0) * zoom;
        double w = s.w * scale, h = s.h * scale;
        // Room for the frames with their gaps: 4 frames of 96 take 4 * 106 = 424. The cap lets a
        // group that starts at x = 10 end 10 pixels short of the right edge.
        double group_w = std::min(kWidth - 20, s.frames * (w + kGap));
        // Allows about 8 pixels a character for the label, so a long name over a small sprite does
        // not run into the next label.
        group_w = std::max(group_w, 8.0 * (s.name.size() + 8));
        if (x + group_w > kWidth) { x = 10; row_y += row_h + 2 * kGap; row_h = 0; }
        labels.emplace_back(x, row_y + 16);
        label_text.push_back(std::string(s.name) + " " + std::to_string(s.frames) + "x " +
                             std::to_string(s.w) + "x" + std::to_string(s.h));
        double fx = x, fy = row_y + 24;
        for (int f = 0; f < s.frames; ++f) {
            // Ten frames 300 wide on the 2200 page are capped at 2180: the seventh ends 2160 from
            // the group's left, the eighth would end at 2470, so it starts a second line.
            if (fx + w > x + group_w + 1) { fx = x; fy += h + kGap; }
            placed.push_back({&s, f, fx, fy, w, h});
            fx += w + kGap;
        }
        // Measured from the row's top, so it takes in the label band and any wrapped lines, and
        // the next row clears the tallest group.
        row_h = std::max(row_h, fy + h - row_y);
        x += group_w + 3 * kGap;
    }
    double y = row_y + row_h + 10;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, y);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (std::size_t i = 0; i < labels.size(); ++i) label(cr, labels[i].first, labels[i].second, label_text[i]);
    int failures = 0;
    for (const Placed& p : placed) {
        checker(cr, p.x, p.y, p.w, p.h);
        if (!draw_svg(cr, art::svg(*p.s, p.frame), p.x, p.y, p.w, p.h)) {
            std::fprintf(stderr, "  in %s frame %d\n", std::string(p.s->name).c_str(), p.frame);
            ++failures;
        }
    }
    cairo_surface_write_to_png(surface, out);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return failures == 0 ? 0 : 1;
}

// The sprite's origin lands on (x, y), so ox and oy are taken off to find its top left corner. An
// unknown name is reported and skipped, and mock carries on.
void sprite(cairo_t* cr, std::string_view name, int frame, double x, double y) {
    const art::Sprite* s = art::find(name);
    if (!s) { std::fprintf(stderr, "no sprite %s\n", std::string(name).c_str()); return; }
    draw_svg(cr, art::svg(*s, frame), x - s->ox, y - s->oy, s->w, s->h);
}

// Text as the game draws it: Roboto Black, centred on (x, y).
void game_text(cairo_t* cr, const std::string& s, double x, double y, double size,
               const char* colour) {
    // The document covers the whole design area, so its units are the canvas's pixels. SVG places
    // text by its baseline, hence the shift down: size 40 at y 110 gives 124.2. The string goes
    // into the markup as it is, so it must hold no < or &; mock passes only digits.
    std::string doc =
        "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(kDesignW) + "' height='" +
        std::to_string(kDesignH) + "'><text x='" +
        std::to_string(x) + "' y='" + std::to_string(y + 0.355 * size) +
        "' font-family='Roboto' font-weight='900' text-anchor='middle' font-size='" +
        std::to_string(size) + "' fill='" + colour + "'>" + s + "</text></svg>";
    draw_svg(cr, doc, 0, 0, kDesignW, kDesignH);
}

// Paints from back to front, so the order of the calls decides what covers what.
int mock(const char* out, int board, int chips, int bg, bool timer) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kDesignW, kDesignH);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (bg >= 0) sprite(cr, "spr_bg_picture" + std::to_string(bg), 0, 0, 0);
    // Board 0 has a sprite of its own; boards 1 to 9 are frames 0 to 8 of spr_boards.
    if (board == 0) sprite(cr, "spr_board_default", 0, 20, 232);
    else sprite(cr, "spr_boards", board - 1, 20, 232);
    sprite(cr, "spr_hud_bar", timer ? 1 : 0, 0, 0);
    sprite(cr, "spr_coin_counter", 0, 0, 0);
    game_text(cr, "128", 55 + 0, 36, 30, "#ffffff");
    sprite(cr, "spr_options_button", 0, 564, 0);
    game_text(cr, "1234567", 180, 110, 40, "#ffffff");
    game_text(cr, timer ? "2345678" : "42", 460, 110, 40, "#ffffff");
    if (timer) {
        const char* names[] = {"spr_pu_freezer", "spr_pu_booster", "spr_pu_popper"};
        const char* flash[] = {"spr_pu_freezer_flash", "", ""};
        for (int i = 0; i < 3; ++i) {
            sprite(cr, names[i], 0, 20 + 84 * i, 152);
            if (*flash[i]) sprite(cr, flash[i], 0, 20 + 84 * i, 152);
            game_text(cr, std::to_string(3 + i * 4), 20 + 84 * i + 70, 218, 22, "#464545");
        }
        sprite(cr, "spr_clock", 0, 470, 158);
        game_text(cr, "12", 575, 190, 44, "#464545");
        sprite(cr, "spr_new_best", 0, 560, 64);
    }
    std::string chip_sheet = "spr_chip_set" + std::to_string(chips);
    // A few stacks: column k holds the levels listed bottom first.
    std::vector<std::vector<int>> columns = {{10, 9, 3}, {0, 1, 2, 3, 4}, {5, 6, 7, 8},
                                             {8, 7}, {}, {4, 3, 2, 1, 0, 6, 9}};
    // Chips rise 96 pixels a level from y = 912, so the seven in the last column reach 912 - 576 =
    // 336. The fifth column is empty, and the lifted chip below hangs over it at x = 424.
    for (int k = 0; k < 6; ++k)
        for (int r = 0; r < static_cast<int>(columns[k].size()); ++r)
            sprite(cr, chip_sheet, columns[k][r], 40 + 96 * k, 912 - 96 * r);
    sprite(cr, chip_sheet, 2, 40 + 96 * 4, 235);  // a lifted chip hovering
    sprite(cr, "spr_sparkle", 0, 40 + 96 * 4 + 40, 1056);
    sprite(cr, "spr_multiplier", 3, 300, 520);
    sprite(cr, "spr_burst", 2, 176, 700);
    sprite(cr, "spr_star", 9, 80, 260);
    cairo_surface_write_to_png(surface, out);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "sheet") return sheet(argv[2], argc > 3 ? argv[3] : "", argc > 4 ? std::atof(argv[4]) : 1.0);
    if (argc >= 3 && std::string(argv[1]) == "mock") {
        // An argument left out takes its fallback, so a bare mock shows board 0, chip set 0, no
        // background and the timer layout.
        auto arg = [&](int i, int fallback) { return argc > i ? std::atoi(argv[i]) : fallback; };
        return mock(argv[2], arg(3, 0), arg(4, 0), arg(5, -1), arg(6, 1) != 0);
    }
    std::fprintf(stderr, "usage: art_sheet sheet OUT.png [PREFIX] | mock OUT.png [BOARD CHIPS BG TIMER]\n");
    // Wrong usage gives 2, apart from the 1 that sheet returns when a frame fails to draw.
    return 2;
}
