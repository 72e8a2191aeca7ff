// The store's rules that no request shows by itself: how a retried post's key is taken,
// kept, abandoned and forgotten, in each store.
#include <gtest/gtest.h>

#include "server/databases.hpp"
#include "server/server_fixture.hpp"
#include "server/stores.hpp"
#include "support/temp_dir.hpp"

namespace {

class StoreRules : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        std::string why;
        if (GetParam() != StoreKind::sqlite && !LocalPostgres::get(&why)) GTEST_SKIP() << why;
        dir = make_temp_dir("stackwell-store");
        settings.store = GetParam() == StoreKind::sqlite ? "sqlite:" + (dir / "s.db").string()
                                                         : "postgres:" + LocalPostgres::get()->new_database();
        store = open_store(settings);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a skip in SetUp; dir is then empty and nothing is
        // removed. The store closes first, as a SQLite file lies in the folder.
        store.reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    Settings settings;
    std::unique_ptr<Store> store;
};

TEST_P(StoreRules, AKeyIsTakenOnceKeptForADayAndTakenOverWhenAbandoned) {
    const std::int64_t day = 24 * 3600, t = 1798891200;
    const auto claim = [&](const std::string& key, std::int64_t now) {
        // The last two arguments are cutoffs: older answers are forgotten, older unfinished claims
        // count as abandoned. An empty result means the caller now holds the key.
        return store->claim_key(key, now, now - day, now - 60);
    };
    EXPECT_FALSE(claim("a", t));  // taken
    const auto pending = claim("a", t + 1);
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->status, 0);  // under way
    // Its request never finished: a minute on, a retry takes the key over.
    EXPECT_FALSE(claim("a", t + 61));
    // The length 12 keeps the bytes after the NUL; a bare literal would end at 6.
    store->keep_answer("a", {201, std::string("sealed\0bytes", 12)});
    const auto kept = claim("a", t + 3600);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->status, 201);
    EXPECT_EQ(kept->body, std::string("sealed\0bytes", 12));
    // The cutoff comes to t + 62, one second past the takeover at t + 61, so the kept answer no
    // longer counts.
    EXPECT_FALSE(claim("a", t + 61 + day + 1));  // forgotten after a day
    EXPECT_FALSE(claim("b", t));                  // keys apart
    // Without the release, the retry at t + 2 would find the key under way, as its cutoff is only
    // t - 58.
    store->release_key("b");
    EXPECT_FALSE(claim("b", t + 2));
}

TEST_P(StoreRules, MigrationsRunOnceWhenTheStoreOpensAgain) {
    const std::int64_t player = store->create_player(std::string(32, '\x7f'));
    ASSERT_TRUE(store->post_result("classic", player, 12, "2027-01-02"));
    // The first store closes before the second opens the same database. The result and player
    // found afterwards show that opening again leaves the data in place.
    store.reset();
    store = open_store(settings);
    ASSERT_TRUE(store->me("classic", player));
    EXPECT_EQ(store->me("classic", player)->result, 12);
    EXPECT_EQ(store->find_player(std::string(32, '\x7f'))->id, player);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Stores, StoreRules, ::testing::Values(StoreKind::sqlite, StoreKind::postgres_alone),
                         store_test_name);
