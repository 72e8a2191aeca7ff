// Screen: the objects of one screen of the game, its view and its colours, and the
// queries the rules ask of them. Kind queries follow the class tree.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.hpp"
#include "platform/geometry.hpp"
#include "platform/object.hpp"

class Screen {
public:
    Screen(Runtime& runtime, std::string kind);
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    const std::string& kind() const { return kind_; }
    Runtime& runtime() const { return runtime_; }

    double width = kDesignW, height = kDesignH;
    View view;
    Rgb background{255, 255, 255};
    Rgb window{0, 0, 0};
    // Three full-screen pictures a screen may show behind its objects.
    std::array<bool, 3> picture_visible{};
    // Set by the runtime when the screen is kept for later; the game clears it.
    bool kept_mark = false;
    // Written by the game on screens whose view follows the display's shape: where the
    // view's top rests once the screen has scrolled in, and how much of the view's top
    // and bottom the display's notch and home indicator cover.
    bool fits_device = false;
    double rest_y = 0, inset_top = 0, inset_bottom = 0;
    // The part of the view clear of the notch and the home indicator: what hangs at an
    // edge of the display hangs at this one's.
    View safe_view() const { return {view.x, view.y + inset_top, view.w, view.h - inset_top - inset_bottom}; }

    // Creates an object at (x, y) and runs its create handler at once. An object made
    // during a frame takes part in that frame from the next phase on.
    template <class T, class... Args>
    T& create(double x, double y, Args&&... args) {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *object;
        adopt(std::move(object), x, y);
        return ref;
    }

    // The live object with this id, if it is a T; null once it is removed.
    template <class T = Object>
    T* get(ObjectId id) const {
        Object* o = find(id);
        return o ? dynamic_cast<T*>(o) : nullptr;
    }
    template <class T>
    bool exists() const { return first<T>() != nullptr; }
    template <class T>
    T* first() const {
        for (Object* o : of_kind<T>())
            if (!o->removed_) return static_cast<T*>(o);
        return nullptr;
    }
    // Calls f(T&) for every live T in creation order, including objects made meanwhile.
    template <class T, class F>
    void each(F&& f) const {
        // Within a frame a kind's list only grows at its end, so an index survives the
        // rebuild that an object made by f brings.
        for (std::size_t i = 0;; ++i) {
            const std::vector<Object*>& list = of_kind<T>();
            if (i >= list.size()) break;
            if (!list[i]->removed_) f(*static_cast<T*>(list[i]));
        }
    }
    template <class T>
    std::vector<T*> all() const {
        std::vector<T*> out;
        each<T>([&](T& t) { out.push_back(&t); });
        return out;
    }
    template <class T>
    int count() const {
        int n = 0;
        for (Object* o : of_kind<T>()) n += !o->removed_;
        return n;
    }
    // Removes every live T.
    template <class T>
    void remove_all() {
        each<T>([](T& t) { t.remove(); });
    }

    // Would `self`'s box, moved by (dx, dy), overlap a solid object other than itself?
    bool place_free(const Object& self, double dx, double dy) const;
    // The first live T other than `self`, solid or not, that `self`'s box moved by
    // (dx, dy) would overlap; null when none.
    template <class T = Object>
    T* touching(const Object& self, double dx, double dy) const {
        const Box b = self.bbox().moved(dx, dy);
        T* hit = nullptr;
        each<T>([&](T& t) {
            if (!hit && &t != &self && b.overlaps(t.bbox())) hit = &t;
        });
        return hit;
    }
    // Moves `self` straight down until its box touches (shares an edge with) a solid
    // object, at most `limit` units. An object already overlapping a solid stays put.
    void move_down_to_contact(Object& self, double limit = 1000) const;

    // Every live object in creation order (for the dump and the frame phases).
    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

private:
    friend class Runtime;
    void adopt(std::unique_ptr<Object> object, double x, double y);
    void take(std::unique_ptr<Object> object);  // a persistent object arriving
    Object* find(ObjectId id) const;
    void free_removed();
    void arrived(Object* object);

    // Kind queries are answered from a list per kind, made from the class tree on the
    // first query and then kept up to date as objects arrive and are freed.
    struct KindList {
        bool built = false;
        bool (*is)(const Object*) = nullptr;
        std::vector<Object*> objects;
    };
    static std::size_t next_kind_slot();
    template <class T>
    static std::size_t kind_slot() {
        static const std::size_t slot = next_kind_slot();
        return slot;
    }
    template <class T>
    const std::vector<Object*>& of_kind() const {
        const std::size_t slot = kind_slot<T>();
        if (slot >= kinds_.size()) kinds_.resize(slot + 1);
        KindList& list = kinds_[slot];
        if (!list.built) {
            list.is = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
            list.objects.clear();
            for (const auto& o : objects_)
                if (list.is(o.get())) list.objects.push_back(o.get());
            list.built = true;
        }
        return list.objects;
    }
    void forget_kinds() { for (auto& list : kinds_) list.built = false; }
    mutable std::vector<KindList> kinds_;

    Runtime& runtime_;
    std::string kind_;
    std::vector<std::unique_ptr<Object>> objects_;
};
