/*
 * Composes the text that goes out with a share and names the channel it went to, asking the share
 * sheet for a link of its own and for channels without a fixed number.
 */
#include "screens/gameover/share.hpp"

#include "build_settings.hpp"
#include "platform/share_sheet.hpp"

std::string share_text(std::int64_t bestscore2, const ShareSheet* sheet) {
    const std::string text = "My best score on Stackwell is " + std::to_string(bestscore2) + ". Do you think you can beat it?";
    const std::optional<std::string> own = sheet ? sheet->own_link() : std::nullopt;
    // The store link replaces only a missing value: a sheet that returns an empty string keeps it,
    // and the text then ends at the question.
    const std::string link = own.value_or(settings::kStoreLink);
    return link.empty() ? text : text + " " + link;  // no dangling space without a link
}

std::string share_channel_name(const ShareSheet& sheet, int channel) {
    switch (channel) {
        case 0: return "Facebook";
        case 1: return "Twitter";
        case 3: return "Messages";
        case 4: return "Mail";
        case 10: return "Flickr";
        case 11: return "Vimeo";
        default: return sheet.channel_name(channel);
    }
}
