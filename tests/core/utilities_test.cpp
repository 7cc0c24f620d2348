#include "core/line2d.h"
#include "core/math_constants.h"
#include "core/quaternion.h"
#include "core/random_bag.h"
#include "core/split_string.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using plat::Vec2;
using plat::Vec3;

TEST(SplitString, DropsEmptyPieces)
{
    struct Case
    {
        const char* text;
        const char* delims;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a\\\\b/c\\", "\\/", {"a", "b", "c"}},
        {"", "\\/", {}},
        {"LoadLevel(1,2)", "()", {"LoadLevel", "1,2"}},
        {";;x;", ",;", {"x"}},
        {"whole", ",", {"whole"}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> out{"stale"};
        SplitString(c.text, c.delims, out);
        EXPECT_EQ(out, c.pieces) << c.text;
    }
}

TEST(RandomBag, HandsOutEveryIndexOncePerPass)
{
    plat::SeedRandom(7);
    CRandomBag bag(2);
    std::vector<int> passes[3];
    for (auto& pass : passes)
    {
        for (int i = 0; i < 3; ++i)
            pass.push_back(bag.Next());
        EXPECT_EQ(std::set<int>(pass.begin(), pass.end()), (std::set<int>{0, 1, 2}));
    }

    // The order changes between passes (a bag of ten: the chance of a repeat is negligible).
    CRandomBag ten(9);
    std::vector<int> first, second;
    for (int i = 0; i < 10; ++i)
        first.push_back(ten.Next());
    for (int i = 0; i < 10; ++i)
        second.push_back(ten.Next());
    EXPECT_NE(first, second);
    EXPECT_EQ(std::set<int>(second.begin(), second.end()).size(), 10u);

    CRandomBag one(0);
    EXPECT_EQ(one.Next(), 0);
    EXPECT_EQ(one.Next(), 0);
    CRandomBag empty(-1);
    EXPECT_EQ(empty.Next(), -1); // nothing to hand out, nothing read out of range
}

namespace
{
void ExpectQuat(const CQuaternion& q, float x, float y, float z, float w)
{
    EXPECT_NEAR(q.x, x, 1e-6);
    EXPECT_NEAR(q.y, y, 1e-6);
    EXPECT_NEAR(q.z, z, 1e-6);
    EXPECT_NEAR(q.w, w, 1e-6);
}
bool Finite(const CQuaternion& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
} // namespace

TEST(Quaternion, FromAxisAngle)
{
    CQuaternion q;
    q.FromAxisAngle(0, 0, 1, 90);
    ExpectQuat(q, 0, 0, 0.7071068f, 0.7071068f);
    q.FromAxisAngle(0, 0, 2, 90); // the axis need not be normalised
    ExpectQuat(q, 0, 0, 0.7071068f, 0.7071068f);

    CQuaternion neg, flipped;
    neg.FromAxisAngle(0, 0, 1, -90);
    flipped.FromAxisAngle(0, 0, -1, 90);
    ExpectQuat(neg, flipped.x, flipped.y, flipped.z, flipped.w);

    // w is compared as a float: 0.01 degrees leaves it at 1.0f, so it is no rotation.
    for (float angle : {0.0f, 720.0f, 1e-9f, 0.01f})
    {
        q.FromAxisAngle(1, 0, 0, angle);
        ExpectQuat(q, 0, 0, 0, 1);
    }
    q.FromAxisAngle(0, 0, 0, 90); // no axis: identity, not NaN
    ExpectQuat(q, 0, 0, 0, 1);
}

TEST(Quaternion, FromVectorsAndRotationRows)
{
    CQuaternion q;
    q.FromVectors({1, 0, 0}, {3, 0, 0});
    ExpectQuat(q, 0, 0, 0, 1);

    q.FromVectors({1, 0, 0}, {0, 2, 0});
    Vec3 rows[3];
    q.ToRotationRows(rows);
    // A row vector times the rows: x turns into y.
    Vec3 v{rows[0].x, rows[0].y, rows[0].z};
    EXPECT_NEAR(v.x, 0, 1e-6);
    EXPECT_NEAR(v.y, 1, 1e-6);
    EXPECT_NEAR(v.z, 0, 1e-6);

    // Opposite directions: a half turn about some perpendicular axis, never NaN.
    q.FromVectors({0, 0, 1}, {0, 0, -5});
    ASSERT_TRUE(Finite(q));
    q.ToRotationRows(rows);
    EXPECT_NEAR(rows[2].z, -1, 1e-5); // z maps to -z
    q.FromVectors(g_vZero, g_vUnitX);
    EXPECT_TRUE(Finite(q));
}

TEST(Line2D, SetAndDistance)
{
    CLine2D l({1, 1}, {4, 5});
    EXPECT_FLOAT_EQ(l.length, 5);
    EXPECT_FLOAT_EQ(l.ux, 0.6f);
    EXPECT_FLOAT_EQ(l.uy, 0.8f);
    EXPECT_FLOAT_EQ(l.nx, 0.8f);
    EXPECT_FLOAT_EQ(l.ny, -0.6f);
    EXPECT_NEAR(l.nx * 1 + l.ny * 1 + l.c, 0, 1e-6);
    EXPECT_NEAR(l.Distance({1 + 0.8f * 2, 1 - 0.6f * 2}), 2, 1e-5);

    CLine2D point({2, 2}, {2, 2});
    EXPECT_EQ(point.ux, 0);
    EXPECT_EQ(point.nx, 0);
    CLine2D zero;
    EXPECT_EQ(zero.length, 0);
}

TEST(Line2D, Intersections)
{
    struct Case
    {
        Vec2 a0, a1, b0, b1;
        bool lines, segments;
        float ta, tb;
    } cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, true, 0.5f, 0.5f},   // cross at the middles
        {{0, 0}, {1, 1}, {3, 0}, {2, 1}, true, false, 1.5f, 1.5f},  // would meet beyond the ends
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false, false, 0, 0},       // parallel
        {{0, 0}, {1, 0}, {1, 0}, {1, 1}, true, true, 1.0f, 0.0f},   // touching at an end point
    };
    for (const Case& c : cases)
    {
        CLine2D a(c.a0, c.a1), b(c.b0, c.b1);
        float ta = -9, tb = -9;
        Vec2 p{-9, -9};
        EXPECT_EQ(IntersectLines(a, b, &p, &ta, &tb), c.lines);
        if (c.lines)
        {
            EXPECT_NEAR(ta, c.ta, 1e-6);
            EXPECT_NEAR(tb, c.tb, 1e-6);
            EXPECT_NEAR(p.x, c.a0.x + c.ta * (c.a1.x - c.a0.x), 1e-6);
        }
        ta = -9;
        EXPECT_EQ(IntersectSegments(a, b, nullptr, &ta, nullptr), c.segments);
        if (!c.segments)
        {
            EXPECT_EQ(ta, -9); // nothing written on failure
        }
    }
}
