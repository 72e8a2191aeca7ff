#include "services/services_views.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "art/palette.hpp"
#include "build_settings.hpp"
#include "core/score_achievements.hpp"
#include "kit/game_state.hpp"
#include "kit/save_files.hpp"
#include "kit/screen_names.hpp"
#include "kit/text_field.hpp"
#include "platform/json_text.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"
#include "services/achievements.hpp"

namespace {

// The palette's colours as the canvas takes them.
constexpr Rgb paint(art::Rgb c) { return {c.r, c.g, c.b}; }
constexpr Rgb kIndigo = paint(art::draw::kIndigo), kControl = paint(art::draw::kControl),
              kGreen = paint(art::draw::kGreen), kInk = paint(art::draw::kInk), kGold = paint(art::draw::kGold),
              kGoldLight = paint(art::draw::kGoldLight), kGoldInk = paint(art::draw::kGoldInk),
              kGoldDark = paint(art::draw::kGoldDark), kCoral = paint(art::draw::kCoral);
constexpr Rgb kWhite{255, 255, 255}, kCard{250, 248, 255}, kTabIdle{236, 232, 255}, kDim{140, 134, 170};
constexpr double kCardLeft = 32, kCardRight = 608, kHeaderH = 104, kRowH = 48, kCloseH = 76;
constexpr int kTopShown = 10;    // rows of the top before scrolling
constexpr double kDragStep = 8;  // a touch that moves less is a tap
// A row of a board from its right end: its Watch button, the day, the result.
constexpr double kWatchW = 76, kDayRight = 100, kResultRight = 206;

std::string grouped(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

// `text` in lines of at most about `most` characters, broken between words: a card is
// only so wide, and a server's refusal may be long.
std::vector<std::string> wrapped(const std::string& text, std::size_t most) {
    std::vector<std::string> lines(1);
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = text.find(' ', from);
        if (to == std::string::npos) to = text.size();
        const std::string word = text.substr(from, to - from);
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > most) lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : " ") + word;
        from = to + 1;
    }
    return lines;
}

// Wrapped lines centred on the card from `y` down, `step` apart.
void centred_lines(Canvas& c, const std::string& text, double y, double size, Rgb colour, double step = 30) {
    for (const std::string& line : wrapped(text, static_cast<std::size_t>(1100 / size))) {
        c.text(line, 320, y, size, colour);
        y += step;
    }
}

bool inside(const Box& b, Vec2 p) { return p.x >= b.left && p.x < b.right && p.y >= b.top && p.y < b.bottom; }

// A white card with an indigo header, rows that scroll, and a green Close button at its
// foot: the one way out, for a tap, Return, Space, Esc or the pad's B.
class CardView : public Overlay {
public:
    explicit CardView(std::string title) : title_(std::move(title)) {}

    void input(const InputEvent& e) override {
        if (closing_key(e)) {
            close();
            return;
        }
        if (const auto* k = std::get_if<KeyPressed>(&e)) {
            if (k->name == "Up") scroll_by(-1);
            if (k->name == "Down") scroll_by(1);
            key(k->name);
        } else if (const auto* b = std::get_if<TouchBegan>(&e)) {
            down_ = b->position;
            last_y_ = b->position.y;
            dragged_ = false;
        } else if (const auto* m = std::get_if<TouchMoved>(&e)) {
            if (std::abs(m->position.y - down_.y) >= kDragStep) dragged_ = true;
            // Dragged up a row's height, the list moves on a row.
            while (m->position.y - last_y_ <= -kRowH) scroll_by(1), last_y_ -= kRowH;
            while (m->position.y - last_y_ >= kRowH) scroll_by(-1), last_y_ += kRowH;
        } else if (const auto* r = std::get_if<TouchEnded>(&e)) {
            if (dragged_) return;
            if (inside(close_box_, r->position)) close();
            else tapped(r->position);
        }
    }

    void draw(Canvas& c, const View& v) const override {
        layout(v);
        c.rect({v.x, v.y, v.x + v.w, v.y + v.h}, kControl, 0.6);
        c.rect({kCardLeft, top_, kCardRight, bottom_}, kCard);
        c.gradient({kCardLeft, top_, kCardRight, top_ + kHeaderH}, kIndigo, kControl);
        c.text(title_, 320, top_ + kHeaderH / 2, 50, kWhite);
        draw_body(c);
        c.rect(close_box_, kGreen);
        c.text(close_label_, 320, (close_box_.top + close_box_.bottom) / 2, 36, kWhite);
        if (keys_in_use() && close_focused()) outline(c, close_box_, 5, kGold);
    }

protected:
    // The Close button's box, for the dump: how a test finds the way out.
    void describe_close(nlohmann::json& out) const {
        out["close"] = {close_box_.left, close_box_.top, close_box_.right, close_box_.bottom};
    }
    // Whether the keys are on the Close button (a view with buttons of its own walks them).
    virtual bool close_focused() const { return true; }
    virtual void key(const std::string&) {}
    virtual void tapped(Vec2) {}
    virtual void draw_body(Canvas& c) const = 0;
    // How many rows the list has, and where it starts on the card.
    virtual int row_count() const = 0;
    virtual double list_top() const { return top_ + kHeaderH + 24; }
    // Rows that fit between the list's top and the Close button.
    int rows_shown() const {
        return std::max(1, static_cast<int>((close_box_.top - 20 - list_top()) / kRowH));
    }
    void scroll_by(int rows) {
        scroll_ = std::clamp(scroll_ + rows, 0, std::max(0, row_count() - rows_shown()));
    }
    void layout(const View& v) const {
        top_ = v.y + std::max(24.0, (v.h - 1080) / 2);
        bottom_ = v.y + v.h - std::max(24.0, (v.h - 1080) / 2);
        close_box_ = {160, bottom_ - kCloseH - 24, 480, bottom_ - 24};
    }
    int scroll_ = 0;
    std::string close_label_ = "Close";
    mutable double top_ = 60, bottom_ = 1076;
    mutable Box close_box_{160, 976, 480, 1052};

private:
    std::string title_;
    Vec2 down_{};
    double last_y_ = 0;
    bool dragged_ = false;
};

// The leaderboards, one tab a board.
class LeaderboardsView : public CardView {
public:
    static constexpr std::array<const char*, 3> kTabs = {"Daily", "Classic", "Timer"};
    static constexpr std::array<const char*, 3> kBoards = {"daily-classic", "classic", "timer"};

    LeaderboardsView(Runtime& runtime, GameServices& services, const GameState& state)
        : CardView("LEADERBOARDS"), runtime_(runtime), services_(services), state_(state), tab_(state.daily != 0 ? 0 : 1) {
        read();
    }
    std::string_view kind() const override { return "LeaderboardsView"; }

    void input(const InputEvent& e) override {
        // Up and Down walk the rows that offer Watch (the list scrolls past the last one
        // shown); Return or Space then watches the focused row's game.
        if (const auto* k = std::get_if<KeyPressed>(&e)) {
            if ((k->name == "Up" || k->name == "Down") && walk_watch(k->name == "Down" ? 1 : -1)) return;
            if ((k->name == "Return" || k->name == "Space") && !watch_focus_.empty()) return watch(watch_focus_);
        }
        CardView::input(e);
    }

    void frame() override {
        // The rows come from the server a moment after the view opens.
        if (++frames_ % 15 == 0) read();
    }
    void describe(nlohmann::json& out) const override {
        out["tab"] = kTabs[tab_];
        out["online"] = rows_.online;
        out["scroll"] = scroll_;
        nlohmann::json list = nlohmann::json::array();
        const std::vector<Line> shown = lines();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const Line& l = shown[i];
            if (!l.row) continue;
            list.push_back({{"rank", l.row->rank}, {"name", l.row->name}, {"result", l.row->result},
                            {"day", l.row->day}, {"mine", l.row->mine}});
            if (!l.row->replay.empty()) {
                const Box b = watch_box(i);
                list.back()["watch"] = {b.left, b.top, b.right, b.bottom};
            }
        }
        out["rows"] = list;
        out["watch_focus"] = watch_focus_;
        if (!rows_.online) out["line"] = kOfflineLine;
        describe_close(out);
    }

protected:
    void key(const std::string& name) override {
        if (name == "Left") pick((tab_ + 2) % 3);
        if (name == "Right" || name == "Tab") pick((tab_ + 1) % 3);
        if (name == "Shift+Tab") pick((tab_ + 2) % 3);
    }
    void tapped(Vec2 at) override {
        for (int t = 0; t < 3; ++t)
            if (inside(tab_box(t), at)) pick(t);
        const std::vector<Line> shown = lines();
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i].row && !shown[i].row->replay.empty() && inside(watch_box(i), at)) return watch(shown[i].row->replay);
    }
    int row_count() const override { return static_cast<int>(lines_all().size()); }
    double list_top() const override { return top_ + kHeaderH + 112; }

    void draw_body(Canvas& c) const override {
        for (int t = 0; t < 3; ++t) {
            const Box b = tab_box(t);
            c.rect(b, t == tab_ ? kGold : kTabIdle);
            c.text(kTabs[t], (b.left + b.right) / 2, (b.top + b.bottom) / 2, 30, t == tab_ ? kGoldInk : kInk);
        }
        double y = list_top();
        if (!rows_.online) {
            c.text(kOfflineLine, 320, y + kRowH / 2, 24, kDim);
            y += kRowH;
        }
        const std::vector<Line> shown = lines();
        if (shown.empty()) c.text(rows_.online ? "No results yet" : "No best yet", 320, y + kRowH / 2, 30, kDim);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const Line& l = shown[i];
            const double mid = y + kRowH / 2;
            if (!l.row) {
                c.text("...", 320, mid, 30, kDim);
            } else {
                const BoardRow& r = *l.row;
                if (r.mine) c.rect({kCardLeft + 8, y + 2, kCardRight - 8, y + kRowH - 2}, kGoldLight);
                c.text(r.rank > 0 ? std::to_string(r.rank) : "-", kCardLeft + 24, mid, 28, kIndigo, 1, Align::Left);
                c.text(r.name.empty() ? (r.mine ? "You" : "Player") : r.name, kCardLeft + 100, mid, 28, kInk, 1,
                       Align::Left);
                c.text(grouped(r.result), kCardRight - kResultRight, mid, 28, kInk, 1, Align::Right);
                c.text(r.day, kCardRight - kDayRight, mid, 18, kDim, 1, Align::Right);
                if (!r.replay.empty()) {
                    const Box b = watch_box(i);
                    c.rect(b, kIndigo);
                    c.text("Watch", (b.left + b.right) / 2, mid, 19, kWhite);
                    if (keys_in_use() && r.replay == watch_focus_) outline(c, b, 4, kGold);
                }
            }
            y += kRowH;
        }
    }
    bool close_focused() const override { return watch_focus_.empty(); }

private:
    // A row of the list, or the gap between the top and the player's rows.
    struct Line {
        const BoardRow* row = nullptr;
    };
    Box tab_box(int t) const {
        const double left = 64 + t * 176.0, top = top_ + kHeaderH + 24;
        return {left, top, left + 160, top + 64};
    }
    void pick(int t) {
        if (t == tab_) return;
        tab_ = t;
        scroll_ = 0;
        watch_focus_.clear();
        read();
    }
    // The Watch button of the `at`-th line shown.
    Box watch_box(std::size_t at) const {
        const double y = list_top() + kRowH * static_cast<double>(at) + (rows_.online ? 0 : kRowH);
        return {kCardRight - kWatchW - 12, y + 7, kCardRight - 12, y + kRowH - 7};
    }
    // Moves the keys' focus to the next row that offers Watch in `dir`, scrolling on
    // when none is left in view; false when no row offers it (the list just scrolls).
    bool walk_watch(int dir) {
        const std::vector<Line> all = lines_all();
        if (std::none_of(all.begin(), all.end(), [](const Line& l) { return l.row && !l.row->replay.empty(); }))
            return false;
        for (int tries = 0; tries < 2; ++tries) {
            const std::vector<Line> shown = lines();
            const int n = static_cast<int>(shown.size());
            int at = -1;
            for (int i = 0; i < n; ++i)
                if (shown[i].row && shown[i].row->replay == watch_focus_ && !watch_focus_.empty()) at = i;
            for (int i = at < 0 ? (dir > 0 ? 0 : n - 1) : at + dir; i >= 0 && i < n; i += dir)
                if (shown[i].row && !shown[i].row->replay.empty()) {
                    watch_focus_ = shown[i].row->replay;
                    return true;
                }
            if (tries == 0) scroll_by(dir);
        }
        return true;
    }
    // Opens the Watch screen on a row's game, fetched there from the server; its way back
    // leads to the screen under this view, kept as it stands.
    void watch(const std::string& replay_id) {
        GameState& s = state(runtime_);
        s.watch_replay.clear();
        s.watch_id = replay_id;
        s.watch_back = runtime_.screen().kind();
        runtime_.goto_screen(screens::kWatch, true);
        close();
    }
    void read() {
        rows_ = services_.board_rows(kBoards[tab_]);
        // Offline, a best the services never heard of (kept before they were there) is
        // still the player's own.
        const long long best = tab_ == 1 ? state_.bestscore : tab_ == 2 ? state_.bestscore2 : 0;
        if (!rows_.online && rows_.top.empty() && best > 0) rows_.top.push_back({0, "", best, "", true});
    }
    // Every line once scrolled: the whole top, then (when the player's own row is not in
    // it) a gap and the rows around the player.
    std::vector<Line> lines_all() const { return with_mine(rows_.top.size()); }
    // The first `count` rows of the top, and the player's rows after a gap unless the
    // player is among them.
    std::vector<Line> with_mine(std::size_t count) const {
        std::vector<Line> out;
        count = std::min(count, rows_.top.size());
        for (std::size_t i = 0; i < count; ++i) out.push_back({&rows_.top[i]});
        const bool mine_shown = std::any_of(rows_.top.begin(), rows_.top.begin() + static_cast<std::ptrdiff_t>(count),
                                            [](const BoardRow& r) { return r.mine; });
        if (!mine_shown && !rows_.around.empty()) {
            // The player's row with one row either side.
            const auto mine = std::find_if(rows_.around.begin(), rows_.around.end(), [](const BoardRow& r) { return r.mine; });
            const std::ptrdiff_t at = mine == rows_.around.end() ? 0 : mine - rows_.around.begin();
            const std::ptrdiff_t from = std::max<std::ptrdiff_t>(0, at - 1),
                                 to = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(rows_.around.size()), at + 2);
            out.push_back({});
            for (std::ptrdiff_t i = from; i < to; ++i) out.push_back({&rows_.around[static_cast<std::size_t>(i)]});
        }
        return out;
    }
    // What the list shows now: the first ten of the top and the player's rows, or, once
    // scrolled, the part of the whole list it has reached.
    std::vector<Line> lines() const {
        const int fit = std::max(1, rows_shown() - (rows_.online ? 0 : 1));
        std::vector<Line> all = scroll_ == 0 ? with_mine(kTopShown) : lines_all();
        const int from = std::min<int>(scroll_, static_cast<int>(all.size()));
        const int to = std::min<int>(from + fit, static_cast<int>(all.size()));
        return {all.begin() + from, all.begin() + to};
    }

    Runtime& runtime_;
    GameServices& services_;
    const GameState& state_;
    BoardRows rows_;
    int tab_;  // Classic first, or Daily after a daily game
    int frames_ = 0;
    std::string watch_focus_;  // the replay of the row the keys are on; empty: the Close button
};

// Each of the twelve achievements, with the day it was earned or how far the player is.
class AchievementsView : public CardView {
public:
    struct Row {
        std::string name, mark;
        bool earned = false;
    };
    explicit AchievementsView(std::vector<Row> rows) : CardView("ACHIEVEMENTS"), rows_(std::move(rows)) {}
    std::string_view kind() const override { return "AchievementsView"; }
    void describe(nlohmann::json& out) const override {
        nlohmann::json list = nlohmann::json::array();
        for (const Row& r : rows_) list.push_back({{"text", r.name}, {"mark", r.mark}});
        out["rows"] = list;
        out["scroll"] = scroll_;
        describe_close(out);
    }

protected:
    int row_count() const override { return static_cast<int>(rows_.size()); }
    void draw_body(Canvas& c) const override {
        double y = list_top();
        const int to = std::min<int>(scroll_ + rows_shown(), row_count());
        for (int i = scroll_; i < to; ++i) {
            const Row& r = rows_[i];
            const double mid = y + kRowH / 2;
            if (r.earned) c.rect({kCardLeft + 8, y + 2, kCardRight - 8, y + kRowH - 2}, kGoldLight);
            c.text(r.name, kCardLeft + 24, mid, 28, r.earned ? kInk : kDim, 1, Align::Left);
            c.text(r.mark, kCardRight - 24, mid, 22, r.earned ? kGoldDark : kDim, 1, Align::Right);
            y += kRowH;
        }
    }

private:
    std::vector<Row> rows_;
};

// A button drawn on a card: a filled box with its label, ringed when the keys are on it.
void card_button(Canvas& c, const Box& b, std::string_view label, Rgb fill, bool ringed) {
    c.rect(b, fill);
    c.text(label, (b.left + b.right) / 2, (b.top + b.bottom) / 2, 28, kWhite);
    if (ringed) outline(c, b, 5, kGold);
}

// The name on the boards, typed: the server's rules shown under the field before any
// refusal, and a refusal in the server's words. The first time the boards open online it
// offers the generated name, to keep or type over.
class NameView : public CardView {
public:
    static constexpr std::size_t kMostCharacters = 16;  // the server's cap

    NameView(OnlineAccount& account, bool first_offer)
        : CardView("YOUR NAME"), account_(account), field_(kMostCharacters, account.name()), first_(first_offer),
          offered_(account.name()) {
        close_label_ = "Cancel";
    }
    std::string_view kind() const override { return "NameView"; }
    bool takes_text() const override { return !waiting_; }
    bool close_focused() const override { return false; }

    void frame() override {
        field_.frame();
        // The answer has come: taken, the view closes; refused, the player types again.
        if (waiting_ && !account_.name_pending()) {
            waiting_ = false;
            if (account_.name_refusal().empty()) close();
        }
        if (waiting_) ++waited_;
    }
    void input(const InputEvent& e) override {
        if (const auto* r = std::get_if<TouchEnded>(&e)) {
            if (inside(ok_box(), r->position)) confirm();
            else if (inside(close_box_, r->position)) cancel();
            return;
        }
        if (waiting_) {
            if (closing_key(e)) cancel();
            return;
        }
        switch (field_.input(e)) {
            case TextField::Outcome::confirmed: confirm(); break;
            case TextField::Outcome::cancelled: cancel(); break;
            case TextField::Outcome::typing: local_refusal_.clear(); break;
        }
    }
    void describe(nlohmann::json& out) const override {
        out["text"] = field_.text();
        out["rules"] = kNameRules;
        out["refusal"] = refusal();
        out["waiting"] = waiting_;
        out["ok"] = {ok_box().left, ok_box().top, ok_box().right, ok_box().bottom};
        describe_close(out);
    }

protected:
    int row_count() const override { return 0; }
    void draw_body(Canvas& c) const override {
        const double y0 = list_top();
        c.text(first_ ? "This is your name on the boards." : "Your name on the boards", 320, y0 + 30, 28, kInk);
        if (first_) c.text("Keep it, or type a name of your own.", 320, y0 + 70, 26, kDim);
        field_.draw(c, field_box());
        c.text(std::string("Names: ") + kNameRules, 320, field_box().bottom + 36, 22, kDim);
        // Offline, the name waits to be sent with the rest; the player need not.
        if (waiting_) c.text(waited_ < kPatientFrames ? "Sending..." : "It goes to the boards once the server answers.",
                             320, field_box().bottom + 90, 24, kDim);
        else if (!refusal().empty()) centred_lines(c, refusal(), field_box().bottom + 84, 24, kCoral);
        card_button(c, ok_box(), first_ && field_.text() == offered_ ? "Keep" : "OK", kIndigo, keys_in_use());
    }

private:
    Box field_box() const { return {kCardLeft + 40, list_top() + 110, kCardRight - 40, list_top() + 190}; }
    Box ok_box() const { return {200, field_box().bottom + 170, 440, field_box().bottom + 240}; }
    std::string refusal() const { return local_refusal_.empty() ? account_.name_refusal() : local_refusal_; }
    void confirm() {
        if (waiting_) return;
        const std::string& name = field_.text();
        if (name.find_first_not_of(' ') == std::string::npos) {
            local_refusal_ = "A name needs at least one letter or digit.";
            return;
        }
        account_.set_name_offered();
        if (name == account_.name() && account_.name_refusal().empty()) {
            close();
            return;
        }
        account_.set_name(name);
        waiting_ = true;
        waited_ = 0;
    }
    void cancel() {
        // Offered the name, the player keeps it by going back as well.
        if (first_) account_.set_name_offered();
        close();
    }

    OnlineAccount& account_;
    TextField field_;
    bool first_;
    std::string offered_;
    bool waiting_ = false;
    int waited_ = 0;
    static constexpr int kPatientFrames = 2 * settings::kFrameRate;
    std::string local_refusal_;
};

// Moving to another device. "Show a code" takes this device's progress to another: the
// server keeps it and gives a one-time code, good for an hour. "Enter a code" brings
// another device's progress here, once the player confirms that it replaces what is here.
class MoveView : public CardView {
public:
    MoveView(Runtime& runtime, OnlineAccount& account)
        : CardView("MOVE PROGRESS"), runtime_(runtime), account_(account), field_(kCodeCharacters) {
        account_.forget_move();
    }
    std::string_view kind() const override { return "MoveView"; }
    bool takes_text() const override { return step_ == Step::typing; }
    bool close_focused() const override { return focus_ == button_count(); }

    void frame() override {
        field_.frame();
        if (step_ != Step::claiming) return;
        const MoveStep m = account_.move_step();
        if (m.phase == MoveStep::Phase::failed) {
            message_ = m.message;
            step_ = Step::typing;
        } else if (const std::optional<std::string> progress = account_.take_moved_progress()) {
            replace(*progress);
        }
    }
    void input(const InputEvent& e) override {
        if (step_ == Step::claiming) return;  // the account is on its way: nothing to do but wait
        if (const auto* r = std::get_if<TouchEnded>(&e)) {
            for (int b = 0; b < button_count(); ++b)
                if (inside(button_box(b), r->position)) return press(b);
            if (inside(close_box_, r->position)) back();
            return;
        }
        if (step_ == Step::typing) {
            // Codes are in capitals, however they are typed.
            InputEvent typed = e;
            if (auto* t = std::get_if<TextTyped>(&typed))
                for (char& ch : t->text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            switch (field_.input(typed)) {
                case TextField::Outcome::confirmed: return press(0);
                case TextField::Outcome::cancelled: return back();
                case TextField::Outcome::typing: return;
            }
        }
        const auto* k = std::get_if<KeyPressed>(&e);
        if (!k) return;
        // The keys walk the step's buttons and the way back.
        const int n = button_count() + 1;
        if (k->name == "Down" || k->name == "Tab") focus_ = (focus_ + 1) % n;
        else if (k->name == "Up" || k->name == "Shift+Tab") focus_ = (focus_ + n - 1) % n;
        else if (k->name == "Escape" || k->name == "Start") back();
        else if (k->name == "Return" || k->name == "Space") focus_ < button_count() ? press(focus_) : back();
    }
    void describe(nlohmann::json& out) const override {
        static constexpr const char* kSteps[] = {"menu", "code", "typing", "confirming", "claiming", "moved"};
        out["step"] = kSteps[static_cast<int>(step_)];
        out["code"] = account_.move_step().code;
        out["text"] = field_.text();
        out["message"] = shown_message();
        nlohmann::json buttons = nlohmann::json::array();
        for (int b = 0; b < button_count(); ++b)
            buttons.push_back({{"label", button_label(b)},
                               {"box", {button_box(b).left, button_box(b).top, button_box(b).right, button_box(b).bottom}}});
        out["buttons"] = buttons;
        describe_close(out);
    }

protected:
    int row_count() const override { return 0; }
    void draw_body(Canvas& c) const override {
        const double y0 = list_top();
        auto line = [&](const std::string& text, double dy, double size = 26, Rgb colour = kInk) {
            c.text(text, 320, y0 + dy, size, colour);
        };
        switch (step_) {
            case Step::menu:
                line("Take your progress to another device,", 30);
                line("or bring it here from one.", 70);
                break;
            case Step::code: {
                const MoveStep m = account_.move_step();
                if (m.phase == MoveStep::Phase::done) {
                    line("Enter this code on your other device:", 30);
                    c.rect({kCardLeft + 40, y0 + 70, kCardRight - 40, y0 + 170}, kGoldLight);
                    line(spaced(m.code), 120, 56, kIndigo);
                    line("It works once, for an hour: Options, ONLINE,", 210, 22, kDim);
                    line("Move my progress, Enter a code.", 240, 22, kDim);
                    line("This device keeps its own copy, as a new player.", 290, 22, kDim);
                } else if (m.phase == MoveStep::Phase::waiting) {
                    line("Asking the server for a code...", 60, 26, kDim);
                }
                break;
            }
            case Step::typing:
                line("The code from your other device:", 30);
                field_.draw(c, field_box());
                line("10 letters and digits", 200, 22, kDim);
                break;
            case Step::confirming:
                line("Replace the progress on this device?", 30, 28);
                line("Its coins, looks, power-ups, bests and tutorial", 80, 22, kDim);
                line("are replaced by your other device's.", 110, 22, kDim);
                break;
            case Step::claiming:
                line("Moving your progress...", 60, 26, kDim);
                break;
            case Step::moved:
                line(moved_ ? "Your progress is here." : "Nothing here was changed.", 40, 30);
                line(summary_, 90, 24, kDim);
                break;
        }
        if (!shown_message().empty()) centred_lines(c, shown_message(), y0 + (step_ == Step::moved ? 140 : 240), 22, kCoral, 28);
        for (int b = 0; b < button_count(); ++b)
            card_button(c, button_box(b), button_label(b), b == 0 && step_ == Step::confirming ? kCoral : kIndigo,
                        keys_in_use() && focus_ == b);
        if (keys_in_use() && focus_ == button_count()) outline(c, close_box_, 5, kGold);
    }

private:
    static constexpr std::size_t kCodeCharacters = 12;  // ten, and room for a space or a dash
    enum class Step { menu, code, typing, confirming, claiming, moved };

    int button_count() const {
        return step_ == Step::menu ? 2 : step_ == Step::typing || step_ == Step::confirming ? 1 : 0;
    }
    std::string button_label(int b) const {
        if (step_ == Step::menu) return b == 0 ? "Show a code" : "Enter a code";
        return step_ == Step::typing ? "OK" : "Replace";
    }
    Box button_box(int b) const {
        const double top = list_top() + (step_ == Step::menu ? 130 + 100.0 * b : 300);
        return {150, top, 490, top + 72};
    }
    Box field_box() const { return {kCardLeft + 60, list_top() + 80, kCardRight - 60, list_top() + 160}; }
    std::string shown_message() const {
        if (step_ == Step::code && account_.move_step().phase == MoveStep::Phase::failed) return account_.move_step().message;
        return message_;
    }
    static std::string spaced(const std::string& code) {
        return code.size() == 10 ? code.substr(0, 5) + " " + code.substr(5) : code;
    }
    void go(Step s) {
        step_ = s;
        focus_ = 0;
        close_label_ = s == Step::typing || s == Step::confirming ? "Back" : "Close";
    }
    void press(int b) {
        switch (step_) {
            case Step::menu:
                message_.clear();
                if (b == 0) {
                    go(Step::code);
                    account_.ask_move_code(progress_backup(state(runtime_)).dump());
                } else {
                    field_.set_text("");
                    go(Step::typing);
                }
                break;
            case Step::typing: {
                std::string code;
                for (const char ch : field_.text())
                    if (ch != ' ' && ch != '-') code += ch;
                if (code.size() != 10) {
                    message_ = "A code is 10 letters and digits.";
                    return;
                }
                message_.clear();
                go(Step::confirming);
                break;
            }
            case Step::confirming:
                go(Step::claiming);
                account_.claim_move(field_.text());
                break;
            default:
                break;
        }
    }
    void back() {
        if (step_ == Step::moved && moved_) {
            // The game starts over on the progress that came, as a start-up loads it.
            if (Overlays* all = runtime_.overlays()) all->close_all();
            runtime_.restart_game();
            return;
        }
        if (step_ == Step::typing || step_ == Step::confirming || (step_ == Step::code && account_.move_step().phase != MoveStep::Phase::done)) {
            message_.clear();
            account_.forget_move();
            go(Step::menu);
            return;
        }
        close();
    }
    void replace(const std::string& progress) {
        go(Step::moved);
        close_label_ = "Play";
        std::string why;
        const std::optional<nlohmann::json> backup = parse_json(progress, why);
        if (!backup || backup->is_null()) {
            moved_ = true;
            message_ = "Your other device had no backup yet: your progress here stays.";
        } else if (replace_progress(runtime_.storage(), *backup)) {
            moved_ = true;
            SaveFiles(runtime_.storage()).load(state(runtime_));  // the record follows its files at once
            const auto number = [&](const char* key) { return grouped(backup->value(key, 0LL)); };
            summary_ = number("stars") + " coins, classic best " + number("bestscore") + ", timer best " +
                       number("bestscore2");
        } else {
            close_label_ = "Close";
            message_ = "Your progress could not be saved on this device.";
        }
    }

    Runtime& runtime_;
    OnlineAccount& account_;
    TextField field_;
    Step step_ = Step::menu;
    int focus_ = 0;
    bool moved_ = false;
    std::string message_, summary_;
};

// The account online: Play online, the name on the boards, and moving to another device.
class OnlineView : public CardView {
public:
    OnlineView(Runtime& runtime, OnlineAccount& account) : CardView("ONLINE"), runtime_(runtime), account_(account) {}
    std::string_view kind() const override { return "OnlineView"; }
    bool close_focused() const override { return focus_ == 3; }
    void input(const InputEvent& e) override {
        // The keys walk the four buttons: Play online, Change, Move my progress, Close.
        if (const auto* k = std::get_if<KeyPressed>(&e)) {
            if (k->name == "Down" || k->name == "Tab") focus_ = (focus_ + 1) % 4;
            else if (k->name == "Up" || k->name == "Shift+Tab") focus_ = (focus_ + 3) % 4;
            else if (k->name == "Escape" || k->name == "Start") close();
            else if (k->name == "Return" || k->name == "Space") press(focus_);
            return;
        }
        if (const auto* r = std::get_if<TouchEnded>(&e)) {
            if (inside(toggle_box(), r->position)) press(0);
            else if (inside(name_box(), r->position)) press(1);
            else if (inside(move_box(), r->position)) press(2);
            else if (inside(close_box_, r->position)) close();
        }
    }
    void describe(nlohmann::json& out) const override {
        out["play_online"] = account_.plays_online();
        out["name"] = account_.name();
        out["rules"] = kNameRules;
        out["refusal"] = account_.name_refusal();
        out["change"] = {name_box().left, name_box().top, name_box().right, name_box().bottom};
        out["move"] = {move_box().left, move_box().top, move_box().right, move_box().bottom};
        describe_close(out);
    }

protected:
    int row_count() const override { return 0; }
    void draw_body(Canvas& c) const override {
        const bool on = account_.plays_online();
        const double y0 = list_top();
        c.text("Play online", kCardLeft + 32, y0 + 40, 32, kInk, 1, Align::Left);
        c.rect(toggle_box(), on ? kGreen : kTabIdle);
        c.text(on ? "On" : "Off", (toggle_box().left + toggle_box().right) / 2, y0 + 40, 30, on ? kWhite : kInk);
        c.text("Your name on the boards", kCardLeft + 32, y0 + 140, 26, kDim, 1, Align::Left);
        c.text(account_.name().empty() ? "-" : account_.name(), kCardLeft + 32, y0 + 190, 34, kInk, 1, Align::Left);
        c.rect(name_box(), kIndigo);
        c.text("Change", (name_box().left + name_box().right) / 2, (name_box().top + name_box().bottom) / 2, 26, kWhite);
        c.text(std::string("Names: ") + kNameRules, 320, y0 + 260, 22, kDim);
        if (!account_.name_refusal().empty()) centred_lines(c, account_.name_refusal(), y0 + 296, 22, kCoral, 28);
        card_button(c, move_box(), "Move my progress", kIndigo, false);
        if (keys_in_use()) {
            const Box boxes[] = {toggle_box(), name_box(), move_box()};
            if (focus_ < 3) outline(c, boxes[focus_], 5, kGold);
        }
    }

private:
    Box toggle_box() const { return {kCardRight - 180, list_top() + 8, kCardRight - 32, list_top() + 72}; }
    Box name_box() const { return {kCardRight - 220, list_top() + 160, kCardRight - 32, list_top() + 220}; }
    Box move_box() const { return {150, list_top() + 360, 490, list_top() + 432}; }
    void press(int what) {
        Overlays* overlays = runtime_.overlays();
        if (what == 0) account_.set_plays_online(!account_.plays_online());
        if (what == 1 && overlays) overlays->open(std::make_unique<NameView>(account_, false));
        if (what == 2 && overlays) overlays->open(std::make_unique<MoveView>(runtime_, account_));
        if (what == 3) close();
    }
    Runtime& runtime_;
    OnlineAccount& account_;
    int focus_ = 0;
};

// What the player holds of a collection, and how much there is.
std::pair<int, int> owned(const GameState& s, std::string_view id) {
    auto count = [](const auto& flags) { return static_cast<int>(std::count(flags.begin(), flags.end(), 1)); };
    if (id == settings::kAchAllBoards) return {count(s.u_b), static_cast<int>(s.u_b.size())};
    if (id == settings::kAchAllChips)
        return {count(std::array<int, 9>{s.u_c[0], s.u_c[1], s.u_c[2], s.u_c[3], s.u_c[4], s.u_c[5], s.u_c[6], s.u_c[7],
                                         s.u_c[8]}) + (s.u_UE == 1),
                10};
    if (id == settings::kAchAllBackgrounds) return {count(s.u_bg), static_cast<int>(s.u_bg.size())};
    return {-1, 0};
}

// A short notice at the foot of the view, where the board's rows stand above it, for two
// seconds; it takes no press.
class Notice : public Overlay {
public:
    Notice(std::string_view kind, std::string text) : kind_(kind), text_(std::move(text)) {}
    std::string_view kind() const override { return kind_; }
    bool passive() const override { return true; }
    void frame() override {
        if (++frames_ >= 2 * settings::kFrameRate) close();
    }
    void draw(Canvas& c, const View& v) const override {
        const double bottom = v.y + v.h - 28, top = bottom - 72;
        c.rect({80, top, 560, bottom}, kGold, 0.96);
        c.text(text_, 320, (top + bottom) / 2, 28, kGoldInk);
    }
    void describe(nlohmann::json& out) const override { out["text"] = text_; }

private:
    std::string_view kind_;
    std::string text_;
    int frames_ = 0;
};

}  // namespace

std::unique_ptr<Overlay> make_leaderboards_view(Runtime& runtime) {
    return std::make_unique<LeaderboardsView>(runtime, runtime.game_services(), state(runtime));
}

std::unique_ptr<Overlay> make_achievements_view(Runtime& runtime) {
    const std::vector<EarnedAchievement> earned = runtime.game_services().earned_achievements();
    const GameState& s = state(runtime);
    std::vector<AchievementsView::Row> rows;
    for (const achievements::Entry& a : achievements::all()) {
        const auto got = std::find_if(earned.begin(), earned.end(), [&](const EarnedAchievement& e) { return e.id == a.id; });
        AchievementsView::Row row{a.name, "Locked", got != earned.end()};
        if (row.earned) {
            row.mark = "Earned " + got->day;
        } else if (const auto score = std::find_if(kScoreAchievements.begin(), kScoreAchievements.end(),
                                                   [&](const ScoreAchievement& sa) { return std::string_view(sa.id) == a.id; });
                   score != kScoreAchievements.end()) {
            // The best timer total against the score to pass.
            row.mark = grouped(std::min<long long>(s.bestscore2, score->above + 1)) + " / " + grouped(score->above + 1);
        } else if (const auto [have, of] = owned(s, a.id); have >= 0) {
            row.mark = std::to_string(have) + " / " + std::to_string(of);
        }
        rows.push_back(std::move(row));
    }
    return std::make_unique<AchievementsView>(std::move(rows));
}

std::unique_ptr<Overlay> make_online_view(Runtime& runtime) {
    OnlineAccount* account = runtime.game_services().account();
    return account ? std::make_unique<OnlineView>(runtime, *account) : nullptr;
}

std::unique_ptr<Overlay> make_name_offer(Runtime& runtime) {
    OnlineAccount* account = runtime.game_services().account();
    if (!account || !account->plays_online() || account->name_offered() || account->name().empty()) return nullptr;
    return std::make_unique<NameView>(*account, true);
}

std::unique_ptr<Overlay> make_earned_notice(std::string_view achievement_id) {
    for (const achievements::Entry& a : achievements::all())
        if (a.id == achievement_id) return std::make_unique<Notice>("AchievementNotice", std::string("Achievement: ") + a.name);
    return std::make_unique<Notice>("AchievementNotice", "Achievement: " + std::string(achievement_id));
}

std::unique_ptr<Overlay> make_practice_notice() { return std::make_unique<Notice>("PracticeNotice", kPracticeLine); }
