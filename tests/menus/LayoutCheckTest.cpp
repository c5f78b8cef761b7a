#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "layoutkit/LayoutCheck.h"
#include "layoutkit/LayoutStage.h"
#include "layoutkit/PaintedArt.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/backends/sdl/SdlFonts.h"
#include "platform/core/Paths.h"
#include "testkit/BuiltContent.h"

namespace zuno::testkit {
namespace {

// Faults of the screens that are known and not mended yet: a case whose name starts with
// `cases` may break a rule whose line holds `says` (an element) and `rule`; it is reported
// without failing. Each entry goes once its fault is mended, and an entry that matches nothing
// any more is reported too.
struct KnownFault {
    std::string cases;
    std::string says;
    std::string rule;
    std::string why;
};

// The mascot's placement and its balloon: none known.
const std::vector<KnownFault>& MascotPlacementFaults() {
    static const std::vector<KnownFault> known = {};
    return known;
}

// On the two smallest phones the definitions' line needs all the room between the board and the
// hand, and the open options panel, which covers the board there, ends a few pixels into it.
const std::vector<KnownFault>& DefinitionFittingFaults() {
    static const std::vector<KnownFault> known = {
        {"Main_OptionsOpen_320x480", "'Definition Panel/Visuals'", "is covered by 'Options Panel/Content'",
         "the open panel's lower lip ends 3 px into the definitions' line"},
        {"Main_OptionsVolumes_320x480", "'Definition Panel/Visuals'", "is covered by 'Options Panel/Content'",
         "the open panel's lower lip ends 3 px into the definitions' line"},
        {"Main_MusicOff_320x480", "'Definition Panel/Visuals'", "is covered by 'Options Panel/Content'",
         "the open panel's lower lip ends 3 px into the definitions' line"},
        {"Main_OptionsOpen_390x600", "'Definition Panel/Visuals'", "is covered by 'Options Panel/Content'",
         "the open panel's lower lip ends 1 px into the definitions' line"},
        {"Main_OptionsVolumes_390x600", "'Definition Panel/Visuals'", "is covered by 'Options Panel/Content'",
         "the open panel's lower lip ends 1 px into the definitions' line"},
        {"Main_MusicOff_390x600", "'Definition Panel/Visuals'", "is covered by 'Options Panel/Content'",
         "the open panel's lower lip ends 1 px into the definitions' line"},
    };
    return known;
}

const std::vector<const std::vector<KnownFault>*>& KnownLists() {
    static const std::vector<const std::vector<KnownFault>*> lists = {&MascotPlacementFaults(),
                                                                      &DefinitionFittingFaults()};
    return lists;
}

const KnownFault* Known(const std::string& caseName, const std::string& line) {
    for (const auto* list : KnownLists())
        for (const KnownFault& k : *list)
            if (caseName.rfind(k.cases, 0) == 0 && line.find(k.says) != std::string::npos &&
                line.find(k.rule) != std::string::npos)
                return &k;
    return nullptr;
}

// The texts are measured in the fonts the game draws them with.
SdlFonts& Fonts() {
    static SdlFonts fonts(Paths::FontDir(Paths::DefaultContentDir()));
    return fonts;
}

class LayoutCheck : public ::testing::TestWithParam<LayoutCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(Fonts().Ready()) << "the DejaVu fonts are needed to measure texts";
        TextMeasure::Use(&Fonts());
    }
    void TearDown() override { TextMeasure::Use(nullptr); }
};

// Every scene, in every state a player meets it, on every screen: what the frame draws keeps
// the layout rules (see LayoutRules), and every broken rule is named with its rectangles.
TEST_P(LayoutCheck, EveryScreenKeepsItsLayout) {
    const LayoutCase c = GetParam();
    LayoutStage stage(c);
    std::string why;
    ASSERT_TRUE(stage.Build(why)) << why;
    const Vector2 screen{static_cast<float>(c.width), static_cast<float>(c.height)};
    LayoutRules rules;
    rules.gameArea = GameAreaOf(screen);
    rules.lineSkipPerEm = Fonts().LineSkipPerPoint();
    static const auto painted = PaintedPartOf(BuiltContentDir() / "art");
    rules.paintedPart = painted;
    static const auto aspect = AspectOf(BuiltContentDir() / "art");
    rules.artAspect = aspect;
    const std::vector<std::string> found = CheckLayout(stage.Frame(), stage.World().scene(), rules);
    std::vector<const KnownFault*> seen;
    for (const std::string& line : found) {
        if (const KnownFault* k = Known(c.Name(), line)) {
            std::printf("[ known    ] %s: %s (%s)\n", c.Name().c_str(), line.c_str(), k->why.c_str());
            seen.push_back(k);
        } else {
            ADD_FAILURE() << c.Name() << ": " << line;
        }
    }
    // A known fault this case no longer shows is mended: its entry can go.
    for (const auto* list : KnownLists())
        for (const KnownFault& k : *list)
            if (k.cases == c.Name() && std::find(seen.begin(), seen.end(), &k) == seen.end())
                std::printf("[ mended   ] %s no longer shows \"%s\" (%s): remove its entry\n", c.Name().c_str(),
                            k.says.c_str(), k.why.c_str());
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutCheck, ::testing::ValuesIn(LayoutCases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.Name(); });

} // namespace
} // namespace zuno::testkit
