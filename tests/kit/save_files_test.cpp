/*
 * Checks how the game's two save files are read, repaired and rewritten. Most tests put exact
 * bytes into a temporary folder, call a SaveFiles method on a GameState, then compare either the
 * fields of the state or the bytes left on disk. Loading may rewrite the unlock file, while the
 * progress file is left as it was until one of its writers runs. The later tests cover what must
 * survive a rewrite: keys of other writers, copies of files that could not be read whole, and both
 * files when moved progress is refused.
 */
#include "kit/save_files.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/file_storage.hpp"
#include "platform/memory_storage.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// What a first run writes: every flag and stock, in the order the record is written, and
// no equipped codes (start-up does not write those).
constexpr const char* kFreshUnlockFile =
    "[u]\n"
    "b0=MQ==\nb1=MA==\nb2=MA==\nb3=MA==\nb4=MA==\nb5=MA==\nb6=MA==\nb7=MA==\nb8=MQ==\nb9=MQ==\n"
    "c0=MQ==\nc1=MA==\nc2=MA==\nc3=MA==\nc4=MA==\nc5=MA==\nc6=MA==\nc7=MA==\nc8=MA==\nc9=MQ==\n"
    "puf=MA==\npup=MA==\npub=MA==\n"
    "bg0=MQ==\nbg1=MA==\nbg2=MA==\nbg3=MA==\nbg4=MA==\nbg5=MA==\nbg6=MA==\nbg7=MA==\nbg8=MA==\n"
    "UE=MQ==\n";

// Each TEST_F builds a new fixture, so every test starts with its own folder and no save files.
// Loops inside one test share the folder and have to overwrite or clear it themselves.
class SaveFilesTest : public ::testing::Test {
protected:
    SaveFilesTest() : folder_(make_temp_dir("stackwell-saves")), storage_(folder_, log_), saves_(storage_) {}
    ~SaveFilesTest() override { fs::remove_all(folder_); }

    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // next load. Binary mode keeps line ends as given, which the byte comparisons rely on. Opening
    // a file in a folder that does not exist fails without throwing, so a test that deletes the
    // folder must create it again first.
    void put(const char* file, const std::string& bytes) { std::ofstream(folder_ / file, std::ios::binary) << bytes; }
    // A file that is missing gives an empty string, the same as an empty file. Tests that care
    // whether a file exists ask fs::exists instead.
    std::string contents(const char* file) const {
        std::ifstream in(folder_ / file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Parses the file afresh from disk, so a check sees what was written and not what saves_ or a
    // state holds in memory.
    IniDoc doc(const char* file) const { return IniDoc::parse(contents(file)); }
    // Starts from a default GameState, so nothing set by an earlier step of the test can pass for
    // a loaded value. The call can also write: flags that are missing or unreadable are put into
    // the unlock file.
    GameState load() {
        GameState state;
        saves_.load(state);
        return state;
    }

    // Members are initialised in the order of declaration. The folder and the log must stay above
    // storage_, and storage_ above saves_, because each is built from the ones before it.
    fs::path folder_;
    Log log_;
    FileStorage storage_;
    SaveFiles saves_;
};

// Checks the whole record of a state against a first run's.
void expect_first_run(const GameState& s) {
    // Board 0, chip set 0 and background 0 are the starting items. Boards 8 and 9, chip set 9 and
    // UE are owned by every player, so they are 1 here as well.
    EXPECT_EQ(s.u_b, (std::array<int, 10>{1, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(s.u_c, (std::array<int, 10>{1, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(s.u_bg, (std::array<int, 9>{1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s.u_UE, 1);
    EXPECT_EQ(std::tie(s.board_in_use, s.chips_in_use, s.bg_in_use), std::make_tuple(0, 0, 0));
    EXPECT_EQ(std::tie(s.pu_freezer, s.pu_popper, s.pu_booster), std::make_tuple(0, 0, 0));
    // Nine is what a missing coin key gives. A key that is there but unreadable gives 0, so this
    // also tells an absent value from a damaged one.
    EXPECT_EQ(s.stars, 9);
    EXPECT_EQ(std::tie(s.bestscore, s.bestscore2), std::make_tuple(0, 0));
    EXPECT_EQ(s.sound, 1);
    EXPECT_EQ(s.tut, 0);
}

TEST_F(SaveFilesTest, AFirstRunWritesTheWholeUnlockRecordAndStartsWithNineCoins) {
    GameState state;
    state.stars = 123;  // whatever the record held before is replaced
    state.u_b[3] = 1;
    saves_.load(state);

    expect_first_run(state);
    EXPECT_EQ(contents(kUnlockFile), kFreshUnlockFile);
    EXPECT_FALSE(fs::exists(folder_ / kProgressFile)) << "start-up only reads the progress file";

    // A second start finds its own file and changes nothing.
    expect_first_run(load());
    EXPECT_EQ(contents(kUnlockFile), kFreshUnlockFile);
}

TEST_F(SaveFilesTest, ReadsEveryValueByItsOwnRule) {
    struct Case {
        const char* name;
        std::string unlocks;   // the lines of section "u"
        std::string progress;  // the whole progress file
        // Widened to 64 bits so that one table can hold flags, stocks and best scores. The largest
        // score here is 2^53 + 1, which a double would round to 2^53, so a detour through floating
        // point on the way would show.
        std::function<std::int64_t(const GameState&)> field;
        std::int64_t value;
        // Null means the case makes no claim about the file, not that the load left it alone.
        const char* rewritten_key = nullptr;  // of "u", after the load
        const char* rewritten_value = nullptr;
    };
    // The contrasts matter more than the single rows. Coins read 9 when the key is missing or
    // holds a plain 0, but 0 when it holds MA== or text that is no number. An equipped code
    // outside the catalogue, 57 or -1, falls back to 0 and is not moved to the nearest valid code.
    // A stock written as plain 1 is unreadable and becomes 0, while a plain 1 is a valid flag.
    const Case cases[] = {
        // Ownership flags: the older bare "1"/"0" and the encoded numbers.
        {"plain 1 flag", "c7=1", "", [](auto& s) { return s.u_c[7]; }, 1, "c7", "MQ=="},
        {"plain 0 flag", "b0=0", "", [](auto& s) { return s.u_b[0]; }, 0, "b0", "MA=="},
        {"encoded 1 flag", "bg4=MQ==", "", [](auto& s) { return s.u_bg[4]; }, 1},
        {"encoded 0 for a first item", "c0=MA==", "", [](auto& s) { return s.u_c[0]; }, 0},
        {"a flag that is not a number", "b3=yes", "", [](auto& s) { return s.u_b[3]; }, 0, "b3", "MA=="},
        {"a first item that is not a number", "bg0=MQ", "", [](auto& s) { return s.u_bg[0]; }, 0, "bg0", "MA=="},
        // The items every player owns, whatever the file says.
        {"gold board stored as 0", "b8=MA==", "", [](auto& s) { return s.u_b[8]; }, 1, "b8", "MQ=="},
        {"board 9 stored as plain 0", "b9=0", "", [](auto& s) { return s.u_b[9]; }, 1, "b9", "MQ=="},
        {"chip set 9 unreadable", "c9=??", "", [](auto& s) { return s.u_c[9]; }, 1, "c9", "MQ=="},
        {"UE stored as 0", "UE=MA==", "", [](auto& s) { return s.u_UE; }, 1, "UE", "MQ=="},
        // Power-up stocks: encoded only.
        {"10 Freezers", "puf=MTA=", "", [](auto& s) { return s.pu_freezer; }, 10, "puf", "MTA="},
        {"250 Boosters stay exact", "pub=MjUw", "", [](auto& s) { return s.pu_booster; }, 250},
        {"a stock is never a plain flag", "pup=1", "", [](auto& s) { return s.pu_popper; }, 0, "pup", "MA=="},
        // Equipped codes: plain numbers in any decimal text.
        {"equipped board", "biu=3", "", [](auto& s) { return s.board_in_use; }, 3, "biu", "3"},
        {"equipped chips with a fraction", "ciu=4.000000", "", [](auto& s) { return s.chips_in_use; }, 4,
         "ciu", "4.000000"},
        {"equipped background encoded", "bgiu=Mg==", "", [](auto& s) { return s.bg_in_use; }, 0},
        {"equipped board beyond the catalogue", "biu=57", "", [](auto& s) { return s.board_in_use; }, 0},
        {"equipped background below it", "bgiu=-1", "", [](auto& s) { return s.bg_in_use; }, 0},
        // Coins and best scores: only a missing key gives the starting value.
        {"coins encoded 0", "", "[stars]\nammount=MA==\n", [](auto& s) { return s.stars; }, 0},
        {"coins missing", "", "[stars]\n", [](auto& s) { return s.stars; }, 9},
        {"coins as a plain 0", "", "[stars]\nammount=0\n", [](auto& s) { return s.stars; }, 9},
        {"coins encoded 25", "", "[stars]\nammount=MjU=\n", [](auto& s) { return s.stars; }, 25},
        {"coins unreadable", "", "[stars]\nammount=lots\n", [](auto& s) { return s.stars; }, 0},
        {"classic best", "", "[best]\nscore=MTIzNA==\n", [](auto& s) { return s.bestscore; }, 1234},
        {"timer best 700", "", "[best]\nscore2=NzAw\n", [](auto& s) { return s.bestscore2; }, 700},
        {"a best beyond 2^53 stays exact", "", "[best]\nscore2=OTAwNzE5OTI1NDc0MDk5Mw==\n",
         [](auto& s) { return s.bestscore2; }, 9007199254740993},
        // Sound and tutorial: plain numbers.
        {"muted", "", "[mute]\noff=0\n", [](auto& s) { return s.sound; }, 0},
        {"tutorial done", "", "[tut]\ndone=1.000000\n", [](auto& s) { return static_cast<std::int64_t>(s.tut); }, 1},
    };
    for (const Case& c : cases) {
        // Both files are replaced for every case, so no case reads values left by the one before.
        // A case without unlock lines still gets an empty section "u".
        put(kUnlockFile, "[u]\n" + c.unlocks + "\n");
        put(kProgressFile, c.progress);
        const GameState state = load();
        EXPECT_EQ(c.field(state), c.value) << c.name;
        if (c.rewritten_key) {
            // The fallback "?" matches no expected value, so a key that was not written fails the
            // check.
            EXPECT_EQ(doc(kUnlockFile).get_string("u", c.rewritten_key, "?"), c.rewritten_value) << c.name;
        }
        // Holds for unreadable coins too: the load gives 0 to the state but leaves the text in the
        // file, so it is still there to be copied when a writer replaces it.
        EXPECT_EQ(contents(kProgressFile), c.progress) << c.name;
    }
}

TEST_F(SaveFilesTest, AFileOfRandomBytesLoadsAsAFirstRun) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(2048);
    for (const char* file : {kUnlockFile, kProgressFile}) {
        std::string noise(8192, '\0');
        // The cast keeps the low eight bits of each number, so NUL bytes, line ends and values
        // above 127 can all turn up in the noise.
        for (char& c : noise) c = static_cast<char>(rng());
        put(file, noise);
    }
    expect_first_run(load());
    EXPECT_EQ(doc(kUnlockFile).get_string("u", "UE", "?"), "MQ==");
}

TEST_F(SaveFilesTest, TheShopReReadsTheUnlockFileAndLeavesProgressAlone) {
    GameState state = load();
    // The state says 40 and the progress file below says 1 (MQ==). If load_unlocks read the
    // progress file as well, the final check would find 1.
    state.stars = 40;
    // Replaces the full record that the first load wrote with just four keys. The flags left out
    // must be created again, and c9, stored as 0, must come back as 1.
    put(kUnlockFile, "[u]\nbiu=2\nb2=MQ==\nc9=MA==\npup=MTU=\n");
    put(kProgressFile, "[stars]\nammount=MQ==\n");

    saves_.load_unlocks(state);
    EXPECT_EQ(state.board_in_use, 2);
    EXPECT_EQ(state.u_b[2], 1);
    EXPECT_EQ(state.u_c[9], 1);
    EXPECT_EQ(state.pu_popper, 15);
    EXPECT_EQ(state.stars, 40);
    const IniDoc unlocks = doc(kUnlockFile);
    EXPECT_EQ(unlocks.get_string("u", "c9", "?"), "MQ==");
    EXPECT_EQ(unlocks.get_string("u", "b5", "?"), "MA==");  // missing flags are created
    EXPECT_EQ(unlocks.get_string("u", "biu", "?"), "2");
    EXPECT_EQ(contents(kProgressFile), "[stars]\nammount=MQ==\n");
}

// Every key of both fixture files, so a writer that touches a key not its own shows.
constexpr const char* kFixtureUnlocks =
    "; kept by the player's device\n"
    "\n"
    "[u]\n"
    "biu=1\nciu=2\nbgiu=3\n"
    "b0=MQ==\nb1=MQ==\nb2=MA==\nb3=MA==\nb4=MA==\nb5=MA==\nb6=MA==\nb7=MA==\nb8=MQ==\nb9=MQ==\n"
    "c0=MQ==\nc1=MA==\nc2=MQ==\nc3=MA==\nc4=MA==\nc5=MA==\nc6=MA==\nc7=1\nc8=MA==\nc9=MQ==\n"
    "puf=Mw==\npup=NA==\npub=NQ==\n"
    "bg0=MQ==\nbg1=MA==\nbg2=MA==\nbg3=MQ==\nbg4=MA==\nbg5=MA==\nbg6=MA==\nbg7=MA==\nbg8=MA==\n"
    "UE=MQ==\n"
    "future=keep\n"
    "[extra]\n"
    "note=unknown section\n";
// The sections [rate], [total] and [other] belong to none of the writers tested below, so they
// show whether a rewrite carries through what it does not write itself.
constexpr const char* kFixtureProgress =
    "[mute]\noff=1\n"
    "[tut]\ndone=0\n"
    "[stars]\nammount=OQ==\n"
    "[best]\nscore=MTA=\nscore2=MjA=\n"
    "[rate]\ngame=1\n"
    "[total]\ncombinations=NTA=\n"
    "[other]\nkey=value\n";

using Entries = std::map<std::pair<std::string, std::string>, std::string>;

// Flattens a document into a map from section and key to value. Comparing two such maps catches a
// key added, lost or changed, but says nothing of key order or comment lines, which are checked
// separately.
Entries entries_of(const IniDoc& doc) {
    Entries out;
    for (const auto& section : doc.sections())
        for (const auto& key : doc.keys(section)) out[{section, key}] = doc.get_string(section, key, "");
    return out;
}

TEST_F(SaveFilesTest, EachWriterChangesOnlyItsOwnKeys) {
    GameState state;
    // The codes, stocks, coins and bests all differ from the fixtures', for example 10 Freezers
    // against 3 and coins 0 against 9. A writer that also stored a neighbouring field would
    // therefore change the file visibly.
    state.board_in_use = 7, state.chips_in_use = 8, state.bg_in_use = 6;
    state.u_b.fill(1), state.u_c.fill(1), state.u_bg.fill(1), state.u_UE = 1;
    state.pu_freezer = 10, state.pu_popper = 123, state.pu_booster = 0;
    state.stars = 0, state.bestscore = 700, state.bestscore2 = 9999, state.sound = 0, state.tut = 0.5;

    // What the unlock writer should leave for its own keys. Flags and stocks are encoded, but
    // equipped codes are plain decimal text, so board 7 is "7" and a flag of 1 is "MQ==".
    Entries record;
    for (int k = 0; k < 10; ++k) record[{"u", "b" + std::to_string(k)}] = "MQ==";
    for (int k = 0; k < 10; ++k) record[{"u", "c" + std::to_string(k)}] = "MQ==";
    for (int k = 0; k < 9; ++k) record[{"u", "bg" + std::to_string(k)}] = "MQ==";
    record[{"u", "UE"}] = "MQ==";
    record[{"u", "puf"}] = "MTA=", record[{"u", "pup"}] = "MTIz", record[{"u", "pub"}] = "MA==";
    record[{"u", "biu"}] = "7", record[{"u", "ciu"}] = "8", record[{"u", "bgiu"}] = "6";
    // The second of the two best days is 0 and has no entry in the expected list. As the whole
    // file is compared, a day of 0 must not be written at all.
    state.stats = {{3, 5}, {1, 2}, 4, 6, 70, 1800, {20270102, 0}};
    const Entries stats{{{"stats", "classic_played"}, "Mw=="}, {{"stats", "timer_played"}, "NQ=="},
                        {{"stats", "classic_won"}, "MQ=="},    {{"stats", "timer_won"}, "Mg=="},
                        {{"stats", "made_2048"}, "NA=="},      {{"stats", "longest_chain"}, "Ng=="},
                        {{"stats", "merges"}, "NzA="},         {{"stats", "frames_played"}, "MTgwMA=="},
                        {{"stats", "classic_best_day"}, "MjAyNzAxMDI="}};

    struct Writer {
        const char* name;
        std::function<bool()> write;
        const char* file;
        Entries written;
    };
    // The written column lists only the keys a writer may change. Finishing the tutorial sets both
    // done and howto to 1, whatever the state's own tut of 0.5, while offering How to play sets
    // howto alone to 0.
    const Writer writers[] = {
        {"Freezer", [&] { return saves_.write_power_up(state, SaveFiles::PowerUp::freezer); }, kUnlockFile,
         {{{"u", "puf"}, "MTA="}}},
        {"Popper", [&] { return saves_.write_power_up(state, SaveFiles::PowerUp::popper); }, kUnlockFile,
         {{{"u", "pup"}, "MTIz"}}},
        {"Booster", [&] { return saves_.write_power_up(state, SaveFiles::PowerUp::booster); }, kUnlockFile,
         {{{"u", "pub"}, "MA=="}}},
        {"unlock record", [&] { return saves_.write_unlocks(state); }, kUnlockFile, record},
        {"coins", [&] { return saves_.write_stars(state); }, kProgressFile, {{{"stars", "ammount"}, "MA=="}}},
        {"classic best", [&] { return saves_.write_best_score(state); }, kProgressFile, {{{"best", "score"}, "NzAw"}}},
        {"timer best", [&] { return saves_.write_best_score2(state); }, kProgressFile,
         {{{"best", "score2"}, "OTk5OQ=="}}},
        {"tutorial done", [&] { return saves_.write_tutorial_done(); }, kProgressFile,
         {{{"tut", "done"}, "1"}, {{"tut", "howto"}, "1"}}},
        {"How to play offered", [&] { return saves_.write_how_to_play_offered(); }, kProgressFile,
         {{{"tut", "howto"}, "0"}}},
        {"stats", [&] { return saves_.write_stats(state); }, kProgressFile, stats},
        {"sound", [&] { return saves_.write_sound(state); }, kProgressFile, {{{"mute", "off"}, "0"}}},
    };
    for (const Writer& w : writers) {
        // Both files go back to the fixtures before each writer, so a key changed by one cannot
        // hide or cause a failure in the next.
        put(kUnlockFile, kFixtureUnlocks);
        put(kProgressFile, kFixtureProgress);
        const bool unlocks = w.file == std::string(kUnlockFile);
        const char* other = unlocks ? kProgressFile : kUnlockFile;

        ASSERT_TRUE(w.write()) << w.name;
        // The fixture's own entries with the writer's keys laid over them. Untouched keys must
        // keep their very text: after a Freezer write c7 is still the plain "1", and only the
        // unlock record turns it into "MQ==".
        Entries expected = entries_of(IniDoc::parse(unlocks ? kFixtureUnlocks : kFixtureProgress));
        for (const auto& [key, value] : w.written) expected[key] = value;
        EXPECT_EQ(entries_of(doc(w.file)), expected) << w.name;
        // Compared byte for byte, since a writer has no reason to open the other file for writing.
        EXPECT_EQ(contents(other), unlocks ? kFixtureProgress : kFixtureUnlocks) << w.name;
        if (unlocks) {
            // The map comparison does not see comments, so the opening comment line is checked
            // here on the raw text.
            EXPECT_TRUE(contents(w.file).starts_with("; kept by the player's device\n")) << w.name;
        }
    }
}

TEST_F(SaveFilesTest, TheUnlockRecordIsWrittenInCatalogueOrderAndReadsBack) {
    GameState state = load();
    state.u_b[4] = 1, state.u_c[6] = 1, state.u_bg[8] = 1;
    state.board_in_use = 4, state.chips_in_use = 6, state.bg_in_use = 8;
    state.pu_freezer = 5, state.pu_popper = 1000, state.pu_booster = 1;
    // The load above has already written this file. Removing it makes the writer build the section
    // from nothing, so the order checked below is the writer's own and not one inherited from
    // existing keys.
    fs::remove(folder_ / kUnlockFile);
    ASSERT_TRUE(saves_.write_unlocks(state));

    std::vector<std::string> order;
    for (const char* prefix : {"b", "c"})
        for (int k = 0; k < 10; ++k) order.push_back(prefix + std::to_string(k));
    order.insert(order.end(), {"puf", "pup", "pub"});
    for (int k = 0; k < 9; ++k) order.push_back("bg" + std::to_string(k));
    // The equipped codes come last, after UE. A first run's file ends at UE because start-up
    // leaves these three out.
    order.insert(order.end(), {"UE", "biu", "ciu", "bgiu"});
    EXPECT_EQ(doc(kUnlockFile).keys("u"), order);

    GameState again = load();
    EXPECT_EQ(std::tie(again.u_b, again.u_c, again.u_bg, again.u_UE), std::tie(state.u_b, state.u_c, state.u_bg, state.u_UE));
    EXPECT_EQ(std::tie(again.board_in_use, again.chips_in_use, again.bg_in_use), std::make_tuple(4, 6, 8));
    EXPECT_EQ(std::tie(again.pu_freezer, again.pu_popper, again.pu_booster), std::make_tuple(5, 1000, 1));
}

// The number is first turned into decimal text and that text into base64: 700 becomes "700" and
// then "NzAw". Each row is checked in both directions, down to negative numbers and up to the
// largest int64_t.
TEST(SaveEncoding, EncodedNumbersAreBase64OfTheirDecimalText) {
    struct Case {
        std::int64_t number;
        const char* text;
    };
    const Case cases[] = {
        {0, "MA=="}, {1, "MQ=="}, {9, "OQ=="}, {10, "MTA="}, {700, "NzAw"}, {-5, "LTU="},
        {INT64_MAX, "OTIyMzM3MjAzNjg1NDc3NTgwNw=="},
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(encode_number(number), text);
        EXPECT_EQ(decode_number(text), number) << text;
    }
    EXPECT_EQ(decode_number("MTAuNQ=="), 10);  // "10.5": the fraction is cut off
    EXPECT_EQ(decode_number("MWUz"), 1000);     // "1e3"
    // A number too large for the type is held at the largest value and does not wrap round to a
    // negative one.
    EXPECT_EQ(decode_number("OTk5OTk5OTk5OTk5OTk5OTk5OTk="), INT64_MAX);  // beyond int64_t
    // Bare "1" and "0" are refused, so the plain flags of older files have to be recognised by the
    // loader before or besides this function. "MQ" lacks its padding, and "nan" is refused
    // although number parsers often accept it.
    for (const char* bad : {"", "MQ", "1", "0", "IDE=", "YWJj", "bmFu"})  // "", " 1", "abc", "nan"
        EXPECT_EQ(decode_number(bad), std::nullopt) << bad;
}

TEST_F(SaveFilesTest, CountsAndFlagsAreHeldToTheirRange) {
    struct Case {
        const char* name;
        std::string unlocks;
        std::string progress;
        std::function<std::int64_t(const GameState&)> field;
        std::int64_t value;
    };
    // Counts are clamped: -5 coins become 0 and 1000000000 become 999999999. Flags are held to 0
    // or 1, so 5 becomes 1. The -1 for c0 gives 0 even though a missing c0 would give 1: a
    // readable number is brought into range and not replaced by the default.
    const Case cases[] = {
        {"coins past 2^63", "", "[stars]\nammount=OTk5OTk5OTk5OTk5OTk5OTk5OTk=\n", [](auto& s) { return s.stars; },
         999'999'999},
        {"coins past the cap", "", "[stars]\nammount=MTAwMDAwMDAwMA==\n", [](auto& s) { return s.stars; },
         999'999'999},  // 1000000000
        {"negative coins", "", "[stars]\nammount=LTU=\n", [](auto& s) { return s.stars; }, 0},
        {"negative stock", "pub=LTU=", "", [](auto& s) { return s.pu_booster; }, 0},
        {"a stock past the cap", "puf=OTk5OTk5OTk5OTk5", "", [](auto& s) { return s.pu_freezer; }, 999'999'999},
        {"a flag of 5", "b3=NQ==", "", [](auto& s) { return s.u_b[3]; }, 1},
        {"a negative flag", "c0=LTE=", "", [](auto& s) { return s.u_c[0]; }, 0},
        {"a negative best", "", "[best]\nscore=LTE=\n", [](auto& s) { return s.bestscore; }, 0},
        {"sound of 7", "", "[mute]\noff=7\n", [](auto& s) { return s.sound; }, 1},
    };
    for (const Case& c : cases) {
        put(kUnlockFile, "[u]\n" + c.unlocks + "\n");
        put(kProgressFile, c.progress);
        EXPECT_EQ(c.field(load()), c.value) << c.name;
    }
}

TEST_F(SaveFilesTest, QuotedValuesReadAsTheTextInside) {
    put(kUnlockFile, "[u]\nbiu=\"3\"\npuf=\"MTA=\"\nc7=\"1\"\n");
    put(kProgressFile, "[stars]\nammount=\"MjU=\"\n[mute]\noff=\"0\"\n");
    const GameState s = load();
    EXPECT_EQ(s.board_in_use, 3);
    EXPECT_EQ(s.pu_freezer, 10);
    EXPECT_EQ(s.u_c[7], 1);
    EXPECT_EQ(s.stars, 25);
    EXPECT_EQ(s.sound, 0);
    // The load may still rewrite this file, as c7 holds the older plain form. A copy is called for
    // by a lost value, not by a rewrite as such.
    EXPECT_FALSE(fs::exists(folder_ / "cu.ini.bak")) << "nothing was lost, so nothing is kept";
}

// A rewrite that would replace what the game could not read keeps the original first.
TEST_F(SaveFilesTest, ARewriteKeepsTheOriginalOfAFileItCouldNotReadWhole) {
    std::string huge = "[u]\nc2=MQ==\n";
    while (huge.size() <= IniDoc::kMaxBytes) huge += "; " + std::string(98, 'x') + "\n";
    // This key stands after more than kMaxBytes of comment lines, so a reader that stops at the
    // limit would miss it and a rewrite would drop it.
    huge += "c3=MQ==\n";
    const std::string unreadable_unlocks[] = {
        "[u]\npuf=10\n",                       // a plain counter
        "[u]\nc2=MQ== ; bought on sale\n",     // an inline comment
        std::string("[u]\nc2=MQ==\n\0c3=MQ==\n", 19),  // keys after a NUL byte
        "[u\nc2=MQ==\n",                        // a broken header
        "[u]\nb2=NQ==\n",                       // a flag out of range
        "[u]\npuf=MTIuNzU=\n",                  // a stock of 12.75, which would be kept as 12
        "[u]\npup=OTk5OTk5OTk5OTk5OTk5OTk5OTk=\n",  // a stock past 2^63
        "[u]\nc2=MQ==\njunk line\n",           // a line that is not a key
        huge,
    };
    for (const std::string& bytes : unreadable_unlocks) {
        // Without the clean folder, the copy made for the previous case would still hold the name
        // "cu.ini.bak". The folder itself goes too, so it is created again before the next put.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        put(kUnlockFile, bytes);
        load();
        // The message shows only the first 40 bytes, which keeps a failure of the oversized file
        // readable.
        EXPECT_EQ(contents("cu.ini.bak"), bytes) << bytes.substr(0, 40);
        EXPECT_EQ(doc(kUnlockFile).get_string("u", "UE", "?"), "MQ==") << "the rewrite still happens";
        // The next start finds a file it reads whole and leaves the copy alone.
        put("cu.ini.bak", "first copy");
        load();
        EXPECT_EQ(contents("cu.ini.bak"), "first copy");
    }

    // Files it reads whole, or keys it does not own, need no copy.
    for (const char* bytes : {"[u]\nc2=MQ==\nfuture=anything at all\n", "[u]\nc2=1\nb3=0\n", "[other]\nk=v\n"}) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        put(kUnlockFile, bytes);
        load();
        // The plain 1 and 0 are rewritten in encoded form with the same values, the unknown key is
        // carried over, and a file without section "u" merely gains one. None of these loses
        // anything.
        EXPECT_FALSE(fs::exists(folder_ / "cu.ini.bak")) << bytes;
    }

    // The progress file is kept at its first rewrite, and only when that loses something.
    for (const char* coins : {"lots", "MTIuNzU="}) {  // not a number; 12.75
        SCOPED_TRACE(coins);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        put(kProgressFile, std::string("[stars]\nammount=") + coins + "\n[best]\nscore=MTA=\n");
        GameState state = load();
        EXPECT_FALSE(fs::exists(folder_ / "tallyscore.ini.bak"));
        // This write replaces only the best score, which was readable, so no copy is due yet. The
        // copy belongs to the write of the coins, the first to overwrite the unreadable text,
        // whose state value is 0 for "lots".
        ASSERT_TRUE(saves_.write_best_score(state));
        EXPECT_FALSE(fs::exists(folder_ / "tallyscore.ini.bak")) << "\"ammount\" is still there";
        ASSERT_TRUE(saves_.write_stars(state));
        EXPECT_EQ(doc("tallyscore.ini.bak").get_string("stars", "ammount", "?"), coins);
    }
}

// Two unreadable keys are two rewrites that lose something: each keeps its own copy, and
// the second never replaces the first, so neither value is gone.
TEST_F(SaveFilesTest, EachRewriteThatLosesSomethingKeepsACopyOfItsOwn) {
    const std::string original = "[stars]\nammount=lots\n[best]\nscore=junk\n";
    put(kProgressFile, original);
    GameState state = load();
    ASSERT_TRUE(saves_.write_stars(state));
    ASSERT_TRUE(saves_.write_best_score(state));
    EXPECT_EQ(contents("tallyscore.ini.bak"), original);
    EXPECT_EQ(doc("tallyscore.ini.bak.1").get_string("best", "score", "?"), "junk");
    // The second copy is the file as it stood between the two writes: the coins are already
    // replaced by the encoded number, while the best score is still "junk".
    EXPECT_EQ(doc("tallyscore.ini.bak.1").get_string("stars", "ammount", "?"), encode_number(state.stars));
    ASSERT_TRUE(saves_.write_stars(state));
    EXPECT_FALSE(fs::exists(folder_ / "tallyscore.ini.bak.2")) << "nothing unreadable is left to keep";
}

// Progress moved from another device: its coins, bests, tutorial, looks and power-ups
// replace this device's, whose sound and stats stay; the files it replaces are kept aside.
TEST_F(SaveFilesTest, AMovedBackupReplacesTheProgressAndKeepsTheDevicesOwnKeys) {
    // This device owns board 3, has it equipped and holds 5 Boosters. The incoming progress has
    // none of these, so the zeros expected below show that progress is replaced and not merged
    // with what was here.
    const std::string unlocks = "[u]\nb3=MQ==\nbiu=3\npub=NQ==\n";
    const std::string progress = "[mute]\noff=0\n[stars]\nammount=Mg==\n[stats]\nmerges=Nzc=\n";
    put(kUnlockFile, unlocks);
    put(kProgressFile, progress);
    GameState other;
    other.stars = 42;
    other.bestscore = 123;
    other.bestscore2 = 9999;
    other.tut = 1;
    other.chips_in_use = 4;
    other.u_c[4] = other.u_bg[2] = 1;
    other.pu_freezer = 7;
    // Carried as the server keeps it: JSON text and back.
    const nlohmann::json backup = nlohmann::json::parse(progress_backup(other).dump());
    ASSERT_TRUE(replace_progress(storage_, backup));

    const GameState s = load();
    EXPECT_EQ(std::tie(s.stars, s.bestscore, s.bestscore2), std::make_tuple(std::int64_t{42}, std::int64_t{123}, std::int64_t{9999}));
    EXPECT_EQ(s.tut, 1);
    EXPECT_EQ(std::tie(s.board_in_use, s.chips_in_use, s.u_b[3], s.u_c[4], s.u_bg[2]), std::make_tuple(0, 4, 0, 1, 1));
    EXPECT_EQ(std::tie(s.pu_freezer, s.pu_booster), std::make_tuple(7, 0));
    // The device's own value. A state without a stored setting has sound 1, so a progress file
    // written anew from the backup alone would fail here.
    EXPECT_EQ(s.sound, 0);
    EXPECT_EQ(doc(kProgressFile).get_string("stats", "merges", "?"), "Nzc=");
    EXPECT_EQ(contents("cu.ini.bak"), unlocks);
    EXPECT_EQ(contents("tallyscore.ini.bak"), progress);
}

// A storage whose writes of one file fail, as a full disk would fail them.
class RefusingStorage : public MemoryStorage {
public:
    std::string refused;
    // A refused name returns false before the base class is called, so the stored text of that
    // file stays as it was.
    bool write(const std::string& name, const IniDoc& doc) override {
        return name != refused && MemoryStorage::write(name, doc);
    }
};

TEST(MovedProgress, ABackupThatIsNotOneOrASaveThatFailsChangesNothing) {
    const std::string unlocks = "[u]\nc2=MQ==\nciu=2\n", progress = "[stars]\nammount=MTA=\n";
    const nlohmann::json good = progress_backup(GameState{});
    // Copies the valid backup and changes a single key, so each case can be refused for one reason
    // only. A discarded JSON value means that the key is to be removed; null would not do for
    // this, being a value a key can hold.
    auto with = [&](const char* key, nlohmann::json value) {
        nlohmann::json b = good;
        if (value.is_discarded()) b.erase(key);
        else b[key] = std::move(value);
        return b;
    };
    struct Case {
        const char* what;
        nlohmann::json backup;
        std::string refused;  // the file whose write fails
    };
    // A backup is judged more strictly than a save file. Loading turns a flag of 5 into 1 and
    // negative coins into 0, but here a flag of 2 or coins of -1 refuse the backup as a whole.
    for (const Case& c : std::vector<Case>{
             {"not an object", nlohmann::json::array({1}), ""},
             {"another version", with("version", 2), ""},
             {"coins as text", with("stars", "42"), ""},
             {"coins below zero", with("stars", -1), ""},
             {"coins past the most", with("stars", kMaxCount + 1), ""},
             {"a flag of 2", with("b3", 2), ""},
             {"a chip set that is none", with("ciu", 10), ""},
             {"a fraction", with("bestscore", 1.5), ""},
             {"a best missing", with("bestscore2", nlohmann::json(nlohmann::json::value_t::discarded)), ""},
             {"the tutorial half done", with("tut", 0.5), ""},
             {"the first file cannot be written", good, kUnlockFile},
             {"the second file cannot be written", good, kProgressFile},
         }) {
        RefusingStorage storage;
        storage.write_text(kUnlockFile, unlocks);
        storage.write_text(kProgressFile, progress);
        // Set only after both files have been filled, so that the refusal falls on the replacement
        // and not on the preparation.
        storage.refused = c.refused;
        EXPECT_FALSE(replace_progress(storage, c.backup)) << c.what;
        // Both files are compared in every case because a failure of the second write comes when
        // the first file may already be replaced. The old text must then be back in it, or the
        // player would have looks from one device and coins from the other.
        EXPECT_EQ(storage.read_text(kUnlockFile), unlocks) << c.what;
        EXPECT_EQ(storage.read_text(kProgressFile), progress) << c.what;
    }
}

}  // namespace
