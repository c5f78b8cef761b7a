/*
 * Checks how a country code becomes a picture, from the table cell through the slot's texture
 * window to the pixels of the built atlas. The first tests compare codes with columns and rows and
 * make sure the table fills the 15 by 15 grid without overlaps. The next ones drive a FlagManager
 * in a small test world and look at the slots it changes. The last ones load the atlas with SDL
 * and compare cells with flags drawn separately, so they need the built content and the
 * rsvg-convert tool.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "online/FlagManager.h"
#include "online/FlagTable.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

// An expected column of -1 with row 0 stands for a code that is not in the table.
struct CodeCase {
    const char* code;
    float column;
    float row;
};

// Cases print by name in test listings.
void PrintTo(const CodeCase& c, std::ostream* out) { *out << c.code; }

class FlagCoordinates : public ::testing::TestWithParam<CodeCase> {};

TEST_P(FlagCoordinates, FollowTheTable) {
    const CodeCase& c = GetParam();
    EXPECT_EQ(FlagManager::GetFlagCoordinates(c.code), (Vector2{c.column, c.row})) << c.code;
}

// The refused codes show that the match is exact: "US" fails on case, "usa" is too long and "u"
// too short, although "us" itself is listed.
INSTANTIATE_TEST_SUITE_P(Codes, FlagCoordinates,
                         ::testing::Values(CodeCase{"ad", 0, 0}, CodeCase{"an", 7, 0}, CodeCase{"us", 0, 14},
                                           CodeCase{"gg", 12, 4}, CodeCase{"ge", 10, 4}, CodeCase{"id", 0, 6},
                                           CodeCase{"il", 2, 6}, CodeCase{"im", 4, 6}, CodeCase{"it", 9, 6},
                                           CodeCase{"je", 11, 6}, CodeCase{"zw", 14, 14}, CodeCase{"US", -1, 0},
                                           CodeCase{"", -1, 0}, CodeCase{"xx", -1, 0}, CodeCase{"usa", -1, 0},
                                           CodeCase{"u", -1, 0}));

TEST(FlagTable, TheThreeSkippedCellsAreNeverSelectedAndEveryOtherCellOnce) {
    // Counts hits by row, then column. Two codes on one cell would show as 2 and a cell left out
    // as 0, so both kinds of mistake fail below.
    int seen[15][15] = {};
    for (const auto code : FlagTable::Codes) {
        const Vector2 cell = FlagManager::GetFlagCoordinates(std::string(code));
        // Has to stop the test, since the -1 of an unlisted code would index outside the array on
        // the next line.
        ASSERT_GE(cell.x, 0) << code;
        ++seen[static_cast<int>(cell.y)][static_cast<int>(cell.x)];
    }
    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 15; ++c) EXPECT_EQ(seen[r][c], FlagTable::IsSkipped(c, r) ? 0 : 1) << c << "," << r;
}

struct FlagWorld {
    // Comes first because the constructor body creates game objects, which need the world to
    // exist.
    testkit::TestWorld world;
    FlagManager* manager = nullptr;
    explicit FlagWorld(int slots) {
        GameObject* go = CreateGameObject("Flags");
        manager = go->AddComponent<FlagManager>();
        for (int i = 0; i < slots; ++i) {
            auto* image = CreateGameObject("Flag", &go->transform())->AddComponent<RawImage>();
            // The window starts at 0.5, which is 7.5 cells and so no cell's corner. A slot that
            // was never moved can therefore be told from one that was.
            image->uvRect = {0.5f, 0.5f, 1.0f / 15, 1.0f / 15};
            manager->flags.emplace_back(image);
        }
        manager->HideAllFlags();
    }
    // Does no range check: `i` must be below the slot count given to the constructor.
    RawImage& Slot(int i) { return *manager->flags[static_cast<std::size_t>(i)]; }
};

TEST(FlagManager, MovesTheWindowOntoTheCellAndKeepsItsSize) {
    FlagWorld w(3);
    w.manager->SetPositionFlag(1, "gg");
    EXPECT_TRUE(w.Slot(1).enabled);
    // "gg" is at column 12, row 4. Columns count from the left, giving 12/15. Rows count from the
    // top but the window's y from the bottom, so its lower edge is 1 - (4 + 1)/15, or 2/3.
    EXPECT_FLOAT_EQ(w.Slot(1).uvRect.x, 12.0f / 15);
    EXPECT_FLOAT_EQ(w.Slot(1).uvRect.y, 1 - 5.0f / 15);
    EXPECT_FLOAT_EQ(w.Slot(1).uvRect.width, 1.0f / 15);
    EXPECT_FLOAT_EQ(w.Slot(1).uvRect.height, 1.0f / 15);
    // The same country shows the same cell in any slot; "us" sits on the bottom row.
    w.manager->SetPositionFlag(0, "us");
    w.manager->SetPositionFlag(2, "us");
    EXPECT_EQ(w.Slot(0).uvRect, w.Slot(2).uvRect);
    EXPECT_FLOAT_EQ(w.Slot(0).uvRect.y, 0);
    EXPECT_FALSE(w.manager->flags.empty());
}

TEST(FlagManager, UnlistedCodesAndMissingSlotsShowNothing) {
    FlagWorld w(2);
    for (const char* code : {"GB", "", "qq"}) w.manager->SetPositionFlag(0, code);
    EXPECT_FALSE(w.Slot(0).enabled);
    // Still the rectangle from the constructor: a code that is not found must leave the window
    // alone as well as keep the slot hidden.
    EXPECT_EQ(w.Slot(0).uvRect, (Rect{0.5f, 0.5f, 1.0f / 15, 1.0f / 15}));
    // With two slots, 2 is one past the end and -1 lies before the start. Both must be ignored
    // without touching a neighbour.
    w.manager->SetPositionFlag(2, "gb");
    w.manager->SetPositionFlag(-1, "gb");
    EXPECT_FALSE(w.Slot(0).enabled);
    EXPECT_FALSE(w.Slot(1).enabled);
    // The same code works in a real slot, so the two calls above did nothing because of their
    // index, not because of "gb".
    w.manager->SetPositionFlag(1, "gb");
    EXPECT_TRUE(w.Slot(1).enabled);
    w.manager->HideAllFlags();
    EXPECT_FALSE(w.Slot(1).enabled);
}

TEST(FlagManager, ASecondFlagComponentRemovesItsObject) {
    FlagWorld w(1);
    GameObject* other = CreateGameObject("Other");
    other->AddComponent<FlagManager>();
    // No frame is stepped in between: the object is already dead when AddComponent returns, and
    // Instance still names the first manager.
    EXPECT_FALSE(other->IsAlive());
    EXPECT_EQ(FlagManager::Instance.Get(), w.manager);
}

// ---- The atlas ----

struct Picture {
    // Stays null when the file cannot be loaded, so callers must check it before using At.
    SDL_Surface* surface = nullptr;
    explicit Picture(const std::filesystem::path& png) {
        if (SDL_Surface* loaded = IMG_Load(png.c_str())) {
            // One fixed layout of red, green, blue and alpha bytes lets the tests index channels 0
            // to 3 whatever format the PNG had.
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    const Uint8* At(int x, int y) const {
        // Rows are stepped by pitch because a surface may pad them beyond four bytes a pixel.
        return static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
    }
};

const std::filesystem::path Atlas = std::filesystem::path(ZUNO_BINARY_DIR) / "bin/content/flags/flags.png";
const std::filesystem::path PackageFlags =
    std::filesystem::path(ZUNO_BINARY_DIR) / "src/content/flags/flag-icons/package/flags/4x3";

// The package's own SVG of `code`, drawn alone at one cell's size.
std::filesystem::path DrawAlone(const std::string& code, int size) {
    // The process id keeps test processes running side by side from overwriting each other's
    // drawing.
    const auto out =
        std::filesystem::temp_directory_path() / ("zuno-flag-" + code + std::to_string(::getpid()) + ".png");
    const std::string command = "rsvg-convert -w " + std::to_string(size) + " -h " + std::to_string(size) + " -o " +
                                out.string() + " " + (PackageFlags / (code + ".svg")).string() + " 2>/dev/null";
    // A missing tool or SVG gives an empty path, which CellDifference turns into a failure.
    if (std::system(command.c_str()) != 0) return {};
    return out;
}

// The mean difference per channel between the atlas cell of `code` and the flag drawn alone.
double CellDifference(const Picture& atlas, const std::string& code, int cell) {
    const auto alonePath = DrawAlone(code, cell);
    // A huge value fails the caller's upper limit, so a flag that could not be drawn never passes
    // as a match.
    if (alonePath.empty()) return 1e9;
    Picture alone(alonePath);
    std::filesystem::remove(alonePath);
    if (!alone.surface) return 1e9;
    const Vector2 at = FlagManager::GetFlagCoordinates(code);
    double sum = 0;
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            // Pixel rows count from the top like the table's, so there is no flip as in uvRect.
            // With 64-pixel cells, "im" at column 4, row 6 would start at pixel (256, 384).
            const Uint8* a = atlas.At(static_cast<int>(at.x) * cell + x, static_cast<int>(at.y) * cell + y);
            const Uint8* b = alone.At(x, y);
            for (int ch = 0; ch < 4; ++ch) sum += std::abs(int(a[ch]) - int(b[ch]));
        }
    // The result is on the 0 to 255 scale. If red were off by 8 everywhere and the other three
    // channels equal, it would be 2.
    return sum / (cell * cell * 4.0);
}

TEST(FlagAtlas, CellsMatchThePackagesFlagsAndTheirOwnPlaces) {
    Picture atlas(Atlas);
    ASSERT_NE(atlas.surface, nullptr) << Atlas;
    ASSERT_EQ(atlas.surface->w, atlas.surface->h);
    // A remainder would make the division below round down, and cells would drift further off with
    // each column.
    ASSERT_EQ(atlas.surface->w % 15, 0);
    const int cell = atlas.surface->w / 15;
    // Flags with clip paths (gb, us, br) and simple ones, from the corners and the middle.
    for (const char* code : {"ad", "gb", "us", "br", "im", "jp", "zw"}) {
        EXPECT_LT(CellDifference(atlas, code, cell), 6.0) << code;
    }
    // A flag in another flag's cell would not match: the table and the atlas agree.
    const Vector2 jp = FlagManager::GetFlagCoordinates("jp");
    const Uint8* middle = atlas.At(static_cast<int>(jp.x) * cell + cell / 2, static_cast<int>(jp.y) * cell + cell / 2);
    // The middle of this flag is its red disc. The white field would pass the red check but fail
    // the green one.
    EXPECT_GT(middle[0], 150);
    EXPECT_LT(middle[1], 80);
}

TEST(FlagAtlas, OurOwnFlagFillsTheCellOfAn) {
    Picture atlas(Atlas);
    ASSERT_NE(atlas.surface, nullptr);
    const int cell = atlas.surface->w / 15;
    // "an" lies in row 0, so the plain y offsets below already fall inside its cell. In another
    // row they would need at.y * cell added.
    const Vector2 an = FlagManager::GetFlagCoordinates("an");
    // White field at the top-left, red upright band at the top middle, blue band across the middle.
    const Uint8* corner = atlas.At(static_cast<int>(an.x) * cell + 2, 2);
    const Uint8* band = atlas.At(static_cast<int>(an.x) * cell + cell / 2, 2);
    // Close to the left edge at half height, which keeps the sample clear of the red band.
    const Uint8* cross = atlas.At(static_cast<int>(an.x) * cell + 4, cell / 2);
    // Pure white adds up to 765, so 700 leaves a little room for blending at the edges.
    EXPECT_GT(corner[0] + corner[1] + corner[2], 700);
    EXPECT_GT(band[0], 150);
    EXPECT_LT(band[2], 80);
    EXPECT_GT(cross[2], 100);
    EXPECT_LT(cross[0], 40);
    EXPECT_TRUE(std::filesystem::exists(Atlas.parent_path() / "LICENSE-flag-icons.txt"));
}

} // namespace
} // namespace zuno
