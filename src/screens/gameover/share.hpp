// What the game over's share button posts and how it names the channel it went out on.
#pragma once

#include <cstdint>
#include <string>

class ShareSheet;

// "My best score on Stackwell is " N ". Do you think you can beat it? " and the link:
// the store's (a build setting), or where the sheet asks for its own (a web page shares
// its address); with neither, the text ends at the question. N is the best timer result
// in either mode.
std::string share_text(std::int64_t bestscore2, const ShareSheet* sheet = nullptr);

// A daily game's result: "Stackwell daily " DATE ": " N " points per move", then
// ", rank " R when the server has ranked it (R above 0), and the link as above.
std::string daily_share_text(const std::string& date, std::int64_t points_per_move, long long rank,
                             const ShareSheet* sheet = nullptr);

// The channel's name: the common ones by their fixed numbers (0 Facebook, 1 Twitter,
// 3 Messages, 4 Mail, 10 Flickr, 11 Vimeo), any other by the sheet's own name for it.
std::string share_channel_name(const ShareSheet& sheet, int channel);
