/*
 * Checks geometry derived from 2D outlines: polygons cut into triangles, a mesh and an offset
 * outline built from collider points, and an inner box scaled to leave a border. The functions are
 * called directly and no frames are stepped, so the results can be compared at once with
 * coordinates worked out by hand. Where more than one answer is right, as with the choice of
 * triangles, the tests check properties such as count, facing and total area instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/Physics2D.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprite.h"
#include "presentation/BoxOutlinerScript.h"
#include "presentation/GeometryFromColliderScript.h"
#include "presentation/Triangulator.h"
#include "testkit/TestWorld.h"

namespace zuno::testkit {
namespace {

// Twice the signed area, from the cross product of two edges: positive for counter-clockwise
// corners, negative for clockwise and zero for corners in a line. (0,0), (1,0), (0,1) gives 1.
float TriangleArea2(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

struct PolygonCase {
    const char* name;
    std::vector<Vector2> points; // counter-clockwise
};

TEST(Triangulator, CoversConcavePolygonsOfEitherWindingWithCounterClockwiseTriangles) {
    // The shapes cover convex, notched and many-toothed outlines; the last has a vertex in the
    // middle of a straight edge, where a triangle of zero area is possible.
    const PolygonCase cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"arrow", {{0, 0}, {2, 1}, {4, 0}, {2, 4}}},
        {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"straight run", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}},
    };
    for (const PolygonCase& c : cases) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reversed ? " clockwise" : " counter-clockwise"));
            std::vector<Vector2> points = c.points;
            // Reversing the points turns the winding round without changing the shape, so the same
            // area must be covered.
            if (reversed) std::reverse(points.begin(), points.end());
            const std::vector<int> t = Triangulator::Triangulate(points);
            // A simple polygon of n corners splits into n - 2 triangles: the L shape has 6
            // corners, so 4 triangles and 12 indices.
            ASSERT_EQ(t.size(), 3 * (points.size() - 2));
            float covered = 0;
            for (std::size_t i = 0; i < t.size(); i += 3) {
                // Asserted before the indices are used, because a bad one would read outside the
                // vector below.
                for (std::size_t k = 0; k < 3; ++k) ASSERT_TRUE(t[i + k] >= 0 && t[i + k] < int(points.size()));
                const float area2 = TriangleArea2(points[t[i]], points[t[i + 1]], points[t[i + 2]]);
                // Zero is allowed for the flat triangles a straight run can give; a negative area
                // would mean clockwise corners.
                EXPECT_GE(area2, 0) << "triangle " << i / 3 << " faces away";
                covered += area2;
            }
            // Counter-clockwise triangles inside the polygon adding up to its area cover it exactly.
            EXPECT_NEAR(covered, std::fabs(Triangulator::SignedArea2(points)), 1e-4);
        }
    }
    // Two points enclose nothing, and the answer is an empty list.
    EXPECT_TRUE(Triangulator::Triangulate({{0, 0}, {1, 1}}).empty());
}

// The initialisers run in the order of declaration, so the world has to come before the shape, and
// the shape before the components added to it.
struct ShapeFixture {
    TestWorld world;
    GameObject* shape = CreateGameObject("Shape");
    PolygonCollider2D* collider = shape->AddComponent<PolygonCollider2D>();
    MeshRenderer* holder = shape->AddComponent<MeshRenderer>();
    LineRenderer* line = shape->AddComponent<LineRenderer>();
    GeometryFromColliderScript* script = shape->AddComponent<GeometryFromColliderScript>();
};

TEST(GeometryFromCollider, OutlineCornersStandOffAlongTheirDiagonals) {
    ShapeFixture f;
    f.collider->points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    f.script->outlineOffset = 0.1f;
    // Set to the opposite of what is expected, so the check below proves that the script switches
    // it off.
    f.line->useWorldSpace = true;
    f.script->GenerateGeometry();

    ASSERT_TRUE(f.holder->mesh);
    EXPECT_EQ(f.holder->mesh->vertices,
              (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})); // untouched by the outline
    EXPECT_EQ(f.holder->mesh->triangles.size(), 6u);
    ASSERT_EQ(f.line->PositionCount(), 4);
    EXPECT_TRUE(f.line->loop);
    EXPECT_FALSE(f.line->useWorldSpace);

    // The offset is measured along the diagonal, so each axis gets 0.1 / sqrt(2), about 0.071, and
    // the first corner lands near (-0.071, -0.071).
    const float d = 0.1f / std::sqrt(2.0f);
    const Vector3 expected[] = {{-d, -d, 0}, {1 + d, -d, 0}, {1 + d, 1 + d, 0}, {-d, 1 + d, 0}};
    // The first corner is moved while both neighbours are still in place, which allows the tight
    // tolerance.
    EXPECT_NEAR(f.line->positions[0].x, expected[0].x, 1e-6);
    EXPECT_NEAR(f.line->positions[0].y, expected[0].y, 1e-6);
    for (int i = 1; i < 4; ++i) { // their earlier neighbour has moved already
        EXPECT_NEAR(f.line->positions[i].x, expected[i].x, 0.01f) << i;
        EXPECT_NEAR(f.line->positions[i].y, expected[i].y, 0.01f) << i;
    }
}

TEST(GeometryFromCollider, DepthDifferenceShortensTheLaterSteps) {
    ShapeFixture f;
    f.collider->points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    f.script->outlineOffset = 0.1f;
    // Mesh and outline lie one unit apart in depth. Corner 0 still moves the full 0.1 in the
    // plane; corner 1, whose earlier neighbour has already moved to the outline's depth, moves
    // less than 0.09.
    f.script->meshDepth = 0.5f;
    f.script->outlineDepth = -0.5f;
    f.script->GenerateGeometry();
    for (const Vector3& v : f.holder->mesh->vertices) EXPECT_EQ(v.z, 0.5f);
    for (const Vector3& v : f.line->positions) EXPECT_EQ(v.z, -0.5f);
    // Distance in the plane between an outline corner and its collider point; xy() drops the
    // depth, which would otherwise swamp the 0.1.
    auto step = [&](int i) {
        return (f.line->positions[i].xy() - f.collider->points[static_cast<std::size_t>(i)]).Length();
    };
    EXPECT_NEAR(step(0), 0.1f, 1e-6);
    EXPECT_LT(step(1), 0.09f);
}

TEST(GeometryFromCollider, StraightRunMovesSquareAndANeedleTipStays) {
    ShapeFixture f;
    // Vertex 0 is the tip of a needle (both neighbours straight below it); vertex 4 lies in the
    // middle of the bottom run.
    f.collider->points = {{2, 3}, {2, 1}, {0, 1}, {0, 0}, {1, 0}, {2, 0}};
    f.script->outlineOffset = 0.2f;
    f.script->GenerateGeometry();
    // Both neighbours lie in the same direction from the tip, so there is no sideways diagonal to
    // follow and the point keeps its place.
    EXPECT_EQ(f.line->positions[0], Vector3(2, 3, 0));
    // On a straight run the step is square to the edge: (1, 0) goes to about (1, -0.2). The
    // margins allow for vertex 3, which has moved by then.
    EXPECT_NEAR(f.line->positions[4].x, 1, 0.02f);
    EXPECT_NEAR(f.line->positions[4].y, -0.2f, 0.005f);
}

// Each companion gets its own part when the other is missing, and neither is added.
TEST(GeometryFromCollider, EachCompanionGetsItsPartWithoutTheOther) {
    const std::vector<Vector2> triangle{{0, 0}, {1, 0}, {0, 1}};
    for (const bool withMesh : {false, true})
        for (const bool withLine : {false, true}) {
            SCOPED_TRACE(std::string(withMesh ? "mesh holder" : "no mesh holder") +
                         (withLine ? ", line drawer" : ", no line drawer"));
            // A new world for each of the four combinations keeps the objects of one from reaching
            // the next.
            TestWorld world;
            GameObject* shape = CreateGameObject("Shape");
            shape->AddComponent<PolygonCollider2D>()->points = triangle;
            if (withMesh) shape->AddComponent<MeshRenderer>();
            if (withLine) shape->AddComponent<LineRenderer>();
            auto* script = shape->AddComponent<GeometryFromColliderScript>();
            script->outlineOffset = 0.1f;
            script->meshDepth = 0.25f;
            script->GenerateGeometry();

            EXPECT_EQ(shape->GetComponent<PolygonCollider2D>()->points, triangle);
            const MeshRenderer* holder = shape->GetComponent<MeshRenderer>();
            // Presence has to match what was added above, which also catches a script that creates
            // the companion itself. The assertion comes before the pointer is used.
            ASSERT_EQ(holder != nullptr, withMesh);
            if (holder) {
                ASSERT_TRUE(holder->mesh);
                EXPECT_EQ(holder->mesh->vertices, (std::vector<Vector3>{{0, 0, 0.25f}, {1, 0, 0.25f}, {0, 1, 0.25f}}));
                ASSERT_EQ(holder->mesh->triangles.size(), 3u);
                // Which corner the triangle starts from is left open, so a sorted copy is
                // compared.
                std::vector<int> corners = holder->mesh->triangles;
                std::sort(corners.begin(), corners.end());
                EXPECT_EQ(corners, (std::vector<int>{0, 1, 2}));
            }
            const LineRenderer* line = shape->GetComponent<LineRenderer>();
            ASSERT_EQ(line != nullptr, withLine);
            if (line) {
                ASSERT_EQ(line->PositionCount(), 3);
                EXPECT_TRUE(line->loop);
                // The first corner stands off along its diagonal; every corner lies outside the shape.
                const float d = 0.1f / std::sqrt(2.0f);
                // The right angle sits at the origin with its edges along the axes, so its
                // diagonal points to negative x and y in equal parts.
                EXPECT_NEAR(line->positions[0].x, -d, 1e-6);
                EXPECT_NEAR(line->positions[0].y, -d, 1e-6);
                for (const Vector3& p : line->positions) {
                    // The triangle is the region where x >= 0, y >= 0 and x + y <= 1; breaking one
                    // of the three puts a point outside.
                    EXPECT_TRUE(p.x < 0 || p.y < 0 || p.x + p.y > 1) << p.x << ", " << p.y;
                    // The mesh depth of 0.25 must not leak into the outline.
                    EXPECT_EQ(p.z, 0);
                }
            }
        }
}

TEST(BoxOutliner, TwoByOneSpriteLeavesATenthOfAUnitOnEachSide) {
    TestWorld world;
    GameObject* box = CreateGameObject("Box");
    box->AddComponent<SpriteRenderer>()->sprite = Sprite::Make("panel", {2, 1});
    BoxOutlinerScript* outliner = box->AddComponent<BoxOutlinerScript>();
    Transform* inner = &CreateGameObject("Inner", &box->transform())->transform();
    outliner->innerObject = Ref(inner);
    outliner->DoOutline();
    EXPECT_TRUE(world.log().Contains("Fixing outline"));
    // A border of 0.1 on both sides takes 0.2 from each dimension: 1.8 of 2 is a scale of 0.9, and
    // 0.8 of 1 is 0.8. The thickness in z is left at 1.
    EXPECT_NEAR(inner->LocalScale().x, 0.9f, 1e-6);
    EXPECT_NEAR(inner->LocalScale().y, 0.8f, 1e-6);
    EXPECT_EQ(inner->LocalScale().z, 1);
}

// Without a sprite there is no size to work from. The log line still comes, so it does not prove
// that anything was scaled.
TEST(BoxOutliner, WithoutASpriteLeavesTheInnerPartAlone) {
    TestWorld world;
    GameObject* box = CreateGameObject("Box");
    box->AddComponent<SpriteRenderer>();
    BoxOutlinerScript* outliner = box->AddComponent<BoxOutlinerScript>();
    Transform* inner = &CreateGameObject("Inner", &box->transform())->transform();
    outliner->innerObject = Ref(inner);
    outliner->DoOutline();
    EXPECT_TRUE(world.log().Contains("Fixing outline"));
    EXPECT_EQ(inner->LocalScale(), Vector3(1, 1, 1));
}

} // namespace
} // namespace zuno::testkit
