/*
 * Turns the game's drawing, sound, storage and sharing into calls to the page's script. The canvas
 * only records: each drawing becomes numbers in commands_, with its text in texts_, until flush
 * hands both over in one call. Pictures are known to the page by job number and are handed over
 * once, either ahead of time by prepare or urgently when first drawn. Storage passes every save
 * through put, which logs a refusal and has the player told, while the share sheet asks the page
 * for its state whenever the game asks.
 */
#include "platform/web/web_backend.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/web/js_bridge.hpp"

namespace {

// Packs a colour into one number, red highest: 255, 128, 0 becomes 0xFF8000, which a double
// carries exactly.
int rgb(Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }

// The most landscape a page gets: a wider window shows the portrait game letterboxed.
constexpr double kWidestAspect = 3.0 / 4.0;

constexpr const char* kCannotKeepProgress =
    "This browser cannot keep your progress: its storage is full or turned off. You can play on, but coins, "
    "items and best scores will be gone when you leave.";

}  // namespace

PageReading PageReading::read() {
    // The array's length and order must match what sw_read_page fills and the order of
    // PageReading's fields.
    double v[8] = {};
    sw_read_page(v);
    return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
}

// Numbers every frame of every sprite in one run, so a sprite needs only its first job: sprites of
// 3 and 2 frames get jobs 0 to 2 and 3 to 4.
WebCanvas::WebCanvas(SpriteCatalogue sprites, Log& log) : sprites_(std::move(sprites)), log_(log) {
    for (const Sprite& s : sprites_.sprites) {
        by_name_.emplace(s.name, Named{&s, static_cast<int>(jobs_.size())});
        for (int f = 0; f < s.frames; ++f) jobs_.push_back({&s, f});
    }
}

// Marks the job before handing it over, so that neither prepare nor sprite sends the same picture
// twice. The job's index is also the number that Sprite commands refer to.
void WebCanvas::hand(int job, bool urgent) {
    Job& j = jobs_[job];
    j.handed = true;
    sw_art_add(job, sprites_.svg(*j.sprite, j.frame).c_str(), j.sprite->w, j.sprite->h, urgent ? 1 : 0);
}

// Hands over up to `most` pictures not handed yet and returns how many, so a caller can spread the
// work. A negative frame means all of them: for a sprite of 4 frames whose first job is 3, frame
// -1 covers jobs 3 to 6 and frame 2 only job 5.
int WebCanvas::prepare(std::string_view name, int frame, int most) {
    auto it = by_name_.find(name);
    if (it == by_name_.end() || frame >= it->second.sprite->frames) return 0;
    const int first = it->second.first_job + std::max(frame, 0);
    const int end = frame < 0 ? it->second.first_job + it->second.sprite->frames : first + 1;
    int handed = 0;
    for (int job = first; job < end && handed < most; ++job) {
        if (jobs_[job].handed) continue;
        hand(job, false);
        ++handed;
    }
    return handed;
}

// Commands lie end to end in one array with no lengths between them, so the count and order of
// numbers for each Op must agree with what the page's script reads.
void WebCanvas::put(Op op, std::initializer_list<double> numbers) {
    commands_.push_back(static_cast<double>(op));
    commands_.insert(commands_.end(), numbers);
}

void WebCanvas::flush() {
    // With nothing recorded, as when a partial redraw fell outside the view, complete_ keeps its
    // last value.
    if (commands_.empty()) return;
    texts_.push_back('\0');
    const bool drawn = sw_draw(commands_.data(), static_cast<int>(commands_.size()), texts_.data()) != 0;
    // A partial redraw leaves the rest of the picture as it was, pictures missing or not.
    complete_ = whole_ ? drawn : complete_ && drawn;
    commands_.clear();
    texts_.clear();
    whole_ = false;
}

void WebCanvas::fit(const View& view) {
    port_ = PortMap::fit(view, out_w_, out_h_);
    // The page is told of the scale only when it changes, since its pictures are rasterised for
    // that scale.
    if (port_.scale != scale_) {
        scale_ = port_.scale;
        sw_art_scale(scale_);
    }
    clipped_out_ = false;
}

void WebCanvas::begin(const View& view, Rgb background, Rgb window) {
    fit(view);
    whole_ = true;
    put(Op::Begin, {double(rgb(window)), double(rgb(background)), port_.left, port_.top, view.w * port_.scale,
                    view.h * port_.scale, port_.fills_output() ? 1.0 : 0.0});
}

void WebCanvas::begin_within(const View& view, Rgb background, Rgb, const Box& region) {
    // Only the part of the region inside the view is redrawn: a view ending at pixel 300 and a
    // region from 250 to 400 give a strip 50 wide. When nothing is left, clipped_out_ makes every
    // drawing call and end do nothing, so no End is recorded without its Within.
    fit(view);
    const Box area = port_.view_pixels(), wanted = port_.to_output_pixels(region);
    const Box clip{std::max(area.left, wanted.left), std::max(area.top, wanted.top), std::min(area.right, wanted.right),
                   std::min(area.bottom, wanted.bottom)};
    clipped_out_ = clip.empty();
    if (!clipped_out_)
        put(Op::Within, {double(rgb(background)), clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top});
}

void WebCanvas::end() {
    if (!clipped_out_) put(Op::End, {});
}

void WebCanvas::sprite(std::string_view name, int frame, double x, double y, const SpriteDraw& how) {
    if (clipped_out_) return;
    if (how.alpha <= 0 || how.xscale == 0 || how.yscale == 0) return;
    auto it = by_name_.find(name);
    if (it == by_name_.end()) {
        // An unknown name is logged once, not on every frame that draws it.
        if (std::find(unknown_names_.begin(), unknown_names_.end(), name) == unknown_names_.end()) {
            unknown_names_.emplace_back(name);
            log_.write("art: no picture named " + std::string(name));
        }
        return;
    }
    const Sprite& s = *it->second.sprite;
    // Wraps the frame into range from either side: of 5 frames, 7 draws frame 2 and -1 draws frame
    // 4.
    const int job = it->second.first_job + ((frame % s.frames) + s.frames) % s.frames;
    if (!jobs_[job].handed) {
        // The first of its frames to be drawn: the others are likely next.
        if (std::none_of(jobs_.begin() + it->second.first_job, jobs_.begin() + it->second.first_job + s.frames,
                         [](const Job& j) { return j.handed; }))
            first_drawn_.push_back(s.name);
        hand(job, true);
    }
    // Position, origin and size go over in output pixels, while the sprite's own stretch and angle
    // go separately for the page to apply.
    const double k = port_.scale;
    const Vec2 at = port_.to_output({x, y});
    put(Op::Sprite, {double(job), at.x, at.y, s.ox * k, s.oy * k, s.w * k, s.h * k, how.xscale, how.yscale, how.angle,
                     std::min(how.alpha, 1.0), how.white ? 1.0 : 0.0});
}

void WebCanvas::rect(const Box& box, Rgb colour, double alpha) {
    if (clipped_out_) return;
    if (alpha <= 0 || box.empty()) return;
    // Both corners are mapped and the size is taken from their difference, so the rectangle ends
    // exactly where its mapped corner lies.
    const Vec2 a = port_.to_output({box.left, box.top});
    const Vec2 b = port_.to_output({box.right, box.bottom});
    put(Op::Rect, {a.x, a.y, b.x - a.x, b.y - a.y, double(rgb(colour)), std::min(alpha, 1.0)});
}

void WebCanvas::gradient(const Box& box, Rgb top, Rgb bottom, double alpha) {
    if (clipped_out_) return;
    if (alpha <= 0 || box.empty()) return;
    const Vec2 a = port_.to_output({box.left, box.top});
    const Vec2 b = port_.to_output({box.right, box.bottom});
    put(Op::Gradient, {a.x, a.y, b.x - a.x, b.y - a.y, double(rgb(top)), double(rgb(bottom)), std::min(alpha, 1.0)});
}

void WebCanvas::text(std::string_view text, double x, double y, double size, Rgb colour, double alpha, Align align) {
    if (clipped_out_) return;
    if (alpha <= 0 || size <= 0) return;
    const Vec2 at = port_.to_output({x, y});
    const int a = align == Align::Left ? 0 : align == Align::Right ? 2 : 1;
    // The text's place in `texts_`: NUL-separated, so a text holding a NUL ends there.
    const double offset = static_cast<double>(texts_.size());
    texts_.append(text.substr(0, text.find('\0')));
    texts_.push_back('\0');
    // The font size is rounded to whole output pixels, so size 15 at scale 1.5 is drawn at 23.
    put(Op::Text, {offset, at.x, at.y, std::round(size * port_.scale), double(rgb(colour)), std::min(alpha, 1.0), double(a)});
}

// Runs once, however often it is called. The roles go over in catalogue order, one a line with no
// newline at the end, because play names a clip by its index in that same list. The volume set so
// far follows.
void WebAudio::started() {
    if (started_) return;
    started_ = true;
    std::string roles;
    for (std::string_view role : sounds_.roles) roles.append(role).push_back('\n');
    if (!roles.empty()) roles.pop_back();
    sw_audio_roles(roles.c_str());
    sw_audio_volume(recorded_.master_volume());
}

void WebAudio::play(std::string_view role) {
    // Recorded first, so a play counts there even when the sound is muted or the role has no clip.
    recorded_.play(role);
    if (recorded_.master_volume() <= 0) return;
    auto it = std::find(sounds_.roles.begin(), sounds_.roles.end(), role);
    if (it == sounds_.roles.end()) return;
    const Voicing voicing = sounds_.voicing ? sounds_.voicing(role) : Voicing::Free;
    sw_audio_play(static_cast<int>(it - sounds_.roles.begin()), static_cast<int>(voicing));
}

void WebAudio::set_master_volume(double volume) {
    // Clamped before it is recorded, so 1.4 is kept as 1, and the page is sent the recorded value.
    recorded_.set_master_volume(std::clamp(volume, 0.0, 1.0));
    sw_audio_volume(recorded_.master_volume());
}

namespace {

// The prefix keeps the game's files apart from other keys of the same browser storage: "cu.ini" is
// kept under "stackwell/cu.ini".
std::string key_of(const std::string& name) { return "stackwell/" + name; }

// The stored text of `name`, or nothing when there is none.
std::optional<std::string> stored(const std::string& name) {
    int bytes = 0;
    char* value = sw_storage_get(key_of(name).c_str(), &bytes);
    if (!value) return std::nullopt;
    // Built from the reported length, not up to the first NUL, so a damaged value is seen whole.
    // An empty value still counts as stored, unlike a missing one.
    std::string text(value, static_cast<std::size_t>(std::max(bytes, 0)));
    std::free(value);
    return text;
}

}  // namespace

IniDoc WebStorage::read(const std::string& name) {
    const std::optional<std::string> text = stored(name);
    return text ? IniDoc::parse(*text) : IniDoc{};
}

bool WebStorage::write(const std::string& name, const IniDoc& doc) { return put(name, doc.to_bytes()); }

bool WebStorage::back_up(const std::string& name) {
    // After the newest copy there (a page keeps few: the first hundred names are looked
    // at), copied by the browser, so that the copy holds the value exactly as it was.
    int next = 0;
    // The loop does not stop at a missing name, because surplus_backups gives up the lowest
    // numbers first: with only copies 3 and 4 left, the next is 5, not 0.
    for (int n = 0; n < 100; ++n)
        if (stored(backup_name(name, n))) next = n + 1;
    if (sw_storage_copy(key_of(name).c_str(), key_of(backup_name(name, next)).c_str())) return true;
    log_.write("storage: cannot keep a copy of " + name + ": the browser refused it (storage full or turned off)");
    write_failed();
    return false;
}

std::optional<std::string> WebStorage::read_text(const std::string& name) {
    std::optional<std::string> text = stored(name);
    // Cut to one byte past the limit, so a reader can still tell a value that is too large from
    // one that just fits.
    if (text && text->size() > kMaxTextBytes) text->resize(kMaxTextBytes + 1);
    return text;
}

bool WebStorage::write_text(const std::string& name, std::string_view bytes) { return put(name, std::string(bytes)); }

std::string_view WebStorage::failure_notice() const { return kCannotKeepProgress; }

// Both write and write_text end here, so each refused save is logged, while write_failed tells the
// player only the first time.
bool WebStorage::put(const std::string& name, const std::string& value) {
    if (sw_storage_set(key_of(name).c_str(), value.c_str())) return true;
    log_.write("storage: cannot save " + name + ": the browser refused it (storage full or turned off)");
    write_failed();
    return false;
}

Vec2 WebDevice::display_size() const {
    // Held sideways, the two sides are swapped, so a page of 800 by 400 is given to the game as
    // 400 by 800.
    if (page_.sideways != 0) return {std::max(1.0, page_.display_h), std::max(1.0, page_.display_w)};
    const double h = std::max(1.0, page_.display_h);
    // The width is held to three quarters of the height: a window of 1600 by 900 gives 675 by 900.
    return {std::clamp(page_.display_w, 1.0, h * kWidestAspect), h};
}

SafeInsets WebDevice::safe_insets() const { return {page_.inset_top, page_.inset_bottom}; }
void WebDevice::vibrate(int ms) { sw_vibrate(ms); }
bool WebDevice::reduced_motion() const { return sw_reduced_motion() != 0; }
// A string_view need not end in a NUL, so it is copied into a string that lives until the call
// returns.
void WebDevice::announce(std::string_view text) { sw_announce(std::string(text).c_str()); }

void WebShareSheet::share(std::string_view text) {
    const std::string link = own_link().value_or("");
    // What sw_share returns decides how the later questions are answered: 1 for the browser's
    // sheet, 2 for the clipboard, 0 for neither. Clearing noticed_ lets a new copy show its notice
    // again.
    way_ = sw_share(std::string(text).c_str(), link.c_str());
    noticed_ = false;
}

// With no way to share at all, the share is over at once, and not done.
bool WebShareSheet::finished() const { return way_ == 0 || sw_share_state() != 0; }
// Stricter than finished: a share that was cancelled or failed (states 3 and 4) is over but does
// not count as sent.
bool WebShareSheet::completed() const {
    const int state = way_ == 0 ? 0 : sw_share_state();
    return state == 1 || state == 2;
}
int WebShareSheet::channel() const { return way_ == 2 ? ClipboardShareSheet::kChannel : kSheetChannel; }
std::string WebShareSheet::channel_name(int channel) const {
    if (channel == ClipboardShareSheet::kChannel) return "Clipboard";
    if (channel == kSheetChannel) return "the share sheet";
    return "channel " + std::to_string(channel);
}

std::optional<std::string> WebShareSheet::own_link() const {
    char* link = sw_page_link();
    // Copied before the page's buffer is freed; a null link becomes an empty string, not a missing
    // one.
    std::string out = link ? link : "";
    std::free(link);
    return out;
}

void WebShareSheet::draw_notice(Canvas& canvas, const View& view) {
    // Asked on each draw, since a copy may still be under way when share returns. The notice waits
    // for state 2, so a failed copy shows none, and noticed_ starts it once for each share.
    if (way_ == 2 && !noticed_ && sw_share_state() == 2) {
        noticed_ = true;
        notice_.show();
    }
    notice_.draw(canvas, view);
}

bool WebDevice::network_available() const { return sw_online() != 0; }
void WebDevice::open_url(std::string_view url) { sw_open_url(std::string(url).c_str()); }
void WebDevice::show_message(std::string_view text) { sw_message(std::string(text).c_str()); }
