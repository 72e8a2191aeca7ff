/*
 * Shares a text by passing it to the clipboard function and, if that succeeds, starts a notice
 * that draw() paints and counts down frame by frame.
 */
#include "platform/services/clipboard_share.hpp"

#include <algorithm>

namespace {
constexpr double kNoticeW = 420, kNoticeH = 72, kNoticeFromFoot = 150, kNoticeText = 32;
constexpr Rgb kNoticeFill{46, 36, 96}, kNoticeInk{255, 255, 255};
}  // namespace

void ClipboardShareSheet::share(std::string_view text) {
    finished_ = true;
    // An unset clipboard function counts as a failed copy.
    completed_ = clipboard_ && clipboard_(text);
    if (completed_)
        notice_.show();
    else
        log_.write("share: the clipboard did not take the text");
}

std::string ClipboardShareSheet::channel_name(int channel) const {
    return channel == kChannel ? "Clipboard" : "channel " + std::to_string(channel);
}

void CopiedNotice::draw(Canvas& canvas, const View& view) {
    if (frames_ <= 0) return;
    // Full strength until the last kFade frames: with 10 of 20 left, fade is 0.5 and the panel's
    // alpha 0.45.
    const double fade = std::min(1.0, static_cast<double>(frames_) / kFade);
    const double cx = view.x + view.w / 2, cy = view.y + view.h - kNoticeFromFoot;
    canvas.rect({cx - kNoticeW / 2, cy - kNoticeH / 2, cx + kNoticeW / 2, cy + kNoticeH / 2}, kNoticeFill, 0.9 * fade);
    canvas.text("Copied to clipboard", cx, cy, kNoticeText, kNoticeInk, fade);
    --frames_;
}
