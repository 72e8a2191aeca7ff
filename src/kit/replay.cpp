/*
 * Packs a replay into a compact byte string, unpacks it again, and wraps the same bytes in base64
 * for text. Writing goes once through the header, the recorded end if there is one, and then the
 * events; reading takes the same fields in the same order, so the two sides must change together.
 * Frames and some positions are stored relative to earlier events, so both sides carry the last
 * frame and last touch position along, and no event can be read without those before it. The
 * writer refuses nothing and clamps or cuts some values to fit, while the reader stops at the
 * first bad value and gives the reason.
 */
#include "kit/replay.hpp"

#include <algorithm>
#include <iterator>

#include "platform/base64.hpp"

namespace {

constexpr std::string_view kMagic = "SWRP";
constexpr std::uint8_t kFormat = 1;
// An event's first byte: its kind in the top three bits, and in the low five the frames
// since the event before (0 to 30), or 31 when a signed varint of them follows.
constexpr int kDeltaBits = 5;
constexpr std::uint8_t kDeltaEscape = 31;
// The values are part of the stored bytes: reordering them would change what existing replays
// mean. The eight of them, 0 to 7, use up the three bits they are given.
enum Tag : std::uint8_t {
    kPress,
    kMove,            // by (dx, dy) from the last position
    kReleaseInPlace,  // where the touch last was
    kRelease,
    kKey,  // one byte: the key's place in kKeys, or kNamedKey and its name's length and bytes
    kQuit,
    kStock,
    kResume,
};
// The keys a game hears, in a fixed order: one byte each in a replay. Only appended to.
constexpr std::string_view kKeys[] = {"Left", "Right",  "Up",     "Down", "Return",       "Space",        "Escape",
                                      "Tab",  "Shift+Tab", "R",   "F",    "B",            "P",            "1",
                                      "2",    "3",      "4",      "5",    "6",            "Start",        "LeftShoulder",
                                      "RightShoulder"};
// Has to stay beyond the last index of kKeys, because the reader tries the table first and only
// then looks for this value.
constexpr std::uint8_t kNamedKey = 0xff;
// In bytes. The writer cuts a longer name to this length, so such a key reads back shortened; the
// reader refuses a longer length.
constexpr std::size_t kMaxKeyName = 64;
// Far beyond any real value, and safe to add and subtract in 64 bits.
constexpr std::int64_t kMaxMagnitude = std::int64_t{1} << 40;

// Seven bits per byte, lowest first, with the high bit set on every byte but the last. 300 becomes
// 0xAC 0x02, and 0 still takes one byte.
void put_varint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Folds the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3. The left shift is done unsigned so that a negative value shifts without
// trouble.
std::uint64_t zigzag(std::int64_t v) { return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63); }
// The inverse: for 3, the half is 1 and the odd bit gives a mask of all ones, so the result is -2.
std::int64_t unzigzag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

// A negative count is written as 0, since cast to unsigned it would become a huge number that the
// reader refuses.
void put_stock(std::string& out, const std::array<std::int64_t, 3>& stock) {
    for (std::int64_t n : stock) put_varint(out, static_cast<std::uint64_t>(std::max<std::int64_t>(n, 0)));
}

// Reads the bytes front to back; the first thing that is wrong is kept in `why`.
struct Reader {
    // Only a view: the caller's bytes must outlive the reader.
    std::string_view bytes;
    std::size_t at = 0;
    std::string why;

    // Returns false so that a check can fail and give its reason in one statement.
    bool fail(std::string reason) {
        if (why.empty()) why = std::move(reason);
        return false;
    }
    bool done() const { return at >= bytes.size(); }
    bool byte(std::uint8_t& out) {
        if (done()) return fail("the replay is cut short");
        out = static_cast<std::uint8_t>(bytes[at++]);
        return true;
    }
    // Takes at most ten bytes, enough for 64 bits; the loop ends before a shift could reach 64,
    // and a tenth byte that still announces another is refused.
    bool varint(std::uint64_t& out) {
        out = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = 0;
            if (!byte(b)) return false;
            out |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0) return true;
        }
        return fail("the replay holds a number too long to be one");
    }
    // Compares with `hi` while still unsigned, so a value past the int64_t range is refused before
    // the cast could make it negative. This needs `hi` to be zero or more.
    bool whole(std::int64_t lo, std::int64_t hi, std::int64_t& out, const char* what) {
        std::uint64_t v = 0;
        if (!varint(v)) return false;
        if (v > static_cast<std::uint64_t>(hi) || static_cast<std::int64_t>(v) < lo)
            return fail(std::string("the replay's ") + what + " is out of range");
        out = static_cast<std::int64_t>(v);
        return true;
    }
    bool signed_whole(std::int64_t& out, const char* what) {
        std::uint64_t v = 0;
        if (!varint(v)) return false;
        out = unzigzag(v);
        if (out > kMaxMagnitude || out < -kMaxMagnitude) return fail(std::string("the replay's ") + what + " is out of range");
        return true;
    }
    // Reads either a place or a move's difference from the last place. The bound is checked before
    // narrowing to int, and x and y are left alone on failure.
    bool position(int& x, int& y) {
        std::int64_t a = 0, b = 0;
        if (!signed_whole(a, "position") || !signed_whole(b, "position")) return false;
        if (a > 1'000'000 || a < -1'000'000 || b > 1'000'000 || b < -1'000'000) return fail("the replay's position is out of range");
        x = static_cast<int>(a);
        y = static_cast<int>(b);
        return true;
    }
    bool stock(std::array<std::int64_t, 3>& out) {
        for (std::int64_t& n : out)
            if (!whole(0, kMaxMagnitude, n, "power-up stock")) return false;
        return true;
    }
};

}  // namespace

std::string replay_to_bytes(const Replay& r) {
    std::string out(kMagic);
    out.push_back(static_cast<char>(kFormat));
    put_varint(out, static_cast<std::uint64_t>(std::max(r.rules, 0)));
    // Anything but 1 is written as 0, because the reader refuses a mode above 1; the opening below
    // is treated the same way.
    out.push_back(static_cast<char>(r.mode == 1 ? 1 : 0));
    put_varint(out, r.seed);
    out.push_back(static_cast<char>(r.opening == 1 ? 1 : 0));
    put_stock(out, r.stock);
    put_varint(out, static_cast<std::uint64_t>(std::max<std::int64_t>(r.end_frame, 0)));
    // The end frame just written doubles as the flag for this block: at 0 nothing follows, and the
    // reader makes the same test.
    if (r.end_frame > 0) {
        for (std::int64_t n : {r.end.score, r.end.result, std::int64_t{r.end.moves}, std::int64_t{r.end.twozerofoureight}})
            put_varint(out, static_cast<std::uint64_t>(std::max<std::int64_t>(n, 0)));
        for (const std::vector<int>& column : r.end.board) {
            // The column's length has one byte, so chips past the 255th are dropped.
            const std::size_t n = std::min<std::size_t>(column.size(), 255);
            out.push_back(static_cast<char>(n));
            for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<char>(std::clamp(column[i], 0, 255)));
        }
    }
    // Starting from 0 makes the first event's difference its own frame number.
    std::int64_t frame = 0;
    int last_x = 0, last_y = 0;
    for (const ReplayEvent& e : r.events) {
        std::uint8_t tag = 0;
        const auto known = std::find(std::begin(kKeys), std::end(kKeys), e.key);
        switch (e.kind) {
            case ReplayEvent::Kind::press: tag = kPress; break;
            case ReplayEvent::Kind::move: tag = kMove; break;
            // A release where the touch last was needs no coordinates. With no touch before it,
            // that place is (0, 0).
            case ReplayEvent::Kind::release: tag = e.x == last_x && e.y == last_y ? kReleaseInPlace : kRelease; break;
            case ReplayEvent::Kind::key: tag = kKey; break;
            case ReplayEvent::Kind::quit: tag = kQuit; break;
            case ReplayEvent::Kind::stock: tag = kStock; break;
            case ReplayEvent::Kind::resume: tag = kResume; break;
        }
        const std::int64_t delta = e.frame - frame;
        frame = e.frame;
        // 31 itself is the escape, so only 0 to 30 fit in the first byte. A first press on frame
        // 12 starts with 0x0C; a move 40 frames later starts with 0x3F, then 0x50, the zigzag of
        // 40. A frame that goes backwards takes the escape too.
        const bool small = delta >= 0 && delta < kDeltaEscape;
        out.push_back(static_cast<char>((tag << kDeltaBits) | (small ? delta : kDeltaEscape)));
        if (!small) put_varint(out, zigzag(delta));
        switch (tag) {
            case kPress:
            case kRelease:
                put_varint(out, zigzag(e.x));
                put_varint(out, zigzag(e.y));
                break;
            case kMove:
                put_varint(out, zigzag(e.x - last_x));
                put_varint(out, zigzag(e.y - last_y));
                break;
            case kKey:
                if (known != std::end(kKeys)) {
                    out.push_back(static_cast<char>(known - std::begin(kKeys)));
                } else {
                    const std::string name = e.key.substr(0, kMaxKeyName);
                    out.push_back(static_cast<char>(kNamedKey));
                    put_varint(out, name.size());
                    out += name;
                }
                break;
            case kStock: put_stock(out, e.stock); break;
            case kResume:
                out.push_back(static_cast<char>(e.opening == 1 ? 1 : 0));
                put_stock(out, e.stock);
                break;
            default: break;
        }
        // Only touch events move the last position. The reader applies the same rule, or later
        // moves would land elsewhere.
        if (e.kind == ReplayEvent::Kind::press || e.kind == ReplayEvent::Kind::move || e.kind == ReplayEvent::Kind::release) {
            last_x = e.x;
            last_y = e.y;
        }
    }
    return out;
}

std::optional<Replay> replay_from_bytes(std::string_view bytes, std::string& why) {
    Reader in{bytes};
    auto refuse = [&]() -> std::optional<Replay> {
        why = in.why;
        return std::nullopt;
    };
    // A shorter input merely compares unequal here, so empty bytes are refused as no replay.
    if (bytes.substr(0, kMagic.size()) != kMagic) {
        why = "not a replay";
        return std::nullopt;
    }
    in.at = kMagic.size();
    Replay r;
    std::uint8_t format = 0, mode = 0, opening = 0;
    std::int64_t rules = 0, end = 0;
    std::uint64_t seed = 0;
    if (!in.byte(format)) return refuse();
    // Checked before any other field, as the layout that follows is only known for this format.
    if (format != kFormat) {
        why = kUnknownReplayFormat;
        return std::nullopt;
    }
    if (!in.whole(0, 1'000'000, rules, "rules version") || !in.byte(mode) || !in.varint(seed) || !in.byte(opening) ||
        !in.stock(r.stock) || !in.whole(0, kMaxMagnitude, end, "end frame"))
        return refuse();
    if (mode > 1 || opening > 1) {
        why = "the replay's mode or opening is not one this game has";
        return std::nullopt;
    }
    r.rules = static_cast<int>(rules);
    r.mode = mode;
    r.seed = seed;
    r.opening = opening;
    r.end_frame = end;
    if (end > 0) {
        std::int64_t moves = 0, made = 0;
        if (!in.whole(0, kMaxMagnitude, r.end.score, "score") || !in.whole(0, kMaxMagnitude, r.end.result, "result") ||
            !in.whole(0, kMaxMagnitude, moves, "moves") || !in.whole(0, kMaxMagnitude, made, "2048s"))
            return refuse();
        r.end.moves = static_cast<int>(moves);
        r.end.twozerofoureight = static_cast<int>(made);
        for (std::vector<int>& column : r.end.board) {
            std::uint8_t n = 0;
            if (!in.byte(n)) return refuse();
            // The counter has the same type as `n`, so even for 255 chips it stops at 255 without
            // wrapping.
            for (std::uint8_t i = 0; i < n; ++i) {
                std::uint8_t level = 0;
                if (!in.byte(level)) return refuse();
                column.push_back(level);
            }
        }
    }
    std::int64_t frame = 0;
    int last_x = 0, last_y = 0;
    // No event count is stored: events run to the last byte, and a replay without any ends right
    // after the header or the recorded end.
    while (!in.done()) {
        std::uint8_t head = 0;
        in.byte(head);
        ReplayEvent e;
        // The escape value has all five low bits set, so it also serves as the mask for them.
        std::int64_t delta = head & kDeltaEscape;
        if (delta == kDeltaEscape && !in.signed_whole(delta, "frame")) return refuse();
        // Both terms are within kMaxMagnitude here, so the sum cannot overflow before it is
        // checked. A frame earlier than the last one is accepted.
        frame += delta;
        if (frame > kMaxMagnitude || frame < -kMaxMagnitude) {
            why = "the replay's frame is out of range";
            return std::nullopt;
        }
        e.frame = frame;
        // Three bits give 0 to 7 and each has its case, so the default is never reached.
        switch (head >> kDeltaBits) {
            case kPress:
            case kRelease:
                e.kind = (head >> kDeltaBits) == kPress ? ReplayEvent::Kind::press : ReplayEvent::Kind::release;
                if (!in.position(e.x, e.y)) return refuse();
                break;
            case kMove: {
                int dx = 0, dy = 0;
                if (!in.position(dx, dy)) return refuse();
                e.kind = ReplayEvent::Kind::move;
                e.x = last_x + dx;
                e.y = last_y + dy;
                break;
            }
            case kReleaseInPlace:
                e.kind = ReplayEvent::Kind::release;
                e.x = last_x;
                e.y = last_y;
                break;
            case kKey: {
                std::uint8_t index = 0;
                if (!in.byte(index)) return refuse();
                e.kind = ReplayEvent::Kind::key;
                if (index < std::size(kKeys)) {
                    e.key = kKeys[index];
                    break;
                }
                if (index != kNamedKey) {
                    why = "the replay names a key this game does not know";
                    return std::nullopt;
                }
                std::int64_t length = 0;
                if (!in.whole(0, kMaxKeyName, length, "key name")) return refuse();
                // Compares with the bytes left, since substr would quietly return a shorter name
                // when the input ends early.
                if (bytes.size() - in.at < static_cast<std::size_t>(length)) {
                    why = "the replay is cut short";
                    return std::nullopt;
                }
                e.key = std::string(bytes.substr(in.at, static_cast<std::size_t>(length)));
                in.at += static_cast<std::size_t>(length);
                break;
            }
            case kQuit: e.kind = ReplayEvent::Kind::quit; break;
            case kStock:
                e.kind = ReplayEvent::Kind::stock;
                if (!in.stock(e.stock)) return refuse();
                break;
            case kResume: {
                std::uint8_t how = 0;
                if (!in.byte(how) || !in.stock(e.stock)) return refuse();
                if (how > 1) {
                    why = "the replay's opening is not one this game has";
                    return std::nullopt;
                }
                e.kind = ReplayEvent::Kind::resume;
                e.opening = how;
                break;
            }
            default: break;
        }
        if (e.kind == ReplayEvent::Kind::press || e.kind == ReplayEvent::Kind::move || e.kind == ReplayEvent::Kind::release) {
            last_x = e.x;
            last_y = e.y;
        }
        r.events.push_back(std::move(e));
    }
    return r;
}

std::string replay_to_text(const Replay& replay) { return base64_encode(replay_to_bytes(replay)); }

// Text that fails to decode gets its own reason; decoded bytes that are no replay get theirs from
// replay_from_bytes.
std::optional<Replay> replay_from_text(std::string_view text, std::string& why) {
    const std::optional<std::string> bytes = base64_decode(text);
    if (!bytes) {
        why = "not a replay (not base64)";
        return std::nullopt;
    }
    return replay_from_bytes(*bytes, why);
}

std::optional<Replay> read_replay_file(std::string_view bytes, std::string& why) {
    std::string_view text = bytes;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    // Raw bytes are passed on untrimmed, because a replay's last byte may happen to equal a space
    // or a line end. The two forms cannot be confused: the base64 text of a replay starts with
    // "U1dS".
    if (bytes.starts_with("SWRP")) return replay_from_bytes(bytes, why);
    return replay_from_text(text, why);
}
