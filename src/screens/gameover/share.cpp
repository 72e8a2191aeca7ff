/*
 * Builds the messages that ShareButton hands to the share sheet and names the channel a share went
 * through. Both messages end in with_link, which appends the sheet's own link or else the store
 * link.
 */
#include "screens/gameover/share.hpp"

#include "build_settings.hpp"
#include "platform/share_sheet.hpp"

namespace {

std::string with_link(const std::string& text, const ShareSheet* sheet) {
    const std::optional<std::string> own = sheet ? sheet->own_link() : std::nullopt;
    // The store link is used only when the sheet gives no link at all; an own link that is present
    // but empty leaves the text bare.
    const std::string link = own.value_or(settings::kStoreLink);
    return link.empty() ? text : text + " " + link;  // no dangling space without a link
}

}  // namespace

std::string share_text(std::int64_t bestscore2, const ShareSheet* sheet) {
    return with_link("My best score on Stackwell is " + std::to_string(bestscore2) + ". Do you think you can beat it?",
                     sheet);
}

std::string daily_share_text(const std::string& date, std::int64_t points_per_move, long long rank,
                             const ShareSheet* sheet) {
    std::string text = "Stackwell daily " + date + ": " + std::to_string(points_per_move) + " points per move";
    // A rank of 0 means unranked: ShareButton passes it for every daily game but the ranked one.
    if (rank > 0) text += ", rank " + std::to_string(rank);
    return with_link(text, sheet);
}

std::string share_channel_name(const ShareSheet& sheet, int channel) {
    switch (channel) {
        case 0: return "Facebook";
        case 1: return "Twitter";
        case 3: return "Messages";
        case 4: return "Mail";
        case 10: return "Flickr";
        case 11: return "Vimeo";
        // Numbers without a fixed name here, 2 among them, are left to the sheet.
        default: return sheet.channel_name(channel);
    }
}
