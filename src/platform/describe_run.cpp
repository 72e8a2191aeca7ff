/*
 * Builds the JSON for one run: values of the whole run first, then an entry for each object on the
 * current screen that is not marked removed. The game adds its own part through two hooks,
 * describe_state for the run and describe for a single object.
 */
#include "platform/describe_run.hpp"

#include "platform/json_ref.hpp"

nlohmann::json describe_run(const Runtime& rt) {
    const Screen& s = rt.screen();
    nlohmann::json j;
    j["frame"] = rt.frames();
    j["screen"] = s.kind();
    j["kept"] = rt.kept_kinds();
    j["view"] = {{"x", json_number(s.view.x)}, {"y", json_number(s.view.y)}, {"w", json_number(s.view.w)},
                 {"h", json_number(s.view.h)}};
    // The hook may be unset; state is then an empty object, not null.
    j["state"] = rt.game().describe_state ? rt.game().describe_state(rt) : nlohmann::json::object();
    nlohmann::json objects = nlohmann::json::array();
    for (const auto& o : s.objects()) {
        if (o->removed()) continue;
        const Box b = o->bbox();
        nlohmann::json e = {{"id", o->id().value},
                            {"kind", o->kind()},
                            {"x", json_number(o->x)},
                            {"y", json_number(o->y)},
                            {"bbox", {json_number(b.left), json_number(b.top), json_number(b.right), json_number(b.bottom)}},
                            {"depth", o->depth},
                            {"visible", o->visible},
                            {"alpha", json_number(o->alpha)}};
        if (o->persistent) e["persistent"] = true;
        // Called once the common fields are in place, so a key that an object sets again replaces
        // the common value.
        o->describe(e);
        objects.push_back(std::move(e));
    }
    j["objects"] = std::move(objects);
    return j;
}
