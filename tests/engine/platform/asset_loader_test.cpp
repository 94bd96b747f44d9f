/*
 * Checks loading through the AssetLoader singleton: when callbacks run, how failures are reported,
 * and what stays in memory after a release. The fixture sets the root folder, the extension
 * alternative and a reader for its own text type. A test then starts a load, steps the harness by
 * one frame so that the callback runs, and looks at what arrived. The last test replaces the root
 * with a temporary folder and counts the reads per file.
 */
#include "engine/platform/asset_loader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/headless/harness.h"
#include "engine/platform/temp_dir.h"

using namespace hw;

namespace {

struct Text {
    std::string body;
};

class AssetLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssetLoader& a = AssetLoader::get();
        a.set_root(std::string(HW_TEST_DATA) + "/assets");
        // Lets a request for note.mp3 be answered by note.txt, so the test data needs no real
        // sound file.
        a.add_extension_alternative(".mp3", ".txt");
        a.register_reader<Text>(
            [](const std::filesystem::path& p, std::string& err) -> std::shared_ptr<Text> {
                std::ifstream in(p);
                std::stringstream ss;
                ss << in.rdbuf();
                // A stream that failed to open also yields no text, so missing and empty files
                // both end in an error with a null result.
                if (ss.str().empty()) {
                    err = "empty";
                    return nullptr;
                }
                return std::make_shared<Text>(Text{ss.str()});
            });
    }
    // Being a member, the harness is built before SetUp runs, so the loader is set up with the
    // harness already in place.
    Harness h;
};

}  // namespace

TEST_F(AssetLoaderTest, CompletesInALaterFrameWithAlternativeExtension) {
    std::shared_ptr<Text> got;
    // A value the loader would not send, so it shows whether the callback has run. Success sets it
    // to the empty string.
    std::string error = "unset";
    AssetLoader::get().load<Text>("Assets/Models/note.mp3",
                                  [&](std::shared_ptr<Text> t, const std::string& e) {
                                      got = t;
                                      error = e;
                                  });
    EXPECT_EQ(error, "unset") << "never inside the call that started it";
    h.frames(1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->body, "hello");
    EXPECT_EQ(error, "");
    EXPECT_EQ(AssetLoader::get().cached(), 1u);
    AssetLoader::get().release("Assets/Models/note.mp3");
    // The test still holds the asset in got, so the count follows the releases and not the
    // remaining shared pointers.
    EXPECT_EQ(AssetLoader::get().cached(), 0u);
}

TEST_F(AssetLoaderTest, FailuresReachTheCallerAndUnsafeAddressesAreRefused) {
    std::vector<std::string> errors;
    // The first address is well formed but has no file. The others climb out of the assets folder,
    // start at the file system root, or use a backslash.
    for (std::string address : {"Assets/Models/missing.mp3", "Assets/../CMakeLists.txt",
                                "/etc/passwd", "Assets/Models\\note.txt"}) {
        AssetLoader::get().load<Text>(address, [&](std::shared_ptr<Text> t, const std::string& e) {
            EXPECT_FALSE(t);
            errors.push_back(e);
        });
    }
    h.frames(1);
    // Refused addresses report through the callback too, so a caller gets exactly one answer for
    // each load.
    ASSERT_EQ(errors.size(), 4u);
    for (auto& e : errors) EXPECT_FALSE(e.empty());
    EXPECT_TRUE(h.logs().contains("Refused the asset name"));
    EXPECT_FALSE(AssetLoader::get().exists("Assets/../CMakeLists.txt"));
}

TEST_F(AssetLoaderTest, InstantiatesATemplateUnderAParent) {
    // The template has a child, so that the test can tell a copy of the whole tree from a copy of
    // the top object alone.
    AssetLoader::get().register_reader<GameObject>([](const std::filesystem::path&, std::string&) {
        auto t = std::make_shared<GameObject>("hat");
        t->add_child("brim");
        return t;
    });
    GameObject* parent = h.scene().create("head");
    GameObject* spawned = nullptr;
    AssetLoader::get().instantiate("Assets/Models/note.txt", parent,
                                   [&](GameObject* o, const std::string&) { spawned = o; });
    h.frames(1);
    ASSERT_TRUE(spawned);
    EXPECT_EQ(spawned->parent(), parent);
    // Both paths must lead to the same object, which shows that the child came along and hangs
    // under the new parent.
    EXPECT_EQ(parent->find("hat/brim"), spawned->find("brim"));
}

// Models and texts stay made after their last release, so that the next level does not read
// them again; beyond what their reader keeps, the longest unused is read again. A kind that keeps
// nothing is read again after every release.
TEST_F(AssetLoaderTest, KeptKindsAreServedAgainWithoutReading) {
    TempDir root;
    for (const char* name : {"a", "b", "c"})
        TempDir::write(root.path() / "Models" / (std::string(name) + ".txt"), name);
    AssetLoader& loader = AssetLoader::get();
    loader.set_root(root.path());
    // Readers are registered by type, so two local types give two policies over the same files.
    struct Kept {
        std::string name;
    };
    struct Unkept {
        std::string name;
    };
    std::map<std::string, int> reads;
    auto reader = [&reads](const std::filesystem::path& p) {
        reads[p.stem().string()]++;
        return p.stem().string();
    };
    // The 2 passed after this reader is how many released assets of the type stay in memory. The
    // Unkept reader below passes no number and keeps none.
    loader.register_reader<Kept>(
        [&](const std::filesystem::path& p, std::string&) {
            return std::make_shared<Kept>(Kept{reader(p)});
        },
        2);
    loader.register_reader<Unkept>([&](const std::filesystem::path& p, std::string&) {
        return std::make_shared<Unkept>(Unkept{"unkept " + reader(p)});
    });
    // The first argument is there only to pick T: a call passes an empty Kept or Unkept. Each call
    // is a full cycle of load, one frame and release, so nothing is in use between calls.
    auto use = [&]<class T>(T, const std::string& name) {
        const std::string address = "Assets/Models/" + name + ".txt";
        std::shared_ptr<T> got;
        loader.load<T>(address, [&](std::shared_ptr<T> asset, const std::string&) { got = asset; });
        h.frames(1);
        ASSERT_TRUE(got);
        EXPECT_NE(got->name.find(name), std::string::npos);
        loader.release(address);
        // A second release of what nobody holds changes nothing.
        loader.release(address);
    };
    for (const char* name : {"a", "b", "a", "b"}) use(Kept{}, name);
    EXPECT_EQ(reads, (std::map<std::string, int>{{"a", 1}, {"b", 1}}));
    // Both assets are still kept for reuse, but cached() does not count them once they are
    // released.
    EXPECT_EQ(loader.cached(), 0u);

    // "a" is the longest unused when "c" comes.
    for (const char* name : {"c", "b", "c", "a"}) use(Kept{}, name);
    // Reading "c" pushes out "a" and leaves "b" and "c", which are then served from memory. The
    // last "a" has to be read a second time.
    EXPECT_EQ(reads, (std::map<std::string, int>{{"a", 2}, {"b", 1}, {"c", 1}}));

    use(Unkept{}, "b");
    use(Unkept{}, "b");
    // The counter goes by file name for both types: one read as Kept plus two as Unkept.
    EXPECT_EQ(reads["b"], 3);
}
