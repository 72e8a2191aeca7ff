/*
 * Turns a registration id into a request address, checks a notification's link before a browser
 * gets it, and acts on "push" events. Two persistent objects filter events by that source: one
 * renews the local reminder when it is created and afterwards just logs errors, the other starts
 * listening and does the rest. There an event is tested in a fixed order: whether it is an object,
 * then an error, then a registration. What remains is treated as a notification, whose "data"
 * string is parsed as JSON of its own.
 */
#include "services/push.hpp"

#include <nlohmann/json.hpp>

#include "build_settings.hpp"
#include "kit/screen_names.hpp"
#include "platform/device.hpp"
#include "platform/json_text.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/services.hpp"

namespace {

// Gives text to compare or log: a missing or null entry becomes empty, a string comes without its
// quotes, and other values become their JSON text, so the number 5 reads "5".
std::string text_entry(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// "status" 0 (or "0") is an error; a missing status is not.
bool is_error(const nlohmann::json& event) {
    auto it = event.find("status");
    if (it == event.end()) return false;
    if (it->is_number()) return it->get<double>() == 0;
    if (it->is_string()) return it->get<std::string>() == "0";
    if (it->is_boolean()) return !it->get<bool>();
    return false;
}

bool host_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The characters a path, query or fragment may hold as they are (RFC 3986), '%' included
// for what is already encoded, less the few that mean something to a command line
// ($ ' ( ) ;): the browser's launcher is handed the link as it is.
bool url_char(char c) {
    static constexpr std::string_view kMarks = "-._~!&*+,=:@/?#%[]";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           kMarks.find(c) != std::string_view::npos;
}

}  // namespace

std::string push::registration_url(std::string_view reg_id) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = std::string(settings::kPushScheme) + "://" + settings::kPushHost + kRegistrationPath + "?regid=";
    // Bytes are read unsigned because a negative char would index outside kHex. A ':' is 0x3A, so
    // its halves 3 and 10 give "%3A".
    for (unsigned char c : reg_id) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> push::notification_link(std::string_view url) {
    const std::size_t end = url.find_first_of("/?#");
    const std::string_view authority = url.substr(0, end);
    const std::string_view rest = end == std::string_view::npos ? std::string_view() : url.substr(end);
    std::string_view host = authority, port;
    if (auto colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5) return std::nullopt;
        for (char c : port)
            if (c < '0' || c > '9') return std::nullopt;
    }
    // A host: labels of letters, digits and hyphens, none empty and none at an end with a
    // hyphen. That leaves out user names ("a@b"), schemes ("javascript:") and spaces.
    if (host.empty() || host.size() > 253) return std::nullopt;
    std::size_t label = 0;
    // Runs one step past the last character, so that the final label is checked like those before
    // a dot.
    for (std::size_t i = 0; i <= host.size(); ++i) {
        if (i == host.size() || host[i] == '.') {
            // host[i - label] is the label's first character and host[i - 1] its last. Testing for
            // an empty label first keeps i - 1 from wrapping below zero. "a-.b" fails at i = 2,
            // where host[1] is a hyphen.
            if (label == 0 || host[i - 1] == '-' || host[i - label] == '-') return std::nullopt;
            label = 0;
        } else if (!host_char(host[i])) {
            return std::nullopt;
        } else {
            ++label;
        }
    }
    for (char c : rest)
        if (!url_char(c)) return std::nullopt;
    return "http://" + std::string(url);
}

// ReminderScheduler ---------------------------------------------------------------------

void ReminderScheduler::on_create() {
    persistent = true;
    Notifications& n = runtime().notifications();
    // Matching on the data leaves other notifications pending. Cancelling has to come before
    // scheduling, or the loop could remove the new reminder too.
    for (const ScheduledNotification& pending : n.scheduled())
        if (pending.data == push::kReminderData) n.cancel(pending.id);
    n.schedule(push::kReminderDelaySeconds, push::kReminderTitle, push::kReminderText, push::kReminderData);
}

void ReminderScheduler::on_event(std::string_view source, const nlohmann::json& data) {
    if (source != "push" || !data.is_object()) return;
    if (is_error(data)) runtime().log().write("error=" + text_entry(data, "error"));
}

// PushHandler ---------------------------------------------------------------------------

void PushHandler::on_create() {
    persistent = true;
    runtime().notifications().listen();
}

void PushHandler::on_event(std::string_view source, const nlohmann::json& data) {
    if (source != "push") return;
    Log& log = runtime().log();
    if (!data.is_object()) {
        log.write("PN: an event that is not an object; ignored");
        return;
    }
    if (is_error(data)) {
        log.write("PN: error=" + text_entry(data, "error"));
        return;
    }
    if (text_entry(data, "type") == "register") {
        auto reg = data.find("reg_id");
        // The type is tested before get, which throws on a value that is not a string.
        if (reg == data.end() || !reg->is_string() || reg->get<std::string>().empty()) {
            log.write("PN: a registration without an id; nothing sent");
            return;
        }
        runtime().http().get(push::registration_url(reg->get<std::string>()));
        return;
    }
    notification(data);
}

void PushHandler::notification(const nlohmann::json& event) {
    Log& log = runtime().log();
    log.write("PN: Notification Received!");
    auto data = event.find("data");
    if (data == event.end() || !data->is_string()) return;
    std::string why;
    const std::optional<nlohmann::json> decoded = parse_json(data->get<std::string>(), why);
    if (!decoded) {
        // Data that is simply not JSON is dropped without this line; other reasons for a failed
        // parse are logged.
        if (why != "not JSON") log.write("PN: the notification's data is not read (" + why + ")");
        return;
    }
    const nlohmann::json& payload = *decoded;
    if (!payload.is_object()) return;
    auto aps = payload.find("aps");
    if (aps == payload.end() || !aps->is_object()) return;
    const std::string url = text_entry(payload, "url");
    log.write("URL: " + url);
    log.write("ALERT: " + text_entry(*aps, "alert"));
    if (screen().kind() != screens::kInit) return;
    // text_entry would turn a number such as 12345 into text that passes as a host, so the entry
    // itself must be a string.
    auto given = payload.find("url");
    auto link = given != payload.end() && given->is_string() ? push::notification_link(url) : std::nullopt;
    if (!link) {
        log.write("PN: the notification's link is not a web address; not opened");
        return;
    }
    runtime().device().open_url(*link);
}
