#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/scenes/MainScene.h"
#include "content/scenes/PlayLayout.h"
#include "online/WordDefiner.h"
#include "platform/render/TextMeasure.h"
#include "presentation/Appearer.h"
#include "testkit/PlayFixture.h"
#include "testkit/sdl/OffscreenSdl.h"

namespace zuno::testkit {
namespace {

// A screen rectangle, y up as the draw list has it.
struct Box {
    float left, bottom, right, top;
};

std::string Describe(const Box& b) {
    return "[" + std::to_string(b.left) + ", " + std::to_string(b.bottom) + " .. " + std::to_string(b.right) + ", " +
           std::to_string(b.top) + "]";
}

bool Inside(const Box& inner, const Box& outer) {
    constexpr float slack = 1;
    return inner.left >= outer.left - slack && inner.right <= outer.right + slack &&
           inner.bottom >= outer.bottom - slack && inner.top <= outer.top + slack;
}

// One lookup's worth of words, as the dictionary may send for a common word.
const std::string Long =
    "set, verb, put into a certain place or abstract location, arrange or fix in the desired order or position, "
    "establish as the highest level or best performance, fix conclusively or authoritatively, and then decide upon "
    "or fix definitely, as a time or a place or a price that everyone agrees on after a long talk, and "
    "then put into a certain state or condition, or cause to be in a certain position or attitude, or adapt "
    "for performance in a different way, or locate as to time and place, as a story in a certain era.";
const std::string FourLines =
    "set, verb, put into a certain place or abstract location, arrange or fix in the desired order or position, "
    "establish as the highest level or best performance.";

struct Case {
    int width, height;
};

// The definition panel's text, drawn with the real fonts, lies inside the band under the board
// (above the hand, upright) and inside the screen, however long the definition.
TEST(DefinitionFit, ALongDefinitionStaysInsideItsBandAtEveryShape) {
    for (const Case size : {Case{1280, 720}, Case{390, 844}, Case{600, 1000}, Case{2560, 1080}, Case{1024, 768}}) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        auto backend = OpenOffscreenSdl(size.width, size.height);
        ASSERT_TRUE(backend->Ok()) << backend->Error();
        auto play = std::make_unique<PlayFixture>("cat\n");
        play->world.engine().SetBackend(backend.get());
        play->world.Step();
        WordDefiner* definer = play->hand->definer.Get();
        ASSERT_NE(definer, nullptr);
        const PlayLayout* layout = play->world.scene().Find("Layout")->GetComponent<PlayLayout>();
        for (const std::string* definition : {&FourLines, &Long}) {
            definer->field->text = *definition;
            definer->appearer->Show();
            play->world.StepSeconds(1);
            DrawAndRead(*backend, play->world.scene(), "definition_" + name + ".png");

            const DrawCommand* drawn = nullptr;
            for (const DrawCommand& c : backend->LastDrawList().Commands())
                if (c.kind == DrawKind::Text && (c.text == *definition || c.text == definer->field->Shown()))
                    drawn = &c;
            ASSERT_NE(drawn, nullptr) << "no definition drawn at " << name;
            ASSERT_NE(TextMeasure::Current(), nullptr);
            const Vector2 extent = TextMeasure::Current()->Measure(drawn->text, drawn->style);
            const Box text{drawn->position.x - extent.x / 2, drawn->position.y - extent.y / 2,
                           drawn->position.x + extent.x / 2, drawn->position.y + extent.y / 2};

            // The band: from the board's lower edge down to the hand's frame upright (its drawn
            // edge: the art leaves 8 of its 256 units bare), or to the bottom of the screen.
            const Camera* cam = Camera::Main();
            const float boardBottom = MainSceneLayout::GridFirst.y - 7.5f;
            const float handTop = play->hand->transform().Position().y + 2.7f - 5.4f * 8 / 256;
            const float top = cam->WorldToScreenPoint({0, boardBottom, 0}).y;
            const float bottom = layout->IsPortrait() ? cam->WorldToScreenPoint({0, handTop, 0}).y : 0.0f;
            const Box band{0, bottom, static_cast<float>(size.width), top};
            const Box screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
            EXPECT_TRUE(Inside(text, band))
                << "the definition " << Describe(text) << " leaves its band " << Describe(band) << " at " << name;
            EXPECT_TRUE(Inside(text, screen)) << "the definition leaves the screen at " << name;
            // Four lines, the longest seen on a landscape screen, are shrunk to fit, not cut.
            if (definition == &FourLines && !layout->IsPortrait()) {
                EXPECT_EQ(std::string(drawn->text), FourLines) << "cut at " << name;
            }
        }
        // The longest is cut short at a word, and says so.
        EXPECT_TRUE(definer->field->Shown().ends_with("\xE2\x80\xA6")) << definer->field->Shown() << " at " << name;
        EXPECT_EQ(definer->field->text, Long) << "the text itself stays whole";
        play.reset();
        backend.reset();
    }
}

} // namespace
} // namespace zuno::testkit
