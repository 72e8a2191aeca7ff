// The page's side of the browser backend (library.js): drawing on the 2D canvas, the
// art as images, WebAudio, localStorage and the device. Strings pass as UTF-8 pointers.
#pragma once

#include <cstdint>

extern "C" {
// What the page reads of the browser once an animation frame, in one call: the canvas's
// backing store (its CSS size times the device-pixel ratio), the display, the notch and
// the home indicator (CSS pixels), whether a touch phone is held sideways with too little
// height for the game, and whether a picture drawn without its raster has one since
// (the picture on display then wants drawing whole). The game controllers are polled in
// the same call (sw_pad). Fills `out` in the order of PageReading's fields.
void sw_read_page(double* out);
void sw_rest(double ms);  // the loop on a timer every `ms` while the picture stands still; 0 ends it
// Draws a frame's drawings, recorded as numbers (see WebCanvas::Op) with their texts
// NUL-separated in `texts`, in one call. Returns 1 when every picture had its raster.
int sw_draw(const double* commands, int count, const char* texts);
// Art: image `job` is one frame; it is rasterised at `scale` output pixels per unit,
// in the browser's idle time. `urgent`: wanted by a frame on display, before the rest.
void sw_art_add(int job, const char* svg, int w, int h, int urgent);
void sw_art_scale(double scale);
// Sound: clips arrive once the page's audio has started (on the first touch), at its
// rate; the game's mixer then runs in an AudioWorklet, and plays (by clip number, with
// the role's Voicing) and the master volume go to it.
void sw_audio_roles(const char* roles);  // the clips' roles in their order, one a line
void sw_audio_play(int clip, int voicing);
void sw_audio_volume(double volume);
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
void sw_vibrate(int ms);
int sw_reduced_motion();
// Says a text through the page's live region.
void sw_announce(const char* text);
void sw_first_frame();
// While on, the page's hidden text input holds the focus (a phone shows its keyboard for
// it), and what is typed comes back through sw_text.
void sw_text_input(int on);
}
