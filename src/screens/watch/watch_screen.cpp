/*
 * Plays a recorded game back inside a scaled picture, with a progress bar, speed controls and a
 * card for pauses, endings and refusals. WatchPlayer gets the replay from the shared GameState or
 * fetches it by id, checks it, has a game made from it and steps that game every frame until it
 * ends or refuses. The game's display list is drawn through Inset, which maps its coordinates into
 * the picture. The buttons hold no playback state: each frame they read the player's phase to set
 * their place, label and visibility, and their clicks call back into the player or leave the
 * screen.
 */
#include "screens/watch/watch_screen.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "art/palette.hpp"
#include "build_settings.hpp"
#include "kit/display_scaler.hpp"
#include "kit/game_state.hpp"
#include "kit/screen_names.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"

namespace {

// Turns the art palette's colour type into the canvas's, so this screen shares the palette's
// values instead of repeating them.
constexpr Rgb paint(art::Rgb c) { return {c.r, c.g, c.b}; }
constexpr Rgb kBackdrop = paint(art::draw::kControl), kIndigo = paint(art::draw::kIndigo),
              kGold = paint(art::draw::kGold), kGoldInk = paint(art::draw::kGoldInk), kInk = paint(art::draw::kInk),
              kGreen = paint(art::draw::kGreen);
constexpr Rgb kWhite{255, 255, 255}, kTrack{84, 74, 176}, kCard{250, 248, 255};

// The screen from top to bottom: the heading, the watched game's picture, the progress
// bar with its times, and the row of controls.
constexpr double kHeaderH = 110, kFooterH = 190, kSide = 20;
// The picture is of a phone of the design's shape, whatever this display's.
constexpr double kPictureW = kDesignW, kPictureH = kDesignH;
constexpr double kBarInset = 60, kBarH = 14;
constexpr double kButtonH = 84;
constexpr double kCardW = 540, kCardH = 330, kEndCardH = 216;

// A canvas that draws another canvas's frame scaled into a box of this one.
class Inset : public Canvas {
public:
    // One scale, taken from the widths, serves both axes, so the box must have the view's
    // proportions or the picture will not fit its height. The outer canvas is held by reference
    // and must outlive the Inset.
    Inset(Canvas& out, const View& from, const Box& to) : out_(out), from_(from), to_(to) {
        scale_ = (to.right - to.left) / from.w;
    }
    // Empty on purpose: the outer canvas is already in the middle of its own frame when the inner
    // picture is drawn into it.
    void begin(const View&, Rgb, Rgb) override {}
    void end() override {}
    void sprite(std::string_view name, int frame, double x, double y, const SpriteDraw& how) override {
        // Multiplies the sprite's own scales rather than replacing them, so a stretched or
        // mirrored sprite keeps its look.
        SpriteDraw h = how;
        h.xscale *= scale_;
        h.yscale *= scale_;
        out_.sprite(name, frame, ax(x), ay(y), h);
    }
    void rect(const Box& b, Rgb colour, double alpha) override { out_.rect(box(b), colour, alpha); }
    void gradient(const Box& b, Rgb top, Rgb bottom, double alpha) override { out_.gradient(box(b), top, bottom, alpha); }
    void text(std::string_view text, double x, double y, double size, Rgb colour, double alpha, Align align) override {
        out_.text(text, ax(x), ay(y), size * scale_, colour, alpha, align);
    }

private:
    // Takes off the view's origin, scales, then adds the box's corner. With a view 640 wide at x 0
    // and a box from 160 to 480 the scale is 0.5, and x 320 lands on 160 + 160 = 320.
    double ax(double x) const { return to_.left + (x - from_.x) * scale_; }
    double ay(double y) const { return to_.top + (y - from_.y) * scale_; }
    Box box(const Box& b) const { return {ax(b.left), ay(b.top), ax(b.right), ay(b.bottom)}; }
    Canvas& out_;
    View from_;
    Box to_;
    double scale_ = 1;
};

// "1:05" of game frames.
std::string clock_text(std::int64_t frames) {
    // Negative frames count as 0, and part seconds are dropped. Minutes do not roll over into
    // hours: 3,700 seconds read "61:40".
    const std::int64_t seconds = std::max<std::int64_t>(frames, 0) / settings::kFrameRate;
    const std::int64_t s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

// Puts a comma wherever the digits still to come are a multiple of three: 1234567 gets one with
// six left and one with three left, giving "1,234,567". The minus sign is added last so that it is
// not counted as a digit.
std::string grouped(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

// The way back: to the screen the Watch screen was opened over while it waits, kept, or
// to the title (a replay opened from the command line or the page's address).
void leave_watch(Runtime& rt) {
    const std::string& back = state(rt).watch_back;
    const auto kept = rt.kept_kinds();
    // A name in watch_back is not enough, since that screen may no longer be among the kept ones;
    // then the title is the way out.
    const bool waiting = !back.empty() && std::find(kept.begin(), kept.end(), back) != kept.end();
    rt.goto_screen(waiting ? back : screens::kTitle);
}

}  // namespace

// Replay bytes already at hand win over an id. With only an id the request is sent here and
// on_frame collects the answer; with neither, the screen opens on a refusal.
void WatchPlayer::on_create() {
    depth = 10;  // behind the buttons
    GameState& s = state(*this);
    if (!s.watch_replay.empty()) {
        take(s.watch_replay);
    } else if (!s.watch_id.empty()) {
        id_ = s.watch_id;
        runtime().game_services().fetch_replay(id_);
    } else {
        refuse(watch_words::kNothing);
    }
}

// Checks a replay before anything is made from it. An oversized file is turned away unread, which
// leaves `why` empty and so counts as damaged; only an unknown format is reported as another
// version.
void WatchPlayer::take(std::string_view bytes) {
    std::string why;
    const std::optional<Replay> replay = bytes.size() > kMaxReplayFileBytes ? std::nullopt : read_replay_file(bytes, why);
    if (!replay) return refuse(why == kUnknownReplayFormat ? watch_words::kOtherVersion : watch_words::kDamaged);
    // A readable file recorded under other rules is refused too, as its moves could play out
    // differently here.
    if (replay->rules != kRulesVersion) return refuse(watch_words::kOtherVersion);
    replay_ = *replay;
    again();
}

// Serves both the first start and "Watch again": a fresh game made from replay_ replaces the old
// one, so replay_ must be set before the call. The chosen speed is kept.
void WatchPlayer::again() {
    game_ = make_(replay_);
    phase_ = Phase::playing;
    paused_ = false;
    message_.clear();
}

// Leaves game_ alone, so a replay refused part way keeps its last picture behind the card.
void WatchPlayer::refuse(std::vector<std::string> lines) {
    phase_ = Phase::refused;
    message_ = std::move(lines);
}

// Polls for the replay while fetching, and otherwise advances the game. A replay that arrives in
// this frame takes its first step in the next one.
void WatchPlayer::on_frame() {
    if (phase_ == Phase::fetching) {
        const FetchedReplay f = runtime().game_services().fetched_replay(id_);
        if (f.state == FetchedReplay::State::ready) take(f.replay);
        if (f.state == FetchedReplay::State::failed) refuse({"The replay could not be fetched:", f.why});
        return;
    }
    if (phase_ != Phase::playing || paused_) return;
    // Set every frame before stepping, so a change of speed also decides whether these steps are
    // heard.
    game_->set_heard(speed_ == 1);
    // Speed is the number of game steps in one screen frame. The check before each step stops a 4×
    // frame early if the game ends on, say, its second step.
    for (int k = 0; k < speed_ && !game_->ended(); ++k) game_->step();
    if (!game_->ended()) return;
    // A game can also end because it refused the replay; only an empty refusal means it ran to its
    // proper end.
    if (game_->refusal().empty()) {
        phase_ = Phase::ended;
        message_ = end_lines();
    } else {
        refuse(watch_words::kPlaysElsewhere);
    }
}

// Needs a game that has ended. The result is a total of points in timer mode and points per move
// in classic, hence the two wordings.
std::vector<std::string> WatchPlayer::end_lines() const {
    const Replay::End e = game_->end();
    const std::string moves = std::to_string(e.moves) + (e.moves == 1 ? " move" : " moves");
    if (replay_.mode == 1)
        return {"It ends here, as it was played:", grouped(e.result) + " points, " + moves};
    return {"It ends here, as it was played:", grouped(e.result) + " points per move, " + moves};
}

// The largest box of the design's shape that fits between header and footer, centred in the room
// left over. A safe view 1136 high leaves 1136 - 110 - 190 = 836 for it. The buttons take their
// rows from this box too, so a change here moves them as well.
Box WatchPlayer::picture_box() const {
    const View v = screen().safe_view();
    const double top = v.y + kHeaderH, bottom = v.y + v.h - kFooterH;
    const double scale = std::min((v.w - 2 * kSide) / kPictureW, (bottom - top) / kPictureH);
    const double w = kPictureW * scale, h = kPictureH * scale;
    const double left = v.x + (v.w - w) / 2, pic_top = top + (bottom - top - h) / 2;
    return {left, pic_top, left + w, pic_top + h};
}

// The order matters: the picture comes first, then the strips that cover its overflow, then the
// heading, bar and card, which the strips would otherwise paint over.
void WatchPlayer::on_draw(Canvas& c) {
    const View v = screen().view;
    const Box pic = picture_box();
    // There is no game while a replay is being fetched or when it was refused before starting; the
    // picture and bar are then left out.
    if (game_) {
        const DisplayList& shown = game_->picture();
        c.rect(pic, shown.background);
        Inset inset(c, shown.view, pic);
        replay(shown, inset);
    }
    // What the watched game draws beyond its own view (a chip falling in from above) is
    // covered by the screen around the picture.
    c.rect({v.x, v.y, v.x + v.w, pic.top}, kBackdrop);
    c.rect({v.x, pic.bottom, v.x + v.w, v.y + v.h}, kBackdrop);
    // The side strips need only the picture's height, as those above and below it already span the
    // full width.
    c.rect({v.x, pic.top, pic.left, pic.bottom}, kBackdrop);
    c.rect({pic.right, pic.top, v.x + v.w, pic.bottom}, kBackdrop);

    const View safe = screen().safe_view();
    const std::string heading = phase_ == Phase::fetching || phase_ == Phase::refused ? "REPLAY"
                                : replay_.mode == 1                                  ? "TIMER REPLAY"
                                                                                     : "CLASSIC REPLAY";
    c.text(heading, kCentreX, safe.y + kHeaderH / 2 - 4, 44, kWhite);

    // The progress bar, with the time played and the game's length.
    const double bar_top = pic.bottom + 24;
    const Box track{kBarInset, bar_top, kDesignW - kBarInset, bar_top + kBarH};
    if (game_) {
        c.rect(track, kTrack);
        // The share of the game played: frame 450 of 1,800 fills a quarter of the track. A length
        // of 0 gives an empty bar instead of a division by zero, and the clamp keeps the gold
        // inside the track.
        const double done = replay_.end_frame > 0
                                ? std::clamp(static_cast<double>(game_->game_frame()) / static_cast<double>(replay_.end_frame), 0.0, 1.0)
                                : 0;
        c.rect({track.left, track.top, track.left + (track.right - track.left) * done, track.bottom}, kGold);
        c.text(clock_text(game_->game_frame()), track.left, bar_top + 40, 24, kWhite, 0.9, Align::Left);
        c.text(clock_text(replay_.end_frame), track.right, bar_top + 40, 24, kWhite, 0.9, Align::Right);
    }
    if (phase_ != Phase::playing || paused_) draw_card(c);
}

// Called for every state but unpaused play: a small plate for a pause, otherwise a titled card
// with its lines.
void WatchPlayer::draw_card(Canvas& c) const {
    if (phase_ == Phase::playing) {
        // Paused: a small plate over the board, which stays in view.
        const Box pic = picture_box();
        const double mid = (pic.top + pic.bottom) / 2;
        c.rect({kCentreX - 130, mid - 40, kCentreX + 130, mid + 40}, kBackdrop, 0.85);
        c.text("PAUSED", kCentreX, mid, 40, kWhite);
        return;
    }
    const Box pic = picture_box();
    const double mid = (pic.top + pic.bottom) / 2;
    // At the end the card stands over the heads-up band, so the board it ended on stays
    // in view; a replay that cannot be played has its card in the middle.
    const Box card = phase_ == Phase::ended
                         ? Box{pic.left, pic.top, pic.right, pic.top + kEndCardH}
                         : Box{kCentreX - kCardW / 2, mid - kCardH / 2, kCentreX + kCardW / 2, mid + kCardH / 2};
    c.rect({card.left, card.top + 8, card.right, card.bottom + 8}, Rgb{0, 0, 0}, 0.2);
    c.rect(card, kCard);
    const bool fetching = phase_ == Phase::fetching;
    const char* title = phase_ == Phase::ended ? "REPLAY OVER" : fetching ? "FETCHING" : "CANNOT PLAY";
    c.gradient({card.left, card.top, card.right, card.top + 76}, phase_ == Phase::ended ? kGreen : kIndigo, kBackdrop);
    c.text(title, kCentreX, card.top + 38, 36, kWhite);
    const std::vector<std::string> lines = fetching ? std::vector<std::string>{"Fetching the replay..."} : message_;
    // Lines stand 38 apart. On the middle card, whose top is mid - 165, three lines fall at mid -
    // 45, mid - 7 and mid + 31; a fourth at mid + 69 would run into the Back button, which starts
    // at mid + 53.
    double line_y = card.top + 120;
    for (const std::string& line : lines) {
        c.text(line, kCentreX, line_y, phase_ == Phase::ended ? 24 : 26, kInk);
        line_y += 38;
    }
}

void WatchPlayer::describe(nlohmann::json& out) const {
    // Indexed by the phase's number, so the names must stay in the order of the Phase enum.
    static constexpr const char* kPhases[] = {"fetching", "playing", "ended", "refused"};
    out["phase"] = kPhases[static_cast<int>(phase_)];
    out["paused"] = paused_;
    out["speed"] = speed_;
    out["frame"] = game_ ? game_->game_frame() : 0;
    out["end_frame"] = game_ ? replay_.end_frame : 0;
    out["mode"] = game_ ? (replay_.mode == 1 ? "timer" : "classic") : "";
    out["message"] = message_;
    // The ended phase is only reached from a running game, so game_ is set here.
    if (phase_ == Phase::ended) {
        const Replay::End e = game_->end();
        out["end"] = {{"score", e.score}, {"result", e.result}, {"moves", e.moves},
                      {"twozerofoureight", e.twozerofoureight}, {"board", e.board}};
    }
}

WatchPlayer* WatchButton::player() const { return screen().first<WatchPlayer>(); }

// Only the two speed buttons can be chosen; for the others this is false.
bool WatchButton::chosen() const {
    const WatchPlayer* p = player();
    return p && ((does_ == Does::speed1 && p->speed() == 1) || (does_ == Does::speed4 && p->speed() == 4));
}

// The mask is centred on the button's position, so x and y name its middle. The closing call gives
// it its place and label at once rather than at the next frame.
void WatchButton::on_create() {
    depth = -10;
    const double w = does_ == Does::pause ? 200 : does_ == Does::back || does_ == Does::again ? 220 : 120;
    mask = {-w / 2, -kButtonH / 2, w / 2, kButtonH / 2};
    label_size = 32;
    main_action = does_ == Does::pause || does_ == Does::back;
    on_begin_frame();
}

// Derives the button's whole look from the player each frame, so nothing has to tell the buttons
// about a change of phase. Without a player it stays as it is.
void WatchButton::on_begin_frame() {
    const WatchPlayer* p = player();
    if (!p) return;
    const WatchPlayer::Phase phase = p->phase();
    const bool controls = does_ == Does::pause || does_ == Does::speed1 || does_ == Does::speed4;
    // The controls while the game plays; the card's buttons once it cannot go on.
    visible = controls ? phase == WatchPlayer::Phase::playing
                       : phase == WatchPlayer::Phase::refused || phase == WatchPlayer::Phase::fetching ||
                             phase == WatchPlayer::Phase::ended;
    if (does_ == Does::again) visible = phase == WatchPlayer::Phase::ended;
    // The controls' row under the picture, where Back and Watch again stand at the end;
    // Back alone stands on the card of a replay that cannot be played.
    const Box pic = p->picture_box();
    // The row's buttons reach from 83 to 167 below the picture, inside the 190 of the footer.
    // card_row is 70 above the bottom edge of the middle card in draw_card; the two must change
    // together.
    const double row = pic.bottom + 125, card_row = (pic.top + pic.bottom) / 2 + kCardH / 2 - 70;
    const bool ended = phase == WatchPlayer::Phase::ended;
    // Pause covers 76 to 276, 1× 300 to 420 and 4× 444 to 564, with gaps of 24. Back and Watch
    // again, each 220 wide and 248 apart, leave 28 between them.
    switch (does_) {
        case Does::pause: x = 176, y = row; break;
        case Does::speed1: x = 360, y = row; break;
        case Does::speed4: x = 504, y = row; break;
        case Does::back: x = ended ? kCentreX - 124 : kCentreX, y = ended ? row : card_row; break;
        case Does::again: x = kCentreX + 124, y = row; break;
    }
    if (does_ == Does::pause) label = p->paused() ? "Play" : "Pause";
    if (does_ == Does::speed1) label = "1×";
    if (does_ == Does::speed4) label = "4×";
    if (does_ == Does::back) label = "Back";
    if (does_ == Does::again) label = "Watch again";
    if (does_ == Does::again) label_size = 28;
    label_colour = chosen() ? kGoldInk : kWhite;
}

// Hidden buttons keep their places, and Back and Watch again share the row with the controls, so
// an unseen one must not take the press.
bool WatchButton::accepts_press() const { return visible; }

void WatchButton::on_click() {
    WatchPlayer* p = player();
    if (!p) return;
    switch (does_) {
        case Does::pause: p->toggle_pause(); break;
        case Does::speed1: p->set_speed(1); break;
        case Does::speed4: p->set_speed(4); break;
        case Does::back: leave_watch(runtime()); break;
        case Does::again: p->again(); break;
    }
    // Brings label, colour and visibility up to date with the click straight away, so "Pause"
    // turns to "Play" without waiting for the next frame.
    on_begin_frame();
}

// Paints from back to front: shadow, face, label, then a thin white veil over them all when `draw`
// is 1.
void WatchButton::on_draw(Canvas& c) {
    const Box b = bbox();
    const Rgb face = chosen() ? kGold : does_ == Does::back ? kGreen : kIndigo;
    c.rect({b.left, b.top + 6, b.right, b.bottom + 6}, Rgb{0, 0, 0}, 0.25 * alpha);
    c.rect(b, face, alpha);
    c.text(label, x, y, label_size, label_colour, alpha);
    if (draw == 1) c.rect(b, kWhite, 0.2 * alpha);
}

void WatchButton::describe(nlohmann::json& out) const {
    Button::describe(out);
    out["label"] = label;
    out["chosen"] = chosen();
}

// Shares leave_watch with the Back button, so both ways out lead to the same screen.
void WatchBackButton::on_click() { leave_watch(runtime()); }

// `make` builds the watched game from a replay and is handed to the player, which uses it for
// every start. The player is created before the buttons because they look it up as soon as they
// are set up; without it they would have no place or label yet.
void build_watch_screen(Screen& screen, const WatchedGameMaker& make) {
    screen.create<DisplayScaler>(0, 0);
    screen.background = kBackdrop;
    screen.create<WatchPlayer>(0, 0, make);
    screen.create<WatchBackButton>(0, 0);
    for (WatchButton::Does d : {WatchButton::Does::pause, WatchButton::Does::speed1, WatchButton::Does::speed4,
                                WatchButton::Does::back, WatchButton::Does::again})
        screen.create<WatchButton>(0, 0, d);
}
