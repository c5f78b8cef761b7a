#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MenuFixture.h"
#include "content/scenes/BootScene.h"
#include "content/scenes/NameScene.h"
#include "menus/NameInput.h"
#include "platform/store/Preferences.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "sceneflow/SceneNames.h"

namespace zuno {
namespace {

using testkit::TestWorld;

// The name entry on its own, with a "Main" that counts its loads.
struct NameWorld {
    TestWorld world;
    int mainLoads = 0;
    NameInput* entry = nullptr;

    NameWorld() {
        world.engine().scenes().Register(SceneNames::Main, [this](Scene&) {
            ++mainLoads;
            CreateGameObject("Play");
        });
        NameScene::Register(world.engine().scenes());
        // The scene changer of the first scene, which waits 0.3 s before it loads "Main".
        BootScene::Register(world.engine().scenes(), {}, "");
        world.engine().scenes().LoadNow(SceneNames::Boot);
        world.engine().scenes().LoadNow(SceneNames::Name);
        entry = testkit::FindComponent<NameInput>(world.scene());
    }
    InputField& Field() { return *entry->field; }
    // Past the focus delay, with `text` typed into the field.
    void TypeName(const std::string& text) {
        world.StepSeconds(0.7f);
        world.Type(text);
        world.Step();
    }
    void Finish() { world.StepSeconds(1); }
};

// What is typed counts from the entry's first frame on: a quick typist starts before any delay
// is up, and no letter of the name may be lost.
TEST(NameInput, TheFieldTakesTypingFromTheFirstFrameOn) {
    NameWorld n;
    ASSERT_NE(n.entry, nullptr);
    const std::string name = "Kill Test";
    for (char c : name) {
        n.world.Type(std::string(1, c));
        n.world.Step();
    }
    EXPECT_EQ(n.Field().Text(), name);
    EXPECT_TRUE(n.Field().IsFocused());
    EXPECT_EQ(EventSystem::Selected(), &n.Field().gameObject());
    // The click of 0.6 s (which brings up a phone's keyboard) keeps what was typed.
    n.world.StepSeconds(0.7f);
    EXPECT_TRUE(n.Field().IsFocused());
    n.world.Type("s");
    n.world.Step();
    EXPECT_EQ(n.Field().Text(), name + "s");
}

// Pressing beside the field, on the backdrop or the prompt, leaves it listening.
TEST(NameInput, APressOutsideTheFieldLeavesItListening) {
    NameWorld n;
    n.TypeName("Ad");
    for (const Vector2 at : {Vector2{5, 5}, Vector2{640, 600}}) {
        n.world.PointerToScreen(at);
        n.world.Step();
        n.world.Press();
        n.world.Step();
        n.world.Type("a");
        n.world.Release();
        n.world.Step();
        n.world.Step();
        EXPECT_TRUE(n.Field().IsFocused());
    }
    n.world.Type("m");
    n.world.Step();
    EXPECT_EQ(n.Field().Text(), "Adaam");
}

// Return on an empty field keeps the focus, so the next letters go in, and says why nothing
// happened; the note goes once the player types.
TEST(NameInput, ReturnOnAnEmptyFieldKeepsTheFocusAndSaysWhy) {
    NameWorld n;
    n.world.StepSeconds(0.7f);
    testkit::Tap(n.world, Key::Return);
    ASSERT_TRUE(n.entry->notice);
    EXPECT_TRUE(n.Field().IsFocused());
    EXPECT_TRUE(n.entry->notice->enabled);
    EXPECT_EQ(n.entry->notice->text, NameInput::EmptyNameNotice);
    n.world.Type("Ada");
    n.world.Step();
    EXPECT_EQ(n.Field().Text(), "Ada");
    EXPECT_FALSE(n.entry->notice->enabled);
}

// A comma cannot go into a name; instead of vanishing without a word it brings a short note.
TEST(NameInput, ATypedCommaShowsWhyItDidNotGoIn) {
    NameWorld n;
    n.TypeName("Ada");
    EXPECT_FALSE(n.entry->notice->enabled);
    n.world.Type(",");
    n.world.Step();
    EXPECT_EQ(n.Field().Text(), "Ada");
    EXPECT_TRUE(n.entry->notice->enabled);
    EXPECT_EQ(n.entry->notice->text, NameInput::CommaNotice);
    // It fades out by itself after a while.
    n.world.StepSeconds(NameInput::NoticeSeconds + 0.1f);
    EXPECT_FALSE(n.entry->notice->enabled);
}

TEST(NameInput, ReturnSavesTheNameAndGoesToThePlayScene) {
    NameWorld n;
    n.TypeName("Ada Lovelace");
    n.world.KeyDown(Key::Return);
    n.world.Step();
    EXPECT_EQ(Preferences::GetString("PlayerName"), "Ada Lovelace");
    n.Finish();
    EXPECT_EQ(n.mainLoads, 1);
}

// The field is made after the name entry, so it sees a frame's typing after the entry's own
// update; Return in that same frame (quick typing, a paste, a phone keyboard's edit) must still
// save all of it, once.
TEST(NameInput, ReturnInTheFrameOfTheLastEditSavesTheWholeName) {
    struct Case {
        const char* what;
        std::function<void(TestWorld&)> lastEdit;
        const char* saved;
    };
    const Case cases[] = {
        {"typed", [](TestWorld& w) { w.Type("a"); }, "Boba"},
        {"the page's text box", [](TestWorld& w) { w.engine().input().FeedTextReplacement("Bo"); }, "Bo"},
    };
    for (const Case& c : cases) {
        NameWorld n;
        n.TypeName("Bob");
        c.lastEdit(n.world);
        n.world.KeyDown(Key::Return);
        n.world.Step();
        EXPECT_EQ(Preferences::GetString("PlayerName"), c.saved) << c.what;
        n.Finish();
        EXPECT_EQ(n.mainLoads, 1) << c.what;
    }
}

TEST(NameInput, ReturnOnAnEmptyFieldWritesNothingAndStays) {
    NameWorld n;
    n.world.StepSeconds(0.7f);
    testkit::Tap(n.world, Key::Return);
    n.Finish();
    EXPECT_FALSE(Preferences::HasKey("PlayerName"));
    EXPECT_EQ(n.mainLoads, 0);
    EXPECT_EQ(n.world.engine().scenes().ActiveSceneName(), SceneNames::Name);
}

TEST(NameInput, ANameOfSpacesIsStoredAsTyped) {
    NameWorld n;
    n.TypeName("   ");
    testkit::Tap(n.world, Key::Return);
    EXPECT_TRUE(Preferences::HasKey("PlayerName"));
    EXPECT_EQ(Preferences::GetString("PlayerName"), "   ");
}

TEST(NameInput, AHeldReturnSavesOnlyInTheFrameItWentDown) {
    NameWorld n;
    n.TypeName("Bo");
    n.world.KeyDown(Key::Return);
    n.world.Step();
    ASSERT_EQ(Preferences::GetString("PlayerName"), "Bo");
    // Change the stored name behind its back: a second save while the key is held (the scene
    // changer loads "Main" only 0.3 s later) would undo it.
    Preferences::SetString("PlayerName", "changed");
    n.world.Step(10);
    EXPECT_EQ(Preferences::GetString("PlayerName"), "changed");
    n.world.KeyUp(Key::Return);
    n.Finish();
    EXPECT_EQ(n.mainLoads, 1);
}

TEST(NameInput, TheFieldRefusesCommasAndStopsAtTheServersLimit) {
    NameWorld n;
    n.TypeName("a,b,c");
    EXPECT_EQ(n.Field().Text(), "abc");
    n.world.Type(std::string(40, 'x'));
    n.world.Step();
    EXPECT_EQ(n.Field().Text().size(), static_cast<std::size_t>(NameInput::MaxNameLength));
    EXPECT_FALSE(NameInput::Accepts(","));
    // The rule the command line and the server apply to a whole name.
    EXPECT_TRUE(NameInput::IsValidName("Ada Lovelace"));
    EXPECT_TRUE(NameInput::IsValidName(std::string(24, 'x')));
    EXPECT_TRUE(NameInput::IsValidName("\xC3\xA9" + std::string(23, 'x'))) << "characters, not bytes";
    for (const std::string& bad : {std::string(), std::string(25, 'x'), std::string("a,b"), std::string("a\tb"),
                                   std::string("\xC3"), std::string("a\xC2\x85")})
        EXPECT_FALSE(NameInput::IsValidName(bad)) << bad;
    // Names the server refuses, and would refuse every game of: blank ones, and ones that turn the
    // board's text around.
    for (const std::string& bad : {std::string("   "), std::string("\u200b"), std::string("\u202eevil")})
        EXPECT_FALSE(NameInput::IsValidName(bad)) << bad;
    EXPECT_TRUE(NameInput::Accepts(" "));
    EXPECT_TRUE(NameInput::Accepts("é"));
}

TEST(NameInput, TheConfirmButtonSavesLikeReturn) {
    NameWorld n;
    testkit::ClickButton(n.world, "Play");
    EXPECT_FALSE(Preferences::HasKey("PlayerName")) << "an empty field saves nothing";
    n.TypeName("Cy");
    testkit::ClickButton(n.world, "Play");
    EXPECT_EQ(Preferences::GetString("PlayerName"), "Cy");
    n.Finish();
    EXPECT_EQ(n.mainLoads, 1);
}

} // namespace
} // namespace zuno
