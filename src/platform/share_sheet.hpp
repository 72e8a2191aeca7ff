// The platform's share sheet: the game hands it a text to post, and then asks it once a
// frame whether the player is done with it, whether the share went through and over
// which channel. Nothing is delivered as an event.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // Opens the sheet with `text`. The status of an earlier share is forgotten.
    virtual void share(std::string_view text) = 0;
    // Where a popover sheet points (iOS): a region of the display, in its points.
    virtual void set_popover(int x, int y, int w, int h) = 0;
    // Whether the player has closed the sheet since the last share began.
    virtual bool finished() const = 0;
    // Whether that share was sent (false when the player cancelled it).
    virtual bool completed() const = 0;
    // The channel the player chose, by the platform's number for it.
    virtual int channel() const = 0;
    // The platform's own name for a channel number.
    virtual std::string channel_name(int channel) const = 0;
    // The link a shared text should carry in place of the store's, where the platform
    // has its own (a web page shares its own address).
    virtual std::optional<std::string> own_link() const { return std::nullopt; }
};
