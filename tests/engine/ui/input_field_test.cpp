/*
 * Drives an InputField through taps, keys and typed UTF-8, and checks its text, caret and
 * callbacks. Typing counts only while the field is editing, which a tap, Submit on the focused
 * field or activate() starts. Submit, Cancel or a tap elsewhere ends it and reports the final text
 * through on_end_edit. The fixture logs both callbacks, so tests can check how often each ran as
 * well as the text passed.
 */
#include "engine/ui/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

using namespace hw;
using namespace hw::test;

namespace {

class InputFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* canvas = create_canvas(ui.scene(), "Canvas");
        Image* bg = UiScene::image_box(*canvas, "name field", 100, 100, 600, 80);
        field = bg->game_object().add_component<InputField>();
        // The labels are never handed to the field by a call; it works with them as children of
        // its own object.
        text = UiScene::box(bg->game_object(), "Text", 0, 0, 600, 80)
                   ->game_object()
                   .add_component<Text>();
        placeholder = UiScene::box(bg->game_object(), "Placeholder", 0, 0, 600, 80)
                          ->game_object()
                          .add_component<Text>();
        placeholder->text = "Enter a name";
        field->on_value_changed.push_back([this](const std::string& s) { changes.push_back(s); });
        field->on_end_edit.push_back([this](const std::string& s) { ends.push_back(s); });
        ui.step();
    }

    UiScene ui;
    InputField* field = nullptr;
    Text* text = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingEditsAtTheCaretByCodePoints) {
    EXPECT_TRUE(placeholder->game_object().active_self());
    ui.type("x");  // not editing yet
    EXPECT_EQ(field->text(), "");

    ui.tap({150, 130});
    ASSERT_TRUE(field->is_editing());
    EXPECT_EQ(Ui::events().editing(), field);
    ui.type("a\xC3\xA9\xE2\x82\xAC");  // a é €
    ui.type("\xF0\x9F\x98\x80");       // 😀
    EXPECT_EQ(field->text(), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    // Ten bytes but four code points (1 + 2 + 3 + 4 bytes): the caret counts code points.
    EXPECT_EQ(field->caret(), 4);
    EXPECT_EQ(text->text, field->text());
    EXPECT_FALSE(placeholder->game_object().active_self());

    ui.key(UiKey::Backspace);  // the four-byte emoji goes whole
    EXPECT_EQ(field->text(), "a\xC3\xA9\xE2\x82\xAC");
    // The caret goes from 3 to 2, between é and €, so Backspace takes é and leaves it at 1.
    ui.key(UiKey::Left);
    ui.key(UiKey::Backspace);  // é, before the caret
    EXPECT_EQ(field->text(), "a\xE2\x82\xAC");
    EXPECT_EQ(field->caret(), 1);
    ui.key(UiKey::Delete);  // €, after the caret
    EXPECT_EQ(field->text(), "a");
    ui.key(UiKey::Home);
    ui.type("b");
    ui.key(UiKey::End);
    ui.type("c");
    EXPECT_EQ(field->text(), "bac");
    ui.key(UiKey::Home);
    ui.key(UiKey::Backspace);  // nothing before the caret
    EXPECT_EQ(field->text(), "bac");

    ui.key(UiKey::Submit);
    EXPECT_FALSE(field->is_editing());
    EXPECT_EQ(ends, (std::vector<std::string>{"bac"}));
    // One change per call that altered the text: two for typing, two for Backspace, one for
    // Delete, then "b" and "c". The Backspace at the start and the "x" typed before editing add
    // none.
    EXPECT_EQ(changes.size(), 7u);
    EXPECT_EQ(changes.back(), "bac");
}

TEST_F(InputFieldTest, LimitMalformedTextAndCancel) {
    field->character_limit = 5;
    field->set_text_without_notify("Bob");
    EXPECT_TRUE(changes.empty());
    field->activate();
    ui.type(
        "\xC3\xA9\xFF\x01xyz");  // é, a stray byte and a control character dropped; z over limit
    // "Bob" fills three of the five places, é and x the rest. The limit counts code points: this
    // text is six bytes long.
    EXPECT_EQ(field->text(), "Bob\xC3\xA9x");
    ui.key(UiKey::Cancel);  // back to the text it started with
    EXPECT_EQ(field->text(), "Bob");
    EXPECT_FALSE(field->is_editing());
    // Cancel also runs on_end_edit, with the restored text.
    EXPECT_EQ(ends, (std::vector<std::string>{"Bob"}));

    // The limit cuts text set from code too, keeping the first five characters.
    field->set_text("a much longer name");
    EXPECT_EQ(field->text(), "a muc");
}

TEST_F(InputFieldTest, EnterStartsEditingAndClickingAwayEndsIt) {
    field->focus();
    // Focus alone does not start editing; Submit does, though the same key ends an edit under way.
    ui.key(UiKey::Submit);
    EXPECT_TRUE(field->is_editing());
    ui.type("Zed");
    ui.tap({1500, 900});
    EXPECT_FALSE(field->is_editing());
    EXPECT_EQ(ends, (std::vector<std::string>{"Zed"}));
    EXPECT_EQ(Ui::events().editing(), nullptr);
}

}  // namespace
