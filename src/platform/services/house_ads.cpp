#include "platform/services/house_ads.hpp"

#include <functional>
#include <string>

#include "build_settings.hpp"
#include "platform/runtime.hpp"

namespace {

constexpr Rgb kInk{255, 255, 255}, kVeil{12, 16, 36}, kCardTop{40, 92, 220}, kCardBottom{18, 40, 120};
constexpr Rgb kGold{255, 196, 40};
constexpr double kClose = 80;  // the close button's side: a fingertip on the narrowest phone

Box card_box(const View& v) {
    const double cx = v.x + v.w / 2, cy = v.y + v.h / 2;
    return {cx - 260, cy - 300, cx + 260, cy + 300};
}

// The close button in the card's own top right corner, clear of the screens' corner
// buttons (the cog, the coin counter) that show through the veil.
Box close_box(const View& v) {
    const Box card = card_box(v);
    return {card.right - kClose - 16, card.top + 16, card.right - 16, card.top + 16 + kClose};
}

void draw_close(Canvas& c, const View& v, bool focused) {
    const Box b = close_box(v);
    c.rect(b, kInk, 0.16);
    c.text("\u00d7", (b.left + b.right) / 2, (b.top + b.bottom) / 2, 64, kInk);
    if (focused) outline(c, {b.left - 8, b.top - 8, b.right + 8, b.bottom + 8}, 5, kGold);
}

// Whether a touch ended on the close button.
bool touches_close(const InputEvent& e, const View& v) {
    const auto* up = std::get_if<TouchEnded>(&e);
    return up && close_box(v).contains(up->position);
}

// A house card over a dark veil, with a close button in its top right corner. It keeps
// the last view it was drawn in, so a touch is tested where the player saw the button;
// the dump names the button's box as "close".
class HouseCard : public Overlay {
public:
    void input(const InputEvent& e) override {
        if (!touches_close(e, view_) && !closing_key(e)) return;
        closed_by_player();
        close();
    }
    void draw(Canvas& c, const View& v) const override {
        view_ = v;
        c.rect({v.x, v.y, v.x + v.w, v.y + v.h}, kVeil, 0.9);
        const Box card = card_box(v);
        c.gradient(card, kCardTop, kCardBottom);
        draw_card(c, card, (card.left + card.right) / 2);
        draw_close(c, v, keys_in_use());
    }
    void describe(nlohmann::json& out) const override {
        const Box b = close_box(view_);
        out["close"] = {b.left, b.top, b.right, b.bottom};
    }

protected:
    virtual void closed_by_player() = 0;
    virtual void draw_card(Canvas& c, const Box& card, double cx) const = 0;

private:
    mutable View view_;
};

class VideoOverlay : public HouseCard {
public:
    static constexpr int kFrames = HouseVideoAds::kVideoSeconds * settings::kFrameRate;
    explicit VideoOverlay(std::function<void(bool watched)> done) : done_(std::move(done)) {}
    std::string_view kind() const override { return "HouseVideo"; }
    void frame() override {
        if (left_ > 0) --left_;
    }
    void describe(nlohmann::json& out) const override {
        HouseCard::describe(out);
        out["frames_left"] = left_;
    }

private:
    void closed_by_player() override { done_(left_ == 0); }
    void draw_card(Canvas& c, const Box& card, double cx) const override {
        c.text("House video", cx, card.top + 70, 44, kInk);
        if (left_ > 0) {
            const int seconds = (left_ + settings::kFrameRate - 1) / settings::kFrameRate;
            c.text(std::to_string(seconds), cx, card.top + 290, 200, kGold);
            c.text("Your reward is on its way", cx, card.bottom - 70, 30, kInk);
        } else {
            c.text("Reward earned!", cx, card.top + 290, 64, kGold);
            c.text("Close the video to collect it", cx, card.bottom - 70, 30, kInk);
        }
        // The progress of the video along the card's foot.
        const double done = static_cast<double>(kFrames - left_) / kFrames;
        c.rect({card.left, card.bottom - 12, card.right, card.bottom}, {0, 0, 0}, 0.4);
        c.rect({card.left, card.bottom - 12, card.left + (card.right - card.left) * done, card.bottom}, kGold);
    }

    int left_ = kFrames;
    std::function<void(bool)> done_;
};

class InterstitialOverlay : public HouseCard {
public:
    explicit InterstitialOverlay(std::function<void()> done) : done_(std::move(done)) {}
    std::string_view kind() const override { return "HouseInterstitial"; }

private:
    void closed_by_player() override { done_(); }
    void draw_card(Canvas& c, const Box& card, double cx) const override {
        c.text("A house ad", cx, card.top + 70, 40, kInk);
        c.text("Thanks for playing", cx, card.top + 260, 48, kGold);
        c.text("Stackwell!", cx, card.top + 330, 64, kGold);
    }

    std::function<void()> done_;
};

void post_all(Runtime& rt, const char* source, std::vector<nlohmann::json>& pending) {
    // Posting may not call back into the network, but take the list first all the same.
    std::vector<nlohmann::json> events = std::move(pending);
    pending.clear();
    for (nlohmann::json& e : events) rt.post_event(source, std::move(e));
}

}  // namespace

void HouseVideoAds::start(std::string_view, int) {
    started_ = true;
    fetch();  // a network caches its first video as soon as it starts
}

void HouseVideoAds::fetch() {
    answer(started_ && device_.network_available() ? "onAvailable" : "onFailedToFetch");
}

void HouseVideoAds::show() {
    if (!started_ || showing_) return answer("onFailedToShow");
    if (!device_.network_available()) return answer("onFailedToFetch");
    showing_ = true;
    overlays_.open(std::make_unique<VideoOverlay>([this](bool watched) {
        showing_ = false;
        answer(watched ? "onComplete" : "onIncomplete");
        answer("onHide");
    }));
    answer("onShow");
    answer("onAudioStarted");
}

void HouseVideoAds::poll(Runtime& runtime) { post_all(runtime, "ads", pending_); }

void HouseInterstitials::init(std::string_view, std::string_view, int) { initialised_ = true; }

void HouseInterstitials::show() {
    if (!initialised_) return answer("didFailToLoadInterstitial", "not initialised");
    if (!device_.network_available()) return answer("didFailToLoadInterstitial", "no network");
    if (showing_) return;
    showing_ = true;
    answer("willDisplayInterstitial", "house");
    overlays_.open(std::make_unique<InterstitialOverlay>([this] {
        showing_ = false;
        answer("didCloseInterstitial", "house");
    }));
    answer("didDisplayInterstitial", "house");
}

void HouseInterstitials::poll(Runtime& runtime) { post_all(runtime, "title_ads", pending_); }
