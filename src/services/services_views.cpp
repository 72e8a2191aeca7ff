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

std::string grouped(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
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
        c.text("Close", 320, (close_box_.top + close_box_.bottom) / 2, 36, kWhite);
        if (keys_in_use()) outline(c, close_box_, 5, kGold);
    }

protected:
    // The Close button's box, for the dump: how a test finds the way out.
    void describe_close(nlohmann::json& out) const {
        out["close"] = {close_box_.left, close_box_.top, close_box_.right, close_box_.bottom};
    }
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

    LeaderboardsView(GameServices& services, const GameState& state)
        : CardView("LEADERBOARDS"), services_(services), state_(state), tab_(state.daily != 0 ? 0 : 1) {
        read();
    }
    std::string_view kind() const override { return "LeaderboardsView"; }

    void frame() override {
        // The rows come from the server a moment after the view opens.
        if (++frames_ % 15 == 0) read();
    }
    void describe(nlohmann::json& out) const override {
        out["tab"] = kTabs[tab_];
        out["online"] = rows_.online;
        out["scroll"] = scroll_;
        nlohmann::json list = nlohmann::json::array();
        for (const Line& l : lines()) {
            if (!l.row) continue;
            list.push_back({{"rank", l.row->rank}, {"name", l.row->name}, {"result", l.row->result},
                            {"day", l.row->day}, {"mine", l.row->mine}});
        }
        out["rows"] = list;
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
        for (const Line& l : shown) {
            const double mid = y + kRowH / 2;
            if (!l.row) {
                c.text("...", 320, mid, 30, kDim);
            } else {
                const BoardRow& r = *l.row;
                if (r.mine) c.rect({kCardLeft + 8, y + 2, kCardRight - 8, y + kRowH - 2}, kGoldLight);
                c.text(r.rank > 0 ? std::to_string(r.rank) : "-", kCardLeft + 24, mid, 28, kIndigo, 1, Align::Left);
                c.text(r.name.empty() ? (r.mine ? "You" : "Player") : r.name, kCardLeft + 100, mid, 28, kInk, 1,
                       Align::Left);
                c.text(grouped(r.result), kCardRight - 150, mid, 28, kInk, 1, Align::Right);
                c.text(r.day, kCardRight - 20, mid, 18, kDim, 1, Align::Right);
            }
            y += kRowH;
        }
    }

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
        read();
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

    GameServices& services_;
    const GameState& state_;
    BoardRows rows_;
    int tab_;  // Classic first, or Daily after a daily game
    int frames_ = 0;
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

// The account online: Play online, and the name with a new one to pick.
class OnlineView : public CardView {
public:
    explicit OnlineView(OnlineAccount& account) : CardView("ONLINE"), account_(account) {}
    std::string_view kind() const override { return "OnlineView"; }
    void input(const InputEvent& e) override {
        // The keys walk the three buttons: Play online, New name, Close.
        if (const auto* k = std::get_if<KeyPressed>(&e)) {
            if (k->name == "Down" || k->name == "Tab") focus_ = (focus_ + 1) % 3;
            else if (k->name == "Up" || k->name == "Shift+Tab") focus_ = (focus_ + 2) % 3;
            else if (k->name == "Escape" || k->name == "Start") close();
            else if (k->name == "Return" || k->name == "Space") press(focus_);
            return;
        }
        if (const auto* r = std::get_if<TouchEnded>(&e)) {
            if (inside(toggle_box(), r->position)) press(0);
            else if (inside(name_box(), r->position)) press(1);
            else if (inside(close_box_, r->position)) close();
        }
    }
    void describe(nlohmann::json& out) const override {
        out["play_online"] = account_.plays_online();
        out["name"] = account_.name();
        out["rules"] = kNameRules;
        out["refusal"] = account_.name_refusal();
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
        c.text("New name", (name_box().left + name_box().right) / 2, (name_box().top + name_box().bottom) / 2, 26, kWhite);
        c.text(std::string("Names: ") + kNameRules, 320, y0 + 260, 22, kDim);
        if (!account_.name_refusal().empty()) c.text(account_.name_refusal(), 320, y0 + 300, 24, kCoral);
        if (keys_in_use()) {
            const Box boxes[] = {toggle_box(), name_box(), close_box_};
            outline(c, boxes[focus_], 5, kGold);
        }
    }

private:
    Box toggle_box() const { return {kCardRight - 180, list_top() + 8, kCardRight - 32, list_top() + 72}; }
    Box name_box() const { return {kCardRight - 220, list_top() + 160, kCardRight - 32, list_top() + 220}; }
    void press(int what) {
        if (what == 0) account_.set_plays_online(!account_.plays_online());
        if (what == 1) account_.set_name("Player " + std::to_string(1000 + (++picks_ * 7919 + seed()) % 9000));
        if (what == 2) close();
    }
    // A different suggestion each press, spread over the numbers.
    int seed() const {
        int h = 0;
        for (char ch : account_.name()) h = h * 31 + static_cast<unsigned char>(ch);
        return (h & 0x7fffffff) % 9000;
    }
    OnlineAccount& account_;
    int focus_ = 0;
    int picks_ = 0;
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
    return std::make_unique<LeaderboardsView>(runtime.game_services(), state(runtime));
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
    return account ? std::make_unique<OnlineView>(*account) : nullptr;
}

std::unique_ptr<Overlay> make_earned_notice(std::string_view achievement_id) {
    for (const achievements::Entry& a : achievements::all())
        if (a.id == achievement_id) return std::make_unique<Notice>("AchievementNotice", std::string("Achievement: ") + a.name);
    return std::make_unique<Notice>("AchievementNotice", "Achievement: " + std::string(achievement_id));
}

std::unique_ptr<Overlay> make_practice_notice() { return std::make_unique<Notice>("PracticeNotice", kPracticeLine); }
