/*
 * Runs the game one frame at a time: providers and overlays first, then the current screen's
 * objects through alarms, events, inputs, movement and drawing, in that order. Events and inputs
 * wait in queues until frame() reaches their step. A change of screen waits in change_ until the
 * frame is drawn, so a screen isn't destroyed while its own handlers run. frame() needs a current
 * screen, which start() builds at once. Persistent objects move along from screen to screen, and a
 * screen left with keep is resumed as it was.
 */
#include "platform/runtime.hpp"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/log.hpp"
#include "platform/overlay.hpp"
#include "platform/services.hpp"
#include "platform/storage.hpp"

// One object stands in for all four optional services, so the accessors below can return a
// reference and callers needn't test for null. Both ad interfaces have a show(), and the single
// override here serves the two.
struct Runtime::NoServices : InterstitialAds, RewardedVideoAds, Notifications, Http {
    void set_frequency(int, int) override {}
    void init(std::string_view, std::string_view, int) override {}
    void start(std::string_view, int) override {}
    void fetch() override {}
    void show() override {}
    std::vector<ScheduledNotification> scheduled() override { return {}; }
    void cancel(std::int64_t) override {}
    void schedule(std::int64_t, std::string_view, std::string_view, std::string_view) override {}
    void listen() override {}
    void get(std::string_view) override {}
};

struct Runtime::Events : std::deque<std::pair<std::string, nlohmann::json>> {};

// record_ is made by the moved-in game_, so the class has to declare game_ before record_: members
// are initialised in the order of declaration, not of this list.
Runtime::Runtime(Platform platform, Game game, std::uint64_t seed)
    : platform_(platform), none_(std::make_unique<NoServices>()), game_(std::move(game)),
      record_(game_.make_state()), rng_(seed), events_(std::make_unique<Events>()) {
    if (platform_.storage) platform_.storage->tell_failures_to(&platform_.device);
}

// Defined here, where NoServices and Events are complete types, as destroying the unique_ptrs to
// them requires.
Runtime::~Runtime() = default;

InterstitialAds& Runtime::interstitial() { return platform_.interstitial ? *platform_.interstitial : *none_; }
RewardedVideoAds& Runtime::rewarded() { return platform_.rewarded ? *platform_.rewarded : *none_; }
Notifications& Runtime::notifications() { return platform_.notifications ? *platform_.notifications : *none_; }
Http& Runtime::http() { return platform_.http ? *platform_.http : *none_; }

std::unique_ptr<Screen> Runtime::build(std::string_view kind) {
    auto it = game_.screens.find(kind);
    if (it == game_.screens.end()) throw std::invalid_argument("no screen of kind " + std::string(kind));
    return std::make_unique<Screen>(*this, std::string(kind));
}

// current_ is set before first and the kind's own setup run, so both can reach the screen through
// the runtime. first runs before the setup, which can build on what it prepared.
void Runtime::start(std::string_view kind, const std::function<void(Screen&)>& first) {
    kept_.clear();
    current_ = build(kind);
    if (first) first(*current_);
    game_.screens.find(kind)->second(*current_);
}

// An unknown kind is caught here and logged, so it never reaches build(), which would throw in the
// middle of a change.
void Runtime::goto_screen(std::string_view kind, bool keep) {
    if (!game_.screens.contains(kind)) {
        log().write("no screen named " + std::string(kind) + "; staying on " + (current_ ? current_->kind() : std::string("no screen")));
        return;
    }
    // A later request in the same frame overwrites this one, so the last wins.
    change_ = Change{std::string(kind), keep, false};
}

// Takes the same path as goto_screen(), so persistent objects move across; restart_game() drops
// them with everything else.
void Runtime::restart_screen() { change_ = Change{current_->kind(), false, false}; }

void Runtime::restart_game() { change_ = Change{game_.first_screen, false, true}; }

std::vector<std::string> Runtime::kept_kinds() const {
    std::vector<std::string> kinds;
    for (const auto& s : kept_) kinds.push_back(s->kind());
    return kinds;
}

void Runtime::post_event(std::string source, nlohmann::json data) {
    events_->emplace_back(std::move(source), std::move(data));
}

// Moving an object out leaves a null slot in the old list. The slots must be gone before that
// screen is kept, because the phases in frame() use each slot without a null check.
void Runtime::carry_persistent(Screen& from, Screen& to) {
    for (auto& o : from.objects_)
        if (o && !o->removed_ && o->persistent) to.take(std::move(o));
    from.free_removed();  // drops the moved-out slots as well
}

void Runtime::change_screen() {
    // The request is moved out and cleared first, because a setup or an on_resume() called below
    // may ask for another change. That one then stays for the end of the next frame.
    Change change = std::move(*change_);
    change_.reset();
    if (change.restart_game) {
        // The screens go before the record is replaced, so no object of the old game lives on
        // beside the new state.
        current_.reset();
        kept_.clear();
        inputs_.clear();
        events_->clear();
        touch_held_ = false;
        record_ = game_.make_state();
        start(change.kind);
        return;
    }
    // current_ stays null until the next screen takes over below; both screens have to exist side
    // by side while persistent objects move between them.
    std::unique_ptr<Screen> leaving = std::move(current_);
    leaving->free_removed();
    auto kept = std::find_if(kept_.begin(), kept_.end(), [&](const auto& s) { return s->kind() == change.kind; });
    std::unique_ptr<Screen> next;
    bool resumed = false;
    if (kept != kept_.end()) {
        next = std::move(*kept);
        kept_.erase(kept);
        resumed = true;
    } else {
        next = build(change.kind);
    }
    carry_persistent(*leaving, *next);
    if (change.keep) {
        leaving->kept_mark = true;
        kept_.push_back(std::move(leaving));
    }
    leaving.reset();  // a screen left without keeping ends here with its objects
    current_ = std::move(next);
    if (resumed) {
        // The size is read anew each round, so an object added by an on_resume() is visited too,
        // unlike in the phases of frame().
        for (std::size_t i = 0; i < current_->objects_.size(); ++i)
            if (!current_->objects_[i]->removed_) current_->objects_[i]->on_resume();
        display_changed();  // the display may have turned while the screen was kept
    } else {
        game_.screens.find(change.kind)->second(*current_);
    }
}

// n is fixed at the start, so an object created by a handler doesn't get the event that created
// it. live() is asked again before each call, since an earlier handler may have removed the
// object.
void Runtime::handle_input(Screen& s, const InputEvent& event) {
    auto& objects = s.objects_;
    const std::size_t n = objects.size();
    auto live = [&](std::size_t i) { return i < objects.size() && !objects[i]->removed_; };
    if (auto* press = std::get_if<TouchBegan>(&event)) {
        touch_position_ = press->position;
        touch_held_ = true;
        // Two passes: first the objects under the touch get on_press(), then every live one gets
        // on_screen_press(), wherever the touch is.
        for (std::size_t i = 0; i < n; ++i)
            if (live(i) && objects[i]->bbox().contains(press->position)) {
                objects[i]->touch_inside_ = true;
                objects[i]->on_press(press->position);
            }
        for (std::size_t i = 0; i < n; ++i)
            if (live(i)) objects[i]->on_screen_press(press->position);
    } else if (auto* move = std::get_if<TouchMoved>(&event)) {
        touch_position_ = move->position;
        for (std::size_t i = 0; i < n; ++i) {
            if (!live(i)) continue;
            Object& o = *objects[i];
            const bool inside = o.bbox().contains(move->position);
            // on_leave() comes once for each crossing from inside to outside. A touch that slides
            // in from elsewhere sets the flag without an on_press(), so sliding out again is
            // reported as well.
            if (o.touch_inside_ && !inside) {
                o.touch_inside_ = false;
                o.on_leave();
            } else if (inside) {
                o.touch_inside_ = true;
            }
        }
    } else if (auto* release = std::get_if<TouchEnded>(&event)) {
        touch_position_ = release->position;
        touch_held_ = false;
        // The release goes to what lies under the touch as it ends, even if the touch began on
        // another object.
        for (std::size_t i = 0; i < n; ++i)
            if (live(i) && objects[i]->bbox().contains(release->position)) objects[i]->on_release(release->position);
        for (std::size_t i = 0; i < n; ++i)
            if (live(i)) objects[i]->on_screen_release(release->position);
        for (auto& o : objects) o->touch_inside_ = false;
    } else if (auto* key = std::get_if<KeyPressed>(&event)) {
        for (std::size_t i = 0; i < n; ++i)
            if (live(i)) objects[i]->on_key(key->name);
    }
}

void Runtime::frame(Canvas& canvas) {
    ++frames_;
    // Polling comes before the event step, so an event that a provider posts here is delivered in
    // this same frame.
    for (Polled* p : platform_.polled) p->poll(*this);
    if (platform_.overlays) platform_.overlays->frame();
    Screen& s = *current_;
    auto& objects = s.objects_;
    auto covered = [&] { return platform_.overlays && platform_.overlays->any(); };
    // Under an overlay the screen waits, as a phone's game waits behind another app: its
    // handlers and alarms stand still, so no clock runs down beneath an ad. Only the
    // services' answers are still heard.
    const bool waiting = covered();

    // Every phase visits the objects that existed when it began, in creation order,
    // skipping any that a handler removed meanwhile.
    auto phase = [&](auto&& handler) {
        // waiting was read once for the whole frame: an overlay opened by a handler stops the
        // phases from the next frame on, not halfway through this one.
        if (waiting) return;
        const std::size_t n = objects.size();
        for (std::size_t i = 0; i < n; ++i)
            if (!objects[i]->removed_) handler(*objects[i]);
    };

    phase([](Object& o) { o.on_begin_frame(); });
    phase([](Object& o) {
        // Every alarm counts down first, so an alarm set by another's handler in this
        // phase starts counting in the next one.
        std::array<bool, Object::kAlarms> due{};
        // An alarm set to 3 comes due in the third alarm phase from then; 0 and negative values
        // are idle and don't count.
        for (int a = 0; a < Object::kAlarms; ++a) due[a] = o.alarm[a] > 0 && --o.alarm[a] == 0;
        for (int a = 0; a < Object::kAlarms; ++a) {
            if (o.removed_) return;
            if (due[a] && o.alarm[a] == 0) {  // not re-armed meanwhile
                // Made idle before the call, so that the handler can arm the same alarm again.
                o.alarm[a] = -1;
                o.on_alarm(a);
            }
        }
    });
    // The count is taken beforehand, so events posted by these handlers wait for the next frame,
    // and two objects that answer each other can't keep the loop going forever.
    const std::size_t pending_events = events_->size();
    for (std::size_t e = 0; e < pending_events; ++e) {
        const auto event = std::move(events_->front());
        events_->pop_front();
        for (std::size_t i = 0, n = objects.size(); i < n; ++i)
            if (!objects[i]->removed_) objects[i]->on_event(event.first, event.second);
    }
    const std::size_t pending_inputs = inputs_.size();
    for (std::size_t k = 0; k < pending_inputs; ++k) {
        InputEvent event = std::move(inputs_.front());
        inputs_.pop_front();
        if (std::holds_alternative<KeyPressed>(event)) keys_in_use_ = true;
        // A touch marked by_key comes from the keys, so it doesn't end their use.
        if (auto* press = std::get_if<TouchBegan>(&event); press && !press->by_key) keys_in_use_ = false;
        // An overlay, even one this frame's input opened, takes the rest of the input.
        if (covered())
            platform_.overlays->input(event);
        else
            handle_input(s, event);
    }
    phase([](Object& o) { o.on_frame(); });
    phase([](Object& o) {
        // Gravity is added before the move: from rest, a gravity of 0.5 moves an object by 0.5, 1
        // and 1.5, which is 3 in three frames.
        o.vspeed += o.gravity;
        o.x += o.hspeed;
        o.y += o.vspeed;
    });
    phase([&s](Object& o) {
        const Box b = o.bbox();
        const Box area{0, 0, s.width, s.height};
        // An object with an empty box is judged by its position alone. The area is the whole
        // screen, not the view, and an object that stays outside is told again in each such phase.
        const bool outside = b.empty() ? !area.contains({o.x, o.y}) : !b.overlaps(area);
        if (outside) o.on_outside();
    });
    phase([](Object& o) { o.on_end_frame(); });

    draw(s, canvas);
    // Freed only after drawing, because draw_order_ holds plain pointers to these objects.
    s.free_removed();
    if (change_) change_screen();
}

void Runtime::draw(Screen& s, Canvas& canvas) {
    auto& objects = s.objects_;
    // Drawing: highest depth first, creation order among equals.
    draw_order_.clear();
    for (auto& o : objects)
        if (!o->removed_ && o->visible) draw_order_.push_back(o.get());
    // Insertion sort: stable, allocation-free, and linear on the usual already-sorted list.
    for (std::size_t i = 1; i < draw_order_.size(); ++i) {
        Object* o = draw_order_[i];
        std::size_t j = i;
        // The strict comparison leaves equal depths in creation order: depths 1, 5, 5 become 5, 5,
        // 1 with the two fives in their old order.
        for (; j > 0 && draw_order_[j - 1]->depth < o->depth; --j) draw_order_[j] = draw_order_[j - 1];
        draw_order_[j] = o;
    }
    canvas.begin(s.view, s.background, s.window);
    // The screen's background pictures, painted for the screen's size, lie behind every
    // object and cover the view, so they stay still on the display while it scrolls.
    static constexpr const char* kPictures[3] = {"spr_bg_picture0", "spr_bg_picture1", "spr_bg_picture2"};
    for (int k = 0; k < 3; ++k) {
        if (!s.picture_visible[k]) continue;
        // The larger ratio covers the view without gaps, and the excess is split evenly. A 320 by
        // 480 screen in a 400 by 480 view gives 1.25, so the picture is 600 high and starts 60
        // above the view.
        const double cover = std::max(s.view.w / s.width, s.view.h / s.height);
        canvas.sprite(kPictures[k], 0, s.view.x + (s.view.w - s.width * cover) / 2,
                      s.view.y + (s.view.h - s.height * cover) / 2, {cover, cover});
    }
    // removed_ is tested again because an earlier on_draw() may have removed an object already in
    // the list.
    for (Object* o : draw_order_)
        if (!o->removed_) o->on_draw(canvas);
    // Overlays come after all objects, so no depth can put an object above them.
    if (platform_.overlays) platform_.overlays->draw(canvas, s.safe_view(), keys_in_use_);
    canvas.end();
}
