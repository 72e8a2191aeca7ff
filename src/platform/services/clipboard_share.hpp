// The desktop's share sheet: there is no sheet to open, so the text goes onto the
// clipboard for the player to paste wherever they like, a short notice says so, and the
// share is reported completed on the "Clipboard" channel.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/canvas.hpp"
#include "platform/log.hpp"
#include "platform/share_sheet.hpp"

// "Copied to clipboard", shown for a while near the foot of the view once a share went
// onto the clipboard.
class CopiedNotice {
public:
    // How long the notice stays, in frames; it fades out over the last kFade.
    static constexpr int kFrames = 120, kFade = 20;
    void show() { frames_ = kFrames; }
    // Adds the notice near the foot of `view` to the frame just recorded, while it
    // lasts, and counts it down. Call once after every frame.
    void draw(Canvas& canvas, const View& view);
    bool showing() const { return frames_ > 0; }

private:
    int frames_ = 0;
};

class ClipboardShareSheet : public ShareSheet {
public:
    // The clipboard's channel number: none of the phone platforms' channels.
    static constexpr int kChannel = 100;
    static constexpr int kNoticeFrames = CopiedNotice::kFrames;

    // Puts a text on the system clipboard; false when the clipboard could not take it.
    using Clipboard = std::function<bool(std::string_view text)>;
    ClipboardShareSheet(Clipboard clipboard, Log& log) : clipboard_(std::move(clipboard)), log_(log) {}

    // Copies the text and reports the share finished at once: completed when the copy
    // worked, not completed (and a log line) when it did not.
    void share(std::string_view text) override;
    void set_popover(int, int, int, int) override {}
    bool finished() const override { return finished_; }
    bool completed() const override { return completed_; }
    int channel() const override { return kChannel; }
    std::string channel_name(int channel) const override;

    // Adds "Copied to clipboard" near the foot of `view` to the frame just recorded,
    // while the notice lasts, and counts it down. Call once after every frame.
    void draw_notice(Canvas& canvas, const View& view) { notice_.draw(canvas, view); }
    bool notice_showing() const { return notice_.showing(); }

private:
    Clipboard clipboard_;
    Log& log_;
    bool finished_ = false, completed_ = false;
    CopiedNotice notice_;
};
