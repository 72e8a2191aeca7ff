// The desktop's share sheet: the clipboard takes the text, a notice says so for a
// moment, and the share counts as sent on the "Clipboard" channel.
#include "platform/services/clipboard_share.hpp"

#include <gtest/gtest.h>

#include "platform/display_list.hpp"

namespace {

// Runs the share sheet with a lambda in place of the system clipboard, whose bool answer decides
// whether the share counts as completed. The notice is observed by drawing it: each round hands
// draw_notice a fresh DisplayList, so the result is the number of frames that showed the text,
// with nothing left over from the frame before.
int notices(ClipboardShareSheet& sheet, int frames) {
    int shown = 0;
    for (int k = 0; k < frames; ++k) {
        DisplayList frame;
        frame.begin({}, {}, {});
        sheet.draw_notice(frame, {});
        for (const DrawCommand& c : frame.commands()) shown += c.type == DrawCommand::Type::Text && c.name == "Copied to clipboard";
    }
    return shown;
}

TEST(ClipboardShareSheet, CopiesTheTextAndReportsACompletedShare) {
    Log log;
    std::string clipboard;
    ClipboardShareSheet sheet([&](std::string_view text) { clipboard = text; return true; }, log);
    EXPECT_FALSE(sheet.finished());
    sheet.share("My best score on Stackwell is 10");
    EXPECT_EQ(clipboard, "My best score on Stackwell is 10");
    EXPECT_TRUE(sheet.finished());
    EXPECT_TRUE(sheet.completed());
    EXPECT_EQ(sheet.channel_name(sheet.channel()), "Clipboard");
    // Thirty frames past the notice's length are drawn, so a notice that stayed too long would
    // push the count above kNoticeFrames. Drawing is what uses up its time.
    EXPECT_EQ(notices(sheet, ClipboardShareSheet::kNoticeFrames + 30), ClipboardShareSheet::kNoticeFrames);
    EXPECT_FALSE(sheet.notice_showing());
}

TEST(ClipboardShareSheet, AClipboardThatRefusesTheTextIsNoCompletedShare) {
    Log log;
    ClipboardShareSheet sheet([](std::string_view) { return false; }, log);
    sheet.share("text");
    EXPECT_TRUE(sheet.finished());
    EXPECT_FALSE(sheet.completed());
    EXPECT_EQ(notices(sheet, 5), 0);
    EXPECT_EQ(log.take().size(), 1u);
}

}  // namespace
