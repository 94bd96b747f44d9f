#include "engine/platform/asset_loader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/headless/harness.h"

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
        a.add_extension_alternative(".mp3", ".txt");
        a.register_reader<Text>(
            [](const std::filesystem::path& p, std::string& err) -> std::shared_ptr<Text> {
                std::ifstream in(p);
                std::stringstream ss;
                ss << in.rdbuf();
                if (ss.str().empty()) {
                    err = "empty";
                    return nullptr;
                }
                return std::make_shared<Text>(Text{ss.str()});
            });
    }
    Harness h;
};

}  // namespace

TEST_F(AssetLoaderTest, CompletesInALaterFrameWithAlternativeExtension) {
    std::shared_ptr<Text> got;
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
    EXPECT_EQ(AssetLoader::get().cached(), 0u);
}

TEST_F(AssetLoaderTest, FailuresReachTheCallerAndUnsafeAddressesAreRefused) {
    std::vector<std::string> errors;
    for (std::string address : {"Assets/Models/missing.mp3", "Assets/../CMakeLists.txt",
                                "/etc/passwd", "Assets/Models\\note.txt"}) {
        AssetLoader::get().load<Text>(address, [&](std::shared_ptr<Text> t, const std::string& e) {
            EXPECT_FALSE(t);
            errors.push_back(e);
        });
    }
    h.frames(1);
    ASSERT_EQ(errors.size(), 4u);
    for (auto& e : errors) EXPECT_FALSE(e.empty());
    EXPECT_TRUE(h.logs().contains("Refused the asset name"));
    EXPECT_FALSE(AssetLoader::get().exists("Assets/../CMakeLists.txt"));
}

TEST_F(AssetLoaderTest, InstantiatesATemplateUnderAParent) {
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
    EXPECT_EQ(parent->find("hat/brim"), spawned->find("brim"));
}
