// Moving to another device: the backup of a player's progress the game sends at each
// game over, a one-time code that names the account for an hour, and the claim of that
// code on another device, which hands it the account and its last backup. Codes are kept
// only as their hashes and are never logged.
#include <algorithm>
#include <cctype>
#include <chrono>

#include "server/api.hpp"
#include "server/secrets.hpp"

namespace {

constexpr std::int64_t kCodeSeconds = 60 * 60;  // a code is good for an hour
// A backup is a few dozen numbers; this leaves room for many more.
constexpr std::size_t kMaxProgressBytes = 16 * 1024;

std::int64_t seconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// The body's "progress" as the text kept, or a refusal's reason.
std::optional<std::string> progress_of(const nlohmann::json& body, std::string& why) {
    const auto it = body.find("progress");
    if (it == body.end() || !it->is_object()) {
        why = "\"progress\" wants a JSON object";
        return std::nullopt;
    }
    std::string text = it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kMaxProgressBytes) {
        why = "\"progress\" is over " + std::to_string(kMaxProgressBytes / 1024) + " KiB";
        return std::nullopt;
    }
    return text;
}

Response keep_backup(Call& call) {
    std::string why;
    const std::optional<std::string> progress = progress_of(call.body, why);
    if (!progress) return error_reply(400, "bad_request", why);
    call.context.store.keep_backup(call.player, *progress, seconds(call.context.clock()));
    return json_reply(200, {{"kept", true}});
}

Response new_code(Call& call) {
    const auto now = seconds(call.context.clock());
    if (call.body.contains("progress")) {
        std::string why;
        const std::optional<std::string> progress = progress_of(call.body, why);
        if (!progress) return error_reply(400, "bad_request", why);
        call.context.store.keep_backup(call.player, *progress, now);
    }
    const std::string code = new_move_code();
    call.context.store.keep_move_code(call.player, sha256(code), now + kCodeSeconds, now);
    return json_reply(201, {{"code", code}, {"expires", now + kCodeSeconds}});
}

// A code as typed: spaces and dashes left out, small letters taken as capitals. None when
// it cannot be a code at all.
std::optional<std::string> typed_code(const std::string& typed) {
    std::string code;
    for (const char c : typed) {
        if (c == ' ' || c == '-') continue;
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (kMoveCodeLetters.find(upper) == std::string_view::npos) return std::nullopt;
        code += upper;
    }
    if (code.size() != kMoveCodeLength) return std::nullopt;
    return code;
}

Response claim(Call& call) {
    const auto it = call.body.find("code");
    if (it == call.body.end() || !it->is_string())
        return error_reply(400, "bad_request", "the body wants {\"code\": TEXT}");
    const std::optional<std::string> code = typed_code(it->get<std::string>());
    if (!code) return error_reply(400, "bad_code", "A code is 10 letters and digits.");
    const std::string token = new_token();
    const MovedAccount moved =
        call.context.store.spend_move_code(sha256(*code), call.player, sha256(token), seconds(call.context.clock()));
    using Outcome = MovedAccount::Outcome;
    switch (moved.outcome) {
    case Outcome::unknown:
        return error_reply(404, "unknown_code", "That code is not one we know. Check it and try again.");
    case Outcome::spent:
        return error_reply(410, "code_spent", "That code was used already. Ask your other device for a new one.");
    case Outcome::replaced:
        return error_reply(410, "code_replaced", "That code was replaced by a newer one. Enter the newest code.");
    case Outcome::expired:
        return error_reply(410, "code_expired",
                           "That code has expired: a code lasts an hour. Ask your other device for a new one.");
    case Outcome::own:
        return error_reply(422, "own_code", "That is this device's own code: enter it on your other device.");
    case Outcome::moved:
        break;
    }
    if (call.context.token_changed) call.context.token_changed(moved.player);
    nlohmann::json progress = moved.progress.empty() ? nlohmann::json() : nlohmann::json::parse(moved.progress, nullptr, false);
    if (progress.is_discarded()) progress = nullptr;
    return json_reply(200, {{"id", moved.player},
                            {"token", token},
                            {"name", moved.name ? nlohmann::json(*moved.name) : nlohmann::json()},
                            {"progress", progress}});
}

}  // namespace

void add_move_routes(Router& router) {
    router.add({"PUT", "/v1/players/me/backup", true, true, kBodyCap, keep_backup});
    router.add({"POST", "/v1/players/me/move-codes", true, true, kBodyCap, new_code});
    router.add({"POST", "/v1/moves", true, true, kBodyCap, claim});
}
