/*
 * Checks that a player list comes back from its save file unchanged, and that a refused load or
 * failed save leaves the list and the folder as they were. Expected files come from Composer,
 * which builds the layout independently of the code under test, so a matching mistake in save and
 * load would still show. Each file test works in its own TempFolder. A save goes through
 * players.save.tmp, which then takes the name players.save; most failure cases block one step of
 * that path. A refused load matters to the next save of the same list, which keeps the refused
 * file under a backup name.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <map>

#include "engine/data/binary_file.h"
#include "game/cards/player_list.h"
#include "tests/cards/player_fixture.h"
#include "tests/common/capped_save.h"

using namespace players;
namespace fs = std::filesystem;

namespace
{
// A list holding one player "Keep", current: what a refused load must leave.
struct KeptList
{
    ZCPlayerList list;
    // Kept so that expectUnchanged can compare identity: a list rebuilt with another player called
    // "Keep" would pass the check of names but not this one.
    ZCPlayer* keep = nullptr;
    KeptList ()
    {
        Player data;
        data.name = "Keep";
        keep = make (data);
        // The first player added becomes the current one, so no selection is needed.
        list.addPlayer (keep);
    }
    void expectUnchanged (const std::string& what)
    {
        EXPECT_EQ (list.getNames (), std::vector<std::wstring> {L"Keep"}) << what;
        EXPECT_EQ (list.current, keep) << what;
    }
};

// Every file and folder under root, by relative path, with a file's bytes.
std::map<std::string, std::string> snapshot (const std::string& root)
{
    std::map<std::string, std::string> entries;
    // The map sorts by path, so two snapshots compare equal whatever order the file system lists
    // its entries in.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator (root))
        entries[fs::relative (entry.path (), root).string ()] = entry.is_directory () ? "<folder>" : readBytes (entry.path ());
    return entries;
}

// Gives the list the same order and current player as golden, since both decide the bytes that
// save writes.
void fillGolden (ZCPlayerList& list)
{
    ASSERT_TRUE (list.addPlayer (make (anna ())));
    ASSERT_TRUE (list.addPlayer (make (bo ())));
    ASSERT_TRUE (list.selectPlayerByName (L"Anna"));
}
}

TEST (PlayerListGolden, SaveWritesExactlyTheComposedBytes)
{
    TempFolder dir;
    ZCPlayerList list;
    fillGolden (list);
    // Whether a value is present tells if the save worked; the integrity text inside is a separate
    // result, the one load takes as its second argument.
    std::optional<std::string> integrity = list.save (dir.path);
    ASSERT_TRUE (integrity.has_value ());
    EXPECT_EQ (*integrity, "");
    const std::string expected = golden ().bytes;
    EXPECT_EQ (readBytes (dir.file ("players.save")), expected);
    // hasCurrent 1, "Anna" with its length 4, two players; the end mark is the last byte.
    EXPECT_EQ (expected.substr (0, 9), std::string ("\x01\x04\0\0\0Anna", 9));
    EXPECT_EQ (expected.back (), '\x0A');
    // The temporary file has become players.save, so it must no longer exist under its own name.
    EXPECT_FALSE (fs::exists (dir.file ("players.save.tmp")));
}

TEST (PlayerListGolden, LoadGivesEveryFieldBack)
{
    TempFolder dir;
    writeBytes (dir.file ("players.save"), golden ().bytes);
    ZCPlayerList list;
    ASSERT_TRUE (list.load (dir.path, ""));
    ASSERT_EQ (list.getNames (), (std::vector<std::wstring> {L"Anna", L"Bo"}));
    // The header names the current player by text, so after loading it must lead to the listed
    // object itself.
    EXPECT_EQ (list.current, list.findPlayer (L"Anna"));
    expectPlayer (list.findPlayer (L"Anna"), anna ());
    expectPlayer (list.findPlayer (L"Bo"), bo ());
    // And a save of what was loaded gives the same bytes again.
    TempFolder again;
    // Neither the trailing slash nor the folder that does not exist yet may stop the save: it
    // makes "nested" itself.
    ASSERT_TRUE (list.save (again.path + "/nested/"));
    EXPECT_EQ (readBytes (again.path + "/nested/players.save"), golden ().bytes);
}

// Names typed on any layout: saved in UTF-8 after their length in bytes,
// loaded back character for character, and still one player per name.
TEST (PlayerListSave, NamesInAnyScriptComeBackFromTheFile)
{
    // The last name begins with a character beyond U+FFFF, which takes four bytes in UTF-8; the
    // others mix one, two and three bytes a letter.
    const std::vector<std::wstring> names {L"Zo\u00eb", L"J\u00e9r\u00f4me", L"\u0141ukasz", L"\u041c\u0430\u0440\u0438\u044f",
                                           L"\u1f08\u03b8\u03b7\u03bd\u1fb3", L"\U0001F0A1 ace"};
    TempFolder dir;
    {
        ZCPlayerList list;
        for (const std::wstring& name : names)
        {
            auto* player = new gPlayer_Solitaire;
            player->setName (name);
            ASSERT_TRUE (list.addPlayer (player));
        }
        // This name has 5 letters but 10 bytes, so a length counted in letters would show up in
        // the header check.
        ASSERT_TRUE (list.selectPlayerByName (names[3]));
        ASSERT_TRUE (list.save (dir.path).has_value ());
    }
    // The current one first: five Cyrillic letters of two bytes each.
    EXPECT_EQ (readBytes (dir.file ("players.save")).substr (0, 15),
               std::string ("\x01\x0a\0\0\0\xd0\x9c\xd0\xb0\xd1\x80\xd0\xb8\xd1\x8f", 15));

    ZCPlayerList loaded;
    ASSERT_TRUE (loaded.load (dir.path, ""));
    EXPECT_EQ (loaded.getNames (), names);
    ASSERT_NE (loaded.current, nullptr);
    EXPECT_EQ (loaded.current->getName (), names[3]);
    // Lives on the stack, which works because the list must refuse it and so not take it over. The
    // accepted player below is made with new.
    gPlayer_Solitaire twin;
    twin.setName (L"J\u00e9r\u00f4me");
    EXPECT_FALSE (loaded.addPlayer (&twin)) << "taken";
    auto* other = new gPlayer_Solitaire;
    other->setName (L"Jerome");
    EXPECT_TRUE (loaded.addPlayer (other)) << "other letters, another name";
}

// A record is kept under the first use of its name, and the current player falls back to the first
// one loaded when the header names none or names one that is not listed.
TEST (PlayerListLoad, CurrentPlayerAndDuplicateRules)
{
    struct Case
    {
        const char* what;
        const char* currentName;
        std::vector<Player> records;
        std::vector<std::wstring> names;
        std::wstring current;
    };
    // Same name, other volume: the difference tells which of the two records survived.
    Player anna2 = anna ();
    anna2.sound = 1.0f;
    const Case cases[] = {
        {"no current: the first loaded", nullptr, {bo (), anna ()}, {L"Bo", L"Anna"}, L"Bo"},
        {"current not listed: the first", "Cy", {bo (), anna ()}, {L"Bo", L"Anna"}, L"Bo"},
        {"current named", "Anna", {bo (), anna ()}, {L"Bo", L"Anna"}, L"Anna"},
        {"a later duplicate is dropped", "Anna", {anna (), bo (), anna2}, {L"Anna", L"Bo"}, L"Anna"},
    };
    for (const Case& c : cases)
    {
        TempFolder dir;
        Composer file;
        // The count covers the records in the file, so the duplicate case writes 3 although two
        // players are listed afterwards.
        file.header (c.currentName, static_cast<uint32_t> (c.records.size ()));
        for (const Player& p : c.records)
            file.player (p);
        file.endMark ();
        writeBytes (dir.file ("players.save"), file.bytes);
        ZCPlayerList list;
        ASSERT_TRUE (list.load (dir.path, "")) << c.what;
        EXPECT_EQ (list.getNames (), c.names) << c.what;
        ASSERT_NE (list.current, nullptr) << c.what;
        EXPECT_EQ (list.current->name, c.current) << c.what;
        // Just the duplicate case has three records; a volume of 1.0f here would mean the later
        // record had replaced the first.
        if (c.records.size () == 3)
            expectPlayer (list.findPlayer (L"Anna"), anna ());
    }
}

TEST (PlayerListLoad, RefusedWithoutReadingOrChanging)
{
    TempFolder dir;
    ZCPlayerList list;
    // Missing file: false, nothing made.
    EXPECT_FALSE (list.load (dir.path, ""));
    EXPECT_FALSE (fs::exists (dir.file ("players.save")));
    ZCBinaryFile file;
    // Opening for reading must not create the file either, unlike open, which the writing tests
    // use on a path that does not exist yet.
    EXPECT_FALSE (file.openRead (dir.file ("players.save").c_str ()));
    EXPECT_FALSE (fs::exists (dir.file ("players.save")));

    // A non-empty expected integrity text differs from this platform's.
    writeBytes (dir.file ("players.save"), golden ().bytes);
    // The bytes themselves are good, so the differing text alone causes the refusal, and the list
    // stays empty.
    EXPECT_FALSE (list.load (dir.path, "0123abcd"));
    EXPECT_EQ (list.getCount (), 0);
    EXPECT_EQ (list.current, nullptr);
    EXPECT_EQ (readBytes (dir.file ("players.save")), golden ().bytes);
}

TEST (PlayerListLoad, DamagedFilesChangeNothing)
{
    const Composer good = golden ();
    // Index of the last byte. The cuts below stop short of it, because a file that lacks just its
    // end mark is accepted.
    const size_t endMark = good.bytes.size () - 1;
    std::vector<std::pair<std::string, std::string>> damaged;
    for (size_t cut = 0; cut < endMark; ++cut)
        damaged.emplace_back ("cut at " + std::to_string (cut), good.bytes.substr (0, cut));
    for (size_t offset : good.countOffsets)
    {
        std::string bytes = good.bytes;
        // Little-endian bytes of the largest positive 32-bit count, so a signed check for negative
        // numbers does not catch it; the load has to notice that the data runs out.
        std::memcpy (&bytes[offset], "\xFF\xFF\xFF\x7F", 4);
        damaged.emplace_back ("0x7FFFFFFF at " + std::to_string (offset), bytes);
    }
    for (size_t offset : good.propertiesOffsets)
    {
        std::string past = good.bytes;
        // Counts from the length field itself, while the data begins four bytes later. With 100
        // bytes from offset to the end, the field claims 100 where 96 remain.
        const uint32_t length = static_cast<uint32_t> (past.size () - offset);
        for (int i = 0; i < 4; ++i)
            past[offset + size_t (i)] = static_cast<char> (length >> (8 * i));
        damaged.emplace_back ("properties past the end at " + std::to_string (offset), past);
        std::string garbage = good.bytes;
        // Eight bytes replace eight, so the length and everything after the marker stay in place
        // and the marker alone is wrong.
        garbage.replace (offset + 4, 8, "garbage!");
        damaged.emplace_back ("garbage for bplist00 at " + std::to_string (offset), garbage);
    }
    {
        Composer c;
        c.header ("Anna", 2);
        c.player (anna ());
        ZEK::gPlist counters = countersOf (bo ());
        // Well formed as a list but of the wrong type, and in the second record, so the first
        // player has already been read when the load fails.
        counters.setString ("player_money", "lots");
        c.player (bo (), counters);
        c.endMark ();
        damaged.emplace_back ("player_money as a string", c.bytes);
    }

    for (const auto& [what, bytes] : damaged)
    {
        TempFolder dir;
        writeBytes (dir.file ("players.save"), bytes);
        // A list with content, not an empty one, so that both a cleared list and one with some of
        // the file's players added would be noticed.
        KeptList kept;
        EXPECT_FALSE (kept.list.load (dir.path, "")) << what;
        kept.expectUnchanged (what);
    }

    // Without its end mark, and with bytes after it, the file still loads.
    for (const std::string& bytes : {good.bytes.substr (0, endMark), good.bytes + "old tail"})
    {
        TempFolder dir;
        writeBytes (dir.file ("players.save"), bytes);
        ZCPlayerList list;
        ASSERT_TRUE (list.load (dir.path, ""));
        EXPECT_EQ (list.getNames (), (std::vector<std::wstring> {L"Anna", L"Bo"}));
        expectPlayer (list.findPlayer (L"Bo"), bo ());
    }
}

TEST (PlayerListSave, RefusedFileIsKeptAsBackup)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::string expected;
        std::vector<std::string> takenNames; // present before the save
        std::string backup;
    };
    // The header takes 1 + 4 + 4 + 4 = 13 bytes and the first name's length 4 more, so 20 bytes
    // end three letters into that name.
    const std::string damaged = golden ().bytes.substr (0, 20);
    const Case cases[] = {
        {"damaged", damaged, "", {}, "players.save.bak"},
        {"damaged, .bak taken", damaged, "", {"players.save.bak"}, "players.save.bak.2"},
        {"damaged, .bak and .bak.2 taken", damaged, "", {"players.save.bak", "players.save.bak.2"}, "players.save.bak.3"},
        {"refused for its hash", golden ().bytes, "other", {}, "players.save.bak"},
    };
    for (const Case& c : cases)
    {
        TempFolder dir;
        writeBytes (dir.file ("players.save"), c.bytes);
        for (const std::string& name : c.takenNames)
            writeBytes (dir.file (name), "taken " + name);
        ZCPlayerList list;
        // The refusal and the save must go through the same list, since it is the failed load that
        // makes the next save keep the old file.
        ASSERT_FALSE (list.load (dir.path, c.expected)) << c.what;
        list.addPlayer (make (bo ()));
        ASSERT_TRUE (list.save (dir.path)) << c.what;
        EXPECT_EQ (readBytes (dir.file (c.backup)), c.bytes) << c.what;
        // Earlier backups are not overwritten; the next free number is used instead.
        for (const std::string& name : c.takenNames)
            EXPECT_EQ (readBytes (dir.file (name)), "taken " + name) << c.what;
        Composer fresh;
        fresh.header ("Bo", 1);
        fresh.player (bo ());
        fresh.endMark ();
        EXPECT_EQ (readBytes (dir.file ("players.save")), fresh.bytes) << c.what;

        // Later saves replace the file as usual.
        const size_t files = std::distance (fs::directory_iterator (dir.path), fs::directory_iterator ());
        ASSERT_TRUE (list.save (dir.path)) << c.what;
        // An unchanged number of entries shows that the second save made no further backup: the
        // file it replaces is the list's own.
        EXPECT_EQ (std::distance (fs::directory_iterator (dir.path), fs::directory_iterator ()), long (files)) << c.what;
    }

    // A missing file is nothing to keep.
    TempFolder dir;
    ZCPlayerList list;
    ASSERT_FALSE (list.load (dir.path, ""));
    // An empty list can be saved too, and the earlier failed load leaves no backup because there
    // was no file to keep.
    ASSERT_TRUE (list.save (dir.path));
    EXPECT_FALSE (fs::exists (dir.file ("players.save.bak")));
}

TEST (PlayerListSave, ReplacesWholeOrNotAtAll)
{
    TempFolder dir;
    {
        ZCPlayerList longer;
        fillGolden (longer);
        ASSERT_TRUE (longer.save (dir.path));
    }
    // A stale temporary file of any length must not leave its tail behind.
    writeBytes (dir.file ("players.save.tmp"), std::string (4096, 'x'));
    ZCPlayerList shorter;
    shorter.addPlayer (make (bo ()));
    // Writing into the 4096 stale bytes without truncating them would leave x's after the end
    // mark.
    ASSERT_TRUE (shorter.save (dir.path));
    Composer expected;
    expected.header ("Bo", 1);
    expected.player (bo ());
    expected.endMark ();
    EXPECT_EQ (readBytes (dir.file ("players.save")), expected.bytes);

    // The temporary file cannot be written (a folder in its place stops root too).
    fs::create_directory (dir.file ("players.save.tmp"));
    // The content keeps the folder from being removed as an empty one to make way for the file.
    writeBytes (dir.file ("players.save.tmp/inside"), "x");
    ZCPlayerList other;
    fillGolden (other);
    EXPECT_FALSE (other.save (dir.path).has_value ());
    EXPECT_EQ (readBytes (dir.file ("players.save")), expected.bytes);

    // The temporary file is written but cannot take the file's name (a
    // non-empty folder has it): a failure, and the temporary file is gone.
    {
        TempFolder blocked;
        fs::create_directory (blocked.file ("players.save"));
        writeBytes (blocked.file ("players.save/inside"), "x");
        // An unrelated file, so the snapshot also shows that the clean-up after the failed rename
        // removes nothing but the temporary file.
        writeBytes (blocked.file ("neighbour"), "kept");
        const std::map<std::string, std::string> before = snapshot (blocked.path);
        EXPECT_FALSE (other.save (blocked.path).has_value ());
        EXPECT_FALSE (fs::exists (blocked.file ("players.save.tmp")));
        EXPECT_EQ (snapshot (blocked.path), before);
    }

    // The folder cannot be made.
    writeBytes (dir.file ("plain"), "a file");
    // A regular file stands where a parent folder would be needed, so the path cannot be created.
    EXPECT_FALSE (other.save (dir.file ("plain") + "/sub").has_value ());
}

// A save that runs out of room half way answers nothing and leaves the folder
// as it was, the old file byte for byte: the cap lies between the old file's
// size and the new one's.
TEST (PlayerListSave, ASaveThatRunsOutOfRoomKeepsTheOldFile)
{
    // Forked, not run anew: the child must save into this very folder.
    GTEST_FLAG_SET (death_test_style, "fast");
    TempFolder dir;
    {
        ZCPlayerList shorter;
        shorter.addPlayer (make (bo ()));
        ASSERT_TRUE (shorter.save (dir.path));
    }
    const size_t oldSize = readBytes (dir.file ("players.save")).size ();
    const size_t newSize = golden ().bytes.size ();
    // The cap below is the rounded-down middle. With sizes 100 and 102 it is 101, strictly between
    // them; with 100 and 101 it would be 100, the old size itself.
    ASSERT_GT (newSize, oldSize + 1);
    const std::map<std::string, std::string> before = snapshot (dir.path);
    ZCPlayerList longer;
    // Filled before the fork, so the child inherits a ready list and the capped part is just the
    // save.
    fillGolden (longer);
    // The child reports the save's answer by its exit code, so a crash or a save that succeeds
    // fails the test.
    EXPECT_EXIT (exitWithCappedSave ((oldSize + newSize) / 2, [&] { return longer.save (dir.path).has_value (); }),
                 ::testing::ExitedWithCode (kSaveAnsweredFalse), "");
    // Compared in the parent, after the child has ended; the folder on disk is what the two
    // processes share.
    EXPECT_EQ (snapshot (dir.path), before);
}

TEST (PlayerList, AddSelectRemove)
{
    ZCPlayerList list;
    ZCPlayer* a = make (anna ());
    ZCPlayer* b = make (bo ());
    ASSERT_TRUE (list.addPlayer (a));
    EXPECT_EQ (list.current, a);
    ASSERT_TRUE (list.addPlayer (b));
    // Adding a second player does not move the selection.
    EXPECT_EQ (list.current, a);
    gPlayer_Solitaire* twin = make (anna ());
    EXPECT_FALSE (list.addPlayer (twin)); // the caller keeps it
    EXPECT_TRUE (list.selectPlayer (twin)); // by its name: the listed Anna
    EXPECT_EQ (list.current, a);
    // A refused player was not taken over by the list, so it is deleted here.
    delete twin;
    // Names are compared with their case, so "anna" does not find "Anna".
    EXPECT_FALSE (list.selectPlayerByName (L"anna"));
    EXPECT_FALSE (list.selectPlayer (nullptr));
    EXPECT_TRUE (list.selectPlayerByName (L"Bo"));
    EXPECT_EQ (list.findPlayer (L"Bo"), b);
    EXPECT_TRUE (list.removePlayer (L"Bo"));
    // Removing the current player leaves none selected; the list does not move on to the one that
    // remains.
    EXPECT_EQ (list.current, nullptr);
    EXPECT_FALSE (list.removePlayer (L"Bo"));
    EXPECT_EQ (list.getCount (), 1);
}
