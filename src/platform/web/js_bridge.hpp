// The page's side of the browser backend (library.js): drawing on the 2D canvas, the
// art as images, WebAudio, localStorage and the device. Strings pass as UTF-8 pointers.
#pragma once

#include <cstdint>

extern "C" {
// Canvas: the backing store is the canvas's CSS size times the device-pixel ratio.
int sw_canvas_width();
int sw_canvas_height();
void sw_begin(int window_rgb, int background_rgb, double left, double top, double width, double height, int fills);
// Lays the background again in one rectangle of the kept picture and clips to it.
void sw_begin_within(int background_rgb, double x, double y, double w, double h);
void sw_end();
void sw_rect(double x, double y, double w, double h, int rgb, double alpha);
void sw_gradient(double x, double y, double w, double h, int top_rgb, int bottom_rgb, double alpha);
void sw_text(const char* text, double x, double y, double pixels, int rgb, double alpha, int align);
// Art: image `job` is one frame; it is rasterised at `scale` output pixels per unit.
void sw_art_add(int job, const char* svg, int w, int h);
void sw_art_scale(double scale);
// Whether the frame just drawn had every picture (a picture not decoded yet is skipped).
int sw_frame_complete();
void sw_sprite(int job, double x, double y, double ox, double oy, double w, double h, double xscale, double yscale,
               double angle, double alpha, int white);
// Sound: clips arrive once the page's audio has started (on the first touch). The bus
// ends in a wave shaper with the limiter's `curve` over [-range, range]. A play takes
// chain voice `voice` (-1 none); a faded voice goes quiet over `seconds`.
void sw_audio_bus(const float* curve, int points, double range);
void sw_audio_clip(int clip, const std::int16_t* samples, int count, int rate);
void sw_audio_play(int clip, double volume, int voice);
void sw_audio_fade(int voice, double seconds);
// Storage: a value is malloc'd (the caller frees it), or null when missing.
// The value of `key` as UTF-8 (malloc'ed; null for none) and its length in `bytes`, NUL
// bytes included. A value that UTF-8 cannot hold as it is (a lone surrogate) ends in an
// extra NUL, so that every reader takes it for damaged and keeps it aside.
char* sw_storage_get(const char* key, int* bytes);
int sw_storage_set(const char* key, const char* value);
// Copies the value of `from` to `to` as the browser holds it (a value that is not valid
// UTF-8 text, or holds a NUL, would not survive a trip through C strings): 1 when copied
// or there is nothing to copy, 0 when the browser refused it.
int sw_storage_copy(const char* from, const char* to);
// Network: a fetch whose answer comes back through sw_fetch_done(id, status, body,
// retry_after); status 0 for none (no connection, 15 s passed, more than 1 MiB).
// `headers` are "Name: value" lines. The page's origin is malloc'd (the caller frees it).
void sw_fetch(int id, const char* method, const char* url, const char* headers, const char* body);
char* sw_page_origin();
// Device.
double sw_display_width();
double sw_display_height();
int sw_online();
void sw_open_url(const char* url);
void sw_message(const char* text);
// Shares a text (and the link it carries) through the browser's share sheet (1), or puts
// it on the clipboard (2); 0 when the browser has neither. sw_share_state then answers
// 0 while under way, 1 shared, 2 copied, 3 cancelled, 4 failed.
int sw_share(const char* text, const char* link);
int sw_share_state();
// The page's own address, without its query; malloc'd (the caller frees it).
char* sw_page_link();
// The notch (0) or the home indicator (1), in CSS pixels.
double sw_safe_inset(int bottom);
void sw_vibrate(int ms);
int sw_reduced_motion();
// Says a text through the page's live region.
void sw_announce(const char* text);
void sw_first_frame();
// Reads the browser's game controllers and calls sw_pad for each button newly pressed
// on the one played with (the first that sends input); its left stick works as a d-pad.
void sw_poll_pads();
}
