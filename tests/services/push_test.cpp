// The reminder and push notifications: one pending reminder across starts, other
// notifications left alone, the registration request, payloads of every shape, and the
// link of a notification that launched the game.
#include <ctime>
#include <fstream>

#include "services/push.hpp"
#include "support/services_fixture.hpp"

#include "build_settings.hpp"

namespace {

class PushTest : public ServicesFixture {
protected:
    // A fresh reader is opened on each call, so the tests see what is on disk and not what the
    // running game holds in memory.
    std::vector<ScheduledNotification> pending() {
        return JsonFileNotifications(data_dir / kNotificationsFile, runner->log()).scheduled();
    }
    // A notification of the payload `data` reaching the game.
    nlohmann::json notification(const nlohmann::json& data) { return {{"type", "notification"}, {"status", 1}, {"data", data}}; }
};

TEST_F(PushTest, EveryStartLeavesOneReminderThreeDaysAheadAndKeepsOtherNotifications) {
    {
        // The foreign entry is written before the game first opens the file. Its data,
        // "weekly_news", is what tells it apart from the reminder.
        Log log;
        JsonFileNotifications(data_dir / kNotificationsFile, log).schedule(60, "Other", "someone else's", "weekly_news");
    }
    start_on("TitleScreen");
    // The second start finds the first one's reminder still pending. It must replace it, or the
    // list would hold three entries and not two.
    start_on("TitleScreen");
    const std::int64_t now = std::time(nullptr);
    const auto list = pending();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].data, "weekly_news") << "not ours: kept";
    EXPECT_EQ(list[1].title, "Stackwell misses you");
    EXPECT_EQ(list[1].text, "Come back and match some numbers!");
    EXPECT_EQ(list[1].data, "daily_reward");
    // Three days are 259200 seconds. The clock is read after the start, so a few seconds of
    // difference are allowed.
    EXPECT_NEAR(static_cast<double>(list[1].fire_at), static_cast<double>(now + 3 * 24 * 3600), 5);
    const nlohmann::json calls = services()["notifications"];
    ASSERT_EQ(calls.size(), 2u) << "the second start cancelled the first reminder and scheduled one";
    // Cancelling goes by the data text, which the old and the new reminder share. It must
    // therefore come before scheduling, or it would remove the new one too.
    EXPECT_EQ(calls[0], nlohmann::json::parse(R"({"call":"cancel","data":"daily_reward"})"));
    EXPECT_EQ(calls[1]["call"], "schedule");
    EXPECT_EQ(calls[1]["seconds"], 3 * 24 * 3600);
}

TEST_F(PushTest, AnUnreadableNotificationsFileReadsAsNoneAndIsReplaced) {
    // Opening an output stream does not create folders. The call does nothing if the folder is
    // already there.
    std::filesystem::create_directories(data_dir);
    // The JSON breaks off inside the list, as after an interrupted write. The temporary stream
    // closes at the end of the statement, so the text is on disk before the game starts.
    std::ofstream(data_dir / kNotificationsFile) << "{\"scheduled\": [1, 2";
    start_on("TitleScreen");
    ASSERT_EQ(pending().size(), 1u);
    EXPECT_EQ(pending()[0].data, "daily_reward");
}

TEST_F(PushTest, RegistrationSendsThePercentEncodedIdOnce) {
    start_on("TitleScreen");
    services();
    // The id is full of characters with a meaning in a query. Left as they are, & would end the
    // parameter and + could be read as a space; they are sent as %26 and %2B, and the space as
    // %20.
    event("push", {{"type", "register"}, {"status", 1}, {"reg_id", "APA91b:x/y+z=&a b"}});
    const std::string expected = std::string(settings::kPushScheme) + "://" + settings::kPushHost +
                                 "/php/sendRegId.php?regid=APA91b%3Ax%2Fy%2Bz%3D%26a%20b";
    EXPECT_EQ(services()["http"], nlohmann::json::parse(R"([{"url":")" + expected + "\"}]"));

    event("push", {{"type", "register"}, {"status", 1}});
    // An id that is a number and not text counts as no id.
    event("push", {{"type", "register"}, {"status", 1}, {"reg_id", 42}});
    EXPECT_TRUE(services()["http"].empty()) << "no id, nothing to send";
}

TEST_F(PushTest, AnErrorIsLoggedByBothHandlers) {
    start_on("TitleScreen");
    log_lines();
    event("push", {{"type", "register"}, {"status", 0}, {"error", "SERVICE_NOT_AVAILABLE"}});
    // Two handlers receive the same event and each writes its own line, the second with the PN
    // prefix. The order of the lines is part of the check.
    EXPECT_EQ(log_lines(), (std::vector<std::string>{"error=SERVICE_NOT_AVAILABLE", "PN: error=SERVICE_NOT_AVAILABLE"}));
    EXPECT_TRUE(services()["http"].empty());
}

TEST_F(PushTest, PayloadsOfAnyShapeAreLoggedAndNeverOpenAnythingAfterStartUp) {
    struct Case {
        nlohmann::json data;
        std::vector<std::string> log;
    };
    // The URL and ALERT lines appear only when the payload is text that parses to an object whose
    // "aps" is itself an object. A missing value is then logged as empty, and one that is not text
    // is written as JSON, such as 7.
    const std::vector<Case> cases = {
        {"daily_reward", {"PN: Notification Received!"}},
        {"not json at all {", {"PN: Notification Received!"}},
        {R"({"url":"example.com/news"})", {"PN: Notification Received!"}},
        {R"({"aps":"hello"})", {"PN: Notification Received!"}},
        {R"([1,2,3])", {"PN: Notification Received!"}},
        {42, {"PN: Notification Received!"}},
        {nullptr, {"PN: Notification Received!"}},
        {R"({"aps":{"alert":"New boards!"},"url":"example.com/news"})",
         {"PN: Notification Received!", "URL: example.com/news", "ALERT: New boards!"}},
        {R"({"aps":{"alert":{"title":"T"}},"url":7})", {"PN: Notification Received!", "URL: 7", "ALERT: {\"title\":\"T\"}"}},
        {R"({"aps":{}})", {"PN: Notification Received!", "URL: ", "ALERT: "}},
    };
    start_on("TitleScreen");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.dump());
        log_lines();
        event("push", notification(c.data));
        EXPECT_EQ(log_lines(), c.log);
        EXPECT_TRUE(services()["browser"].empty()) << "the title shows: no link is opened";
    }
    // Not even an object, or no data at all.
    event("push", {{"type", "notification"}});
    // The data here is a bare string with no type to look up; the handlers must pass over it
    // without failing.
    runner->runtime().post_event("push", "just a string");
    frames(1);
    EXPECT_TRUE(services()["browser"].empty());
}

TEST_F(PushTest, TheNotificationThatLaunchedTheGameOpensItsLinkOnlyWhenItIsAWebAddress) {
    struct Case {
        const char* url;
        const char* opened;  // null: not opened
    };
    for (const Case c : {Case{"example.com/news?id=3#top", "http://example.com/news?id=3#top"},
                         Case{"example.com:8080", "http://example.com:8080"},
                         Case{"evil.example@good.example/x", nullptr}, Case{"javascript:alert(1)", nullptr},
                         Case{"", nullptr}, Case{"exa mple.com", nullptr}, Case{"example.com/a b", nullptr},
                         Case{"example.com/$(reboot)", nullptr}, Case{"-bad-.com", nullptr},
                         Case{"example.com/`id`", nullptr}, Case{"example.com:99999999", nullptr}}) {
        SCOPED_TRACE(c.url);
        launch_with_services();
        const nlohmann::json payload = {{"aps", {{"alert", "hi"}}}, {"url", c.url}};
        // The delivery must come before the title appears, because a notification that arrives
        // later is only logged. The payload travels as JSON text inside the event.
        runner->notification_file()->deliver(notification(payload.dump()));
        run_until_screen("TitleScreen");
        const nlohmann::json browser = services()["browser"];
        if (c.opened)
            EXPECT_EQ(browser, nlohmann::json::parse(R"([{"url":")" + std::string(c.opened) + "\"}]"));
        else
            EXPECT_TRUE(browser.empty()) << browser;
    }
}

}  // namespace
