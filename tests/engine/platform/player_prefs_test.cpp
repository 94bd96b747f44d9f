/*
 * Checks the preference store from setting values to what is left on disk after damage, cut saves
 * and things in the way. Values live in memory until Save(), which writes a temporary file and
 * renames it over prefs.txt, with the previous version kept as prefs.txt.bak. Most tests write
 * with one PlayerPrefs, tamper with the files and open a second one on the same path, because
 * loading happens in the constructor. Log lines are captured before that constructor runs, since
 * it reports the damage it finds.
 */
#include "engine/platform/player_prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <limits>

#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/temp_dir.h"

namespace hw {
namespace {

// Gives each test its own empty folder and undoes the process-wide settings a test may have
// changed, even when an assertion ended it early.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void TearDown() override {
        set_atomic_rename_fails_for_tests(false);
        // Dropped before the data directory is cleared, so that no shared store stays tied to this
        // test's temporary folder.
        PlayerPrefs::ResetInstance();
        set_data_dir({});
    }
    std::filesystem::path file() const { return dir / "prefs.txt"; }
    // The suffix goes on the full name: ".bak" asks for prefs.txt.bak.
    bool exists(const char* suffix) const {
        return std::filesystem::exists(dir.path() / (std::string("prefs.txt") + suffix));
    }

    hw::TempDir dir;
};

TEST_F(PlayerPrefsTest, EveryTypeRoundTripsThroughTheFile) {
    using namespace std::string_literals;
    // The s suffix makes a std::string that knows its length; a plain literal would end at the
    // embedded zero byte and lose "nul".
    const std::string tricky_with_nul =
        "Zoë 🧻 Đặng\nsecond line\r\n\ttab \\n not an escape\0nul"s;
    {
        PlayerPrefs prefs(file());
        prefs.SetInt("curr_level", 30);
        prefs.SetInt("min", std::numeric_limits<int>::min());
        prefs.SetFloat("volume", 0.1f);
        // A subnormal float near the smallest there is, which is lost if the text form drops
        // digits or rounds to zero.
        prefs.SetFloat("tiny", -1e-45f);
        prefs.SetString("name", tricky_with_nul);
        prefs.SetString("empty", "");
        // The key itself holds spaces, a line break and an equals sign, so keys need the same
        // escaping as values.
        prefs.SetString("  spaced key\n=", " padded ");
        // A value shaped like the line that ends the file must not be taken for that line.
        prefs.SetString("clé ✓", "end 0 0000000000000000");
        ASSERT_TRUE(prefs.Save());
    }
    // A second store, so that what follows is read from the file and not from memory.
    PlayerPrefs prefs(file());
    EXPECT_EQ(prefs.GetInt("curr_level"), 30);
    EXPECT_EQ(prefs.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(prefs.GetFloat("volume"), 0.1f);
    EXPECT_EQ(prefs.GetFloat("tiny"), -1e-45f);
    EXPECT_EQ(prefs.GetString("name"), tricky_with_nul);
    EXPECT_TRUE(prefs.HasKey("empty"));
    EXPECT_EQ(prefs.GetString("  spaced key\n="), " padded ");
    EXPECT_EQ(prefs.GetString("clé ✓"), "end 0 0000000000000000");
    // Eight keys were set; one more or fewer would mean that an entry was split or merged on
    // reading.
    EXPECT_EQ(prefs.entries().size(), 8u);
}

TEST_F(PlayerPrefsTest, TypesKeysAndDeletion) {
    PlayerPrefs prefs(file());
    EXPECT_EQ(prefs.GetInt("missing", 7), 7);
    EXPECT_EQ(prefs.GetString("missing", "x"), "x");
    prefs.SetString("lang", "fr");
    // Another type under the key reads as missing; a set of another type replaces it.
    EXPECT_EQ(prefs.GetInt("lang", -1), -1);
    EXPECT_EQ(prefs.GetFloat("lang", 2.5f), 2.5f);
    prefs.SetInt("lang", 3);
    EXPECT_EQ(prefs.GetInt("lang"), 3);
    EXPECT_EQ(prefs.GetString("lang", "none"), "none");

    prefs.SetInt("a", 1);
    prefs.DeleteKey("lang");
    // Deleting an unknown key does nothing and leaves the other entries alone.
    prefs.DeleteKey("never there");
    EXPECT_FALSE(prefs.HasKey("lang"));
    EXPECT_TRUE(prefs.HasKey("a"));
    ASSERT_TRUE(prefs.Save());
    EXPECT_TRUE(PlayerPrefs(file()).HasKey("a"));

    prefs.DeleteAll();
    ASSERT_TRUE(prefs.Save());
    // An empty store is written and read as such; the old entries do not come back from the
    // backup.
    EXPECT_TRUE(PlayerPrefs(file()).entries().empty());
}

TEST_F(PlayerPrefsTest, OnlyAnExplicitSaveWrites) {
    PlayerPrefs prefs(file());
    prefs.SetInt("curr_level", 2);
    ASSERT_TRUE(prefs.Save());
    prefs.SetInt("curr_level", 3);
    // A new store sees just what was saved, 2, while the 3 is still in the first one's memory.
    EXPECT_EQ(PlayerPrefs(file()).GetInt("curr_level"), 2);
}

// Each save that writes waits for the disk; saving what is already there writes nothing.
TEST_F(PlayerPrefsTest, SavingAnUnchangedStoreLeavesTheFileAlone) {
    // A save replaces the file by renaming a new one over it, so a changed inode shows that a
    // write took place even if the contents were equal.
    const auto inode = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(file().c_str(), &st), 0);
        return st.st_ino;
    };
    PlayerPrefs prefs(file());
    prefs.SetInt("curr_level", 2);
    ASSERT_TRUE(prefs.Save());
    const auto first = inode();
    prefs.SetInt("curr_level", 2);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(inode(), first);
    // A backup here would mean that the second save had written and pushed the first file aside.
    EXPECT_FALSE(exists(".bak"));
    prefs.SetInt("curr_level", 3);
    ASSERT_TRUE(prefs.Save());
    EXPECT_NE(inode(), first);
    // The backup is a complete store of its own and can be opened directly; it holds the version
    // before the last save.
    EXPECT_EQ(PlayerPrefs(dir / "prefs.txt.bak").GetInt("curr_level"), 2);
}

TEST_F(PlayerPrefsTest, SavesInABatchAreMadeOnceWhenTheOutermostEnds) {
    PlayerPrefs prefs(file());
    {
        PlayerPrefs::SaveBatch outer(prefs);
        prefs.SetInt("curr_level", 1);
        // Inside a batch Save() reports success although nothing is written yet; the write comes
        // when the outermost batch ends.
        EXPECT_TRUE(prefs.Save());
        {
            PlayerPrefs::SaveBatch inner(prefs);
            prefs.SetInt("volume", 7);
            EXPECT_TRUE(prefs.Save());
        }
        EXPECT_FALSE(std::filesystem::exists(file())) << "the inner batch ended inside another";
        prefs.SetInt("curr_level", 2);
        EXPECT_TRUE(prefs.Save());
        // Three saves asked for and still no file, because the outer batch is open.
        EXPECT_FALSE(std::filesystem::exists(file()));
    }
    const PlayerPrefs read(file());
    EXPECT_EQ(read.GetInt("curr_level"), 2);
    EXPECT_EQ(read.GetInt("volume"), 7);
    EXPECT_FALSE(exists(".bak")) << "one save, so no older file to keep";
    { PlayerPrefs::SaveBatch nothing_asked(prefs); }
    EXPECT_FALSE(exists(".bak"));
}

TEST_F(PlayerPrefsTest, ASaveCutBeforeTheRenameLeavesTheOldStore) {
    {
        PlayerPrefs prefs(file());
        prefs.SetInt("curr_level", 4);
        ASSERT_TRUE(prefs.Save());
        prefs.SetInt("curr_level", 5);
        // Makes the rename step fail, as if the program had stopped after writing the temporary
        // file and before it took the real name.
        set_atomic_rename_fails_for_tests(true);
        log::Capture capture;
        EXPECT_FALSE(prefs.Save());
        EXPECT_TRUE(capture.contains(log::Level::Warning, "Could not save"));
        set_atomic_rename_fails_for_tests(false);
    }
    // The temporary file with level 5 was left behind; the next store must not read it.
    ASSERT_TRUE(exists(".tmp"));
    log::Capture capture;
    PlayerPrefs prefs(file());
    EXPECT_EQ(prefs.GetInt("curr_level"), 4);
    // Opening the store removes the leftover, and it is no sign of damage, so no such warning is
    // logged.
    EXPECT_FALSE(exists(".tmp"));
    EXPECT_FALSE(capture.contains(log::Level::Warning, "damaged"));
}

TEST_F(PlayerPrefsTest, AStrayHalfWrittenTempFileIsIgnored) {
    {
        PlayerPrefs prefs(file());
        prefs.SetString("name", "Ann");
        ASSERT_TRUE(prefs.Save());
    }
    // Has no closing line and stops inside an entry, as a save cut off while writing would.
    hw::TempDir::write(dir / "prefs.txt.tmp", "hoardwick-prefs 1\ns name Bo");
    PlayerPrefs prefs(file());
    EXPECT_EQ(prefs.GetString("name"), "Ann");
    // The leftover must not block the next save, which uses the same temporary name.
    prefs.SetString("name", "Cy");
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(PlayerPrefs(file()).GetString("name"), "Cy");
}

// Three saves: the backup holds the second, the file the third.
void save_three_generations(const std::filesystem::path& file) {
    PlayerPrefs prefs(file);
    for (int level = 1; level <= 3; ++level) {
        prefs.SetInt("curr_level", level);
        // "name" exists in the third save alone, so its absence tells a test that the backup was
        // read.
        if (level == 3) prefs.SetString("name", "Dee");
        ASSERT_TRUE(prefs.Save());
    }
}

TEST_F(PlayerPrefsTest, DamagedFilesAreSetAsideAndTheBackupTakesOver) {
    // Each function takes the sound text and returns what is written in its place.
    const std::vector<std::pair<const char*, std::function<std::string(std::string)>>> damages = {
        {"cut inside the header", [](std::string t) { return t.substr(0, 8); }},
        {"a flipped digit",
         [](std::string t) {
             // "curr_level " is 11 characters long, so +11 lands on the digit and turns 3 into 9.
             // The line still reads well; the checksum gives it away.
             t[t.find("curr_level 3") + 11] = '9';
             return t;
         }},
        {"emptied", [](std::string) { return std::string(); }},
        {"binary noise", [](std::string) { return std::string("\x00\xff\x10garbage", 10); }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        hw::TempDir fresh;
        const std::filesystem::path f = fresh / "prefs.txt";
        save_three_generations(f);
        hw::TempDir::write(f, damage(hw::TempDir::read(f)));

        log::Capture capture;
        PlayerPrefs prefs(f);
        // 2 is the backup's level. Neither the 3 of the damaged file nor the 9 of the changed
        // digit may be used.
        EXPECT_EQ(prefs.GetInt("curr_level"), 2);
        EXPECT_FALSE(prefs.HasKey("name"));
        EXPECT_TRUE(capture.contains(log::Level::Warning, "is damaged"));
        EXPECT_TRUE(capture.contains(log::Level::Warning, "restored from the backup"));
        EXPECT_TRUE(std::filesystem::exists(fresh / "prefs.txt.damaged-1"));
        // The damaged file was renamed, not copied, so no prefs.txt exists until the next save.
        EXPECT_FALSE(std::filesystem::exists(f));

        // The next save is sound and the damaged copy stays for inspection.
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(PlayerPrefs(f).GetInt("curr_level"), 2);
        EXPECT_TRUE(std::filesystem::exists(fresh / "prefs.txt.damaged-1"));
    }
}

TEST_F(PlayerPrefsTest, TheReportNamesTheKeysThatWereLost) {
    save_three_generations(file());
    std::string text = hw::TempDir::read(file());
    text[text.find("Dee")] = 'B';  // the checksum no longer matches; every line still reads
    hw::TempDir::write(file(), text);
    log::Capture capture;
    PlayerPrefs prefs(file());
    // Level and name both differ from the backup that takes over, so both are reported by key.
    EXPECT_TRUE(capture.contains(log::Level::Warning, "Dropped 2 preference(s)"));
    EXPECT_TRUE(capture.contains("\"curr_level\""));
    EXPECT_TRUE(capture.contains("\"name\""));
    EXPECT_FALSE(capture.contains("Bee"));  // values are not written to the log
}

TEST_F(PlayerPrefsTest, ADamagedFileWithoutBackupStartsEmpty) {
    {
        PlayerPrefs prefs(file());
        prefs.SetInt("curr_level", 9);
        ASSERT_TRUE(prefs.Save());
    }
    // After a first save there is no older file, so nothing can stand in for the damaged one.
    ASSERT_FALSE(exists(".bak"));
    // The second round checks the numbering: damaged-1 is taken, so the next damaged file becomes
    // damaged-2.
    for (int n = 1; n <= 2; ++n) {
        std::string text = hw::TempDir::read(file());
        text[text.find("curr_level 9") + 11] = '8';
        hw::TempDir::write(file(), text);
        log::Capture capture;
        PlayerPrefs prefs(file());
        EXPECT_TRUE(prefs.entries().empty());
        EXPECT_TRUE(capture.contains(log::Level::Warning, "start empty"));
        EXPECT_TRUE(capture.contains(log::Level::Warning, "\"curr_level\""));
        EXPECT_TRUE(exists((".damaged-" + std::to_string(n)).c_str()));
        // The second round damages a fresh file whose backup is the empty store.
        prefs.SetInt("curr_level", 9);
        ASSERT_TRUE(prefs.Save());
        // Removed so that the next round again has no backup to fall back on.
        std::filesystem::remove(dir / "prefs.txt.bak");
    }
}

// A file cut short keeps every whole line it still has: those entries are newer than the
// backup's. A cut inside a line never reads that line ("12" would read as "1").
TEST_F(PlayerPrefsTest, ACutFileKeepsItsWholeNewerEntriesOverTheBackup) {
    {
        PlayerPrefs prefs(file());
        prefs.SetInt("coins", 5);
        prefs.SetInt("curr_level", 11);
        ASSERT_TRUE(prefs.Save());
        // The backup holds coins 5 and level 11; the newest file has 7, 12 and a name. The numbers
        // therefore tell which file an entry came from.
        prefs.SetInt("coins", 7);
        prefs.SetInt("curr_level", 12);
        prefs.SetString("name", "Dee");
        ASSERT_TRUE(prefs.Save());
    }
    const std::string whole = hw::TempDir::read(file());
    struct Case {
        const char* name;
        size_t keep;  // bytes of the newest file left
        int coins, level;
        bool has_name;
    };
    const size_t level_line = whole.find("i curr_level 12\n");
    // "s name" plus 8 characters keeps "s name D", so the name is dropped. The level line plus 14
    // keeps "i curr_level 1", which must not read as level 1: the backup's 11 is used, while
    // coins, whole and earlier in the file, stays 7. Losing just the closing line loses no entry.
    for (const Case& c : {Case{"footer gone", whole.find("end "), 7, 12, true},
                          Case{"cut inside the last entry", whole.find("s name") + 8, 7, 12, false},
                          Case{"cut inside the level", level_line + 14, 7, 11, false}}) {
        SCOPED_TRACE(c.name);
        hw::TempDir fresh;
        const std::filesystem::path f = fresh / "prefs.txt";
        // Each case needs its own copy of the backup, since opening a store moves and rewrites
        // files.
        std::filesystem::copy_file(dir / "prefs.txt.bak", fresh / "prefs.txt.bak");
        hw::TempDir::write(f, whole.substr(0, c.keep));
        log::Capture capture;
        PlayerPrefs prefs(f);
        EXPECT_EQ(prefs.GetInt("coins"), c.coins);
        EXPECT_EQ(prefs.GetInt("curr_level"), c.level);
        EXPECT_EQ(prefs.HasKey("name"), c.has_name);
        EXPECT_TRUE(
            capture.contains(log::Level::Warning, "whole entries of the cut preference file"));
        EXPECT_TRUE(std::filesystem::exists(fresh / "prefs.txt.damaged-1"));  // still set aside
    }
}

TEST_F(PlayerPrefsTest, AStoreSavedWithCrlfLineEndsReads) {
    {
        PlayerPrefs prefs(file());
        prefs.SetInt("curr_level", 4);
        prefs.SetString("name", "two\r\nlines");
        ASSERT_TRUE(prefs.Save());
    }
    std::string crlf;
    // Turns each line end of the file into CRLF, as an editor or a transfer might.
    for (char c : hw::TempDir::read(file()))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    hw::TempDir::write(file(), crlf);
    log::Capture capture;
    PlayerPrefs prefs(file());
    EXPECT_EQ(prefs.GetInt("curr_level"), 4);
    // The line break inside the value comes back as it was, so it cannot stand in the file as a
    // real line end, which the loop above would have changed.
    EXPECT_EQ(prefs.GetString("name"), "two\r\nlines");
    // Nothing is logged: the changed line ends count neither as damage nor as a checksum that
    // fails.
    EXPECT_TRUE(capture.lines().empty());
}

// Whatever stands where a file or a temporary file should be is named truly in the log and moved
// out of the way, so that saving works again; nothing is deleted but an unfinished save.
TEST_F(PlayerPrefsTest, ThingsInTheWayAreNamedAndSetAside) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* logged;
    };
    // The folder has contents, so a plain remove or a rename of a file over it would fail; it has
    // to be moved away as a whole.
    const auto folder = [](const std::filesystem::path& p) {
        std::filesystem::create_directories(p / "inside");
        hw::TempDir::write(p / "inside" / "x", "x");
    };
    // The first three stand where the store is read, the rest where a save or its backup is first
    // written. The unfinished saves are plain files and are removed; the others are kept under a
    // new name.
    const std::vector<Case> cases = {
        {"prefs.txt", folder, "prefs.txt is a folder, not a file; set aside as"},
        {"prefs.txt",
         [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "prefs.txt is a pipe, not a file; set aside as"},
        {"prefs.txt",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "prefs.txt is a device, not a file; set aside as"},
        {"prefs.txt.tmp", folder, "prefs.txt.tmp is a folder, not a file, in the way of saving"},
        {"prefs.txt.bak.tmp", folder,
         "prefs.txt.bak.tmp is a folder, not a file, in the way of saving"},
        {"prefs.txt.tmp", [](const std::filesystem::path& p) { hw::TempDir::write(p, "i half"); },
         "Removed an unfinished preference save"},
        {"prefs.txt.bak.tmp",
         [](const std::filesystem::path& p) { hw::TempDir::write(p, "i half"); },
         "Removed an unfinished preference save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.logged);
        hw::TempDir fresh;
        const std::filesystem::path f = fresh / "prefs.txt";
        // Made before the store is opened, because the constructor does the clearing.
        c.make(fresh / c.name);
        log::Capture capture;
        PlayerPrefs prefs(f);
        EXPECT_TRUE(capture.contains(c.logged));
        // Something does stand at the path or beside it, so calling the file missing would
        // mislead.
        EXPECT_FALSE(capture.contains("is missing"));
        prefs.SetInt("curr_level", 3);
        EXPECT_TRUE(prefs.Save());
        // The second save has nothing to write and must report success as well.
        EXPECT_TRUE(prefs.Save());
        EXPECT_EQ(PlayerPrefs(f).GetInt("curr_level"), 3);
        EXPECT_FALSE(std::filesystem::exists(fresh / "prefs.txt.tmp"));
    }
}

// When the data folder cannot be written, the first failed save says so once in the log and
// raises one notice for the screen; later saves stay quiet until one works again.
TEST_F(PlayerPrefsTest, AnUnwritableFolderWarnsOnceAndRaisesOneNotice) {
    hw::TempDir fresh;
    const std::filesystem::path locked = fresh / "locked";
    std::filesystem::create_directories(locked);
    // Running as root ignores permissions: a file where the folder should be blocks writes too.
    const std::filesystem::path f = locked / "sub" / "prefs.txt";
    // A regular file named "sub" keeps the folder of that name from being made.
    hw::TempDir::write(locked / "sub", "a file, not a folder");
    log::Capture capture;
    PlayerPrefs prefs(f);
    prefs.SetInt("curr_level", 2);
    // Eleven failures in a row, to show that just the first is logged.
    for (int i = 0; i < 11; i++) EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(capture.count("Could not save"), 1u);
    EXPECT_TRUE(capture.contains(log::Level::Warning, "progress will not be kept"));
    EXPECT_FALSE(prefs.save_problem().empty());
    // Taking the notice clears it, so the screen shows it once although the problem goes on.
    EXPECT_TRUE(prefs.TakeSaveNotice());
    EXPECT_FALSE(prefs.TakeSaveNotice());
    // With the file gone the folder can be made, and the next save writes the level still waiting
    // in memory.
    std::filesystem::remove(locked / "sub");
    EXPECT_TRUE(prefs.Save());
    EXPECT_TRUE(prefs.save_problem().empty());
    EXPECT_TRUE(capture.contains("Preferences are saved again"));
    // Recovery is told in the log alone and raises no second notice.
    EXPECT_FALSE(prefs.TakeSaveNotice());
}

TEST_F(PlayerPrefsTest, DamagedFilesAreNeverOverwrittenWhenTheNumberedNamesRunOut) {
    save_three_generations(file());
    // Uses up damaged-1 to damaged-999, so the store has to find some other name that is free.
    for (int n = 1; n < 1000; n++)
        hw::TempDir::write(dir / ("prefs.txt.damaged-" + std::to_string(n)), "old");
    hw::TempDir::write(file(), "damaged, and the only copy of what it is");
    log::Capture capture;
    PlayerPrefs prefs(file());
    ASSERT_TRUE(prefs.Save());
    size_t kept = 0;
    // Searches by contents, because the name chosen in the end is not fixed here. Exactly one copy
    // means it was neither overwritten nor duplicated.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (hw::TempDir::read(e.path()) == "damaged, and the only copy of what it is") kept++;
    EXPECT_EQ(kept, 1u);
    EXPECT_TRUE(capture.contains("set aside as"));
}

TEST_F(PlayerPrefsTest, ADamagedBackupIsSetAsideToo) {
    save_three_generations(file());
    // Neither file has a single entry that can be read, so the store starts empty and both are set
    // aside.
    hw::TempDir::write(file(), "junk");
    hw::TempDir::write(dir / "prefs.txt.bak", "more junk");
    log::Capture capture;
    PlayerPrefs prefs(file());
    EXPECT_TRUE(prefs.entries().empty());
    EXPECT_TRUE(capture.contains(log::Level::Warning, "backup is damaged too"));
    EXPECT_TRUE(exists(".bak.damaged-1"));
}

TEST_F(PlayerPrefsTest, AMissingFileFallsBackToItsBackup) {
    save_three_generations(file());
    std::filesystem::remove(file());
    log::Capture capture;
    // A file that is gone while its backup exists is not a first run, so the loss is logged and
    // the backup's level 2 is used.
    EXPECT_EQ(PlayerPrefs(file()).GetInt("curr_level"), 2);
    EXPECT_TRUE(capture.contains(log::Level::Warning, "is missing"));
}

TEST_F(PlayerPrefsTest, AFirstRunIsQuiet) {
    log::Capture capture;
    // Neither the folder nor a backup exists, which is normal on a first start and gives no
    // warning.
    PlayerPrefs prefs(dir / "sub" / "prefs.txt");
    EXPECT_TRUE(prefs.entries().empty());
    EXPECT_TRUE(capture.lines().empty());
    prefs.SetInt("x", 1);
    EXPECT_TRUE(prefs.Save());  // creates the folder
}

TEST_F(PlayerPrefsTest, TheProcessWideStoreLivesInTheDataDirectory) {
    // Set before Instance() is first called here, as the shared store takes its path from the data
    // directory.
    set_data_dir(dir.path());
    PlayerPrefs::Instance().SetInt("curr_level", 6);
    EXPECT_EQ(PlayerPrefs::Instance().file(), file());
    ASSERT_TRUE(PlayerPrefs::Instance().Save());
    PlayerPrefs::Instance().SetInt("curr_level", 7);
    PlayerPrefs::ResetInstance();  // unsaved changes go
    // Instance() makes a new store after the reset and reads the saved 6; the 7 was in memory
    // alone.
    EXPECT_EQ(PlayerPrefs::Instance().GetInt("curr_level"), 6);
}

}  // namespace
}  // namespace hw
