/*
 * Drives a text input field with simulated taps, typed text and keys, and checks its content,
 * focus, caret and end-of-edit event. BuildField wires the box, the shown text and the placeholder
 * together; Focus clicks the field, and Type queues text and runs the frame that delivers it, so
 * Focus has to come first for typing to count. Limits and caret positions are in characters while
 * the text is stored as UTF-8, hence the cases with characters of one to four bytes.
 */
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiHelpers.h"

#include <gtest/gtest.h>

namespace {

struct Field {
    uitest::UiScene ui;
    engine::InputField* field = nullptr;
    engine::Text* text = nullptr;
    engine::GameObject* placeholder = nullptr;
    // Gets one entry for each finished edit, through a handler that refers to this object, so the
    // object must not move or die before the last edit ends.
    std::vector<std::string> ended;
};

// A name field as the name popup has it: at most 8 characters.
void BuildField(Field& f) {
    f.ui = uitest::MakeUiScene();
    engine::GameObject* box = uitest::MakeBox("NameInput", f.ui.canvas->transform(), {0, 0}, {200, 40});
    engine::GameObject* shown = engine::GameObject::CreateUI("Text", box->transform());
    shown->rectTransform()->SetSizeDelta({180, 30});
    f.text = shown->AddComponent<engine::Text>();
    f.placeholder = engine::GameObject::CreateUI("Placeholder", box->transform());
    auto* hint = f.placeholder->AddComponent<engine::Text>();
    hint->text = "Your name";
    f.field = box->AddComponent<engine::InputField>();
    f.field->textComponent = f.text;
    f.field->placeholder = hint;
    f.field->characterLimit = 8;
    f.field->onEndEdit.Subscribe([&f](const std::string& text) { f.ended.push_back(text); });
}

void Focus(TestWorld& world, Field& f) {
    world.Click(uitest::Pixel(*f.ui.canvas, {0, 0}));
    world.Step(2);
}

void Type(TestWorld& world, const std::string& text) {
    engine::Input::QueueText(text);
    world.Step();
}

} // namespace

TEST(InputField, ATapFocusesItAndTypingFillsItUpToTheLimit) {
    // The field outlives the world: tearing the world down ends a focused field's edit.
    Field f;
    TestWorld world;
    BuildField(f);
    world.Step();
    Type(world, "ignored");
    EXPECT_EQ(f.field->text(), "") << "typing reaches only a focused field";

    Focus(world, f);
    EXPECT_TRUE(f.field->isFocused());
    EXPECT_EQ(f.ui.events->selectedGameObject(), f.field->gameObject());
    Type(world, "ABCDEFGHIJ");
    EXPECT_EQ(f.field->text(), "ABCDEFGH");
    EXPECT_EQ(f.text->text, "ABCDEFGH");
    EXPECT_FALSE(f.placeholder->activeSelf());
    Type(world, "K");
    EXPECT_EQ(f.field->text(), "ABCDEFGH");

    // The caret stands after the last letter, as tall as a line, and blinks.
    engine::Transform* caret = f.text->transform()->Find("Caret");
    ASSERT_TRUE(caret);
    const engine::TextLayoutResult& laid = f.text->layout();
    const engine::LaidGlyph& last = laid.glyphs.back();
    // The caret belongs where the next glyph would start: the last glyph's x plus its advance at
    // the size it was laid out with.
    float end = last.x + f.text->measure().Advance(last.codePoint, last.size);
    EXPECT_NEAR(caret->localPosition().x, end, 1e-3f);
    EXPECT_TRUE(caret->gameObject()->activeSelf());
    bool hidden = false;
    // Stops at the first frame that hides the caret; 60 frames without one fail the test.
    for (int frame = 0; frame < 60 && !hidden; ++frame) {
        world.Step();
        hidden = !caret->gameObject()->activeSelf();
    }
    EXPECT_TRUE(hidden);

    world.PressKey(engine::Key::Backspace);
    world.Step(2);
    EXPECT_EQ(f.field->text(), "ABCDEFG");
    world.PressKey(engine::Key::Return);
    world.Step(2);
    EXPECT_FALSE(f.field->isFocused());
    ASSERT_EQ(f.ended.size(), 1u);
    EXPECT_EQ(f.ended[0], "ABCDEFG");
}

TEST(InputField, CountsCharactersNotBytesAndKeepsThemWhole) {
    struct Case {
        const char* name;
        std::string typed;
        std::string kept;
    };
    // The literals are split after \x01 and \xc3 because a hex escape swallows the hex digits that
    // follow, here D and e. The byte \xc3 opens a two-byte character that e cannot complete, so
    // only the broken byte may go.
    const Case cases[] = {
        {"accented letters, two bytes each", "ÉÉÉÉÉÉÉÉÉÉ", "ÉÉÉÉÉÉÉÉ"},
        {"mixed widths", "Zoë😀ßΩ日本語x", "Zoë😀ßΩ日本"},
        {"control characters and line breaks are dropped",
         "A\nB\tC\x01"
         "D",
         "ABCD"},
        {"malformed bytes are dropped",
         "Jo\xff\xc3"
         "e",
         "Joe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the world because each case leaves the field focused, and teardown then
        // still reports into ended.
        Field f;
        TestWorld world;
        BuildField(f);
        world.Step();
        Focus(world, f);
        Type(world, c.typed);
        EXPECT_EQ(f.field->text(), c.kept);
        EXPECT_TRUE(engine::Utf8::Valid(f.field->text()));
        // The kept mixed-width text has 8 characters in 18 bytes, so a limit in bytes would cut it
        // short.
        EXPECT_LE(engine::Utf8::Length(f.field->text()), 8u);
    }
}

TEST(InputField, BackspaceRemovesAWholeCharacterAndTheSetterKeepsTheLimit) {
    // The field outlives the world: tearing the world down ends a focused field's edit.
    Field f;
    TestWorld world;
    BuildField(f);
    world.Step();
    f.field->SetText("Ana😀日本語xyz");
    EXPECT_EQ(f.field->text(), "Ana😀日本語x");
    Focus(world, f);
    EXPECT_EQ(f.field->caretPosition(), 8);
    // Moves the caret from 8 to 7, in front of the x, so that Backspace takes the character before
    // it and the x stays.
    world.PressKey(engine::Key::Left);
    world.Step(2);
    world.PressKey(engine::Key::Backspace);
    world.Step(2);
    EXPECT_EQ(f.field->text(), "Ana😀日本x");
    // Removes characters of 3, 3 and 4 bytes with one press each, taking the caret from 6 to 3.
    for (int i = 0; i < 3; ++i) {
        world.PressKey(engine::Key::Backspace);
        world.Step(2);
    }
    EXPECT_EQ(f.field->text(), "Anax");
    EXPECT_EQ(f.field->caretPosition(), 3);

    // Pressing elsewhere ends the edit.
    world.Click(uitest::Pixel(*f.ui.canvas, {0, 200}));
    world.Step(2);
    EXPECT_FALSE(f.field->isFocused());
    ASSERT_EQ(f.ended.size(), 1u);
    EXPECT_EQ(f.ended[0], "Anax");
    f.field->SetText("");
    EXPECT_TRUE(f.placeholder->activeSelf());
}
