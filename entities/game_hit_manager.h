// The game's hit manager: the one instance of enHitManager, with the game's table of hit-group
// names, its 2D pair test (x and y ranges only), and the point query that finds the first
// hit-group entity under a point, looking exactly at a CMQEntity's 2D hit mask.
#pragma once

#include "entities/hit_manager.h"
#include "platform/vec.h"

class CModel;

class gaHitManager : public tmSingletonGD<gaHitManager, enHitManager>
{
  public:
    std::uint32_t GetHitGroupMask(const std::string& name) override;
    // The 2D pair test: the world boxes' x and y ranges (each ordered low to high) overlap; the
    // record holds the centre of the overlap rectangle, z and volume 0.
    void TestPair(CEntity* a, CEntity* b) override;

    // The first visible entity of the hit-group list with a group of `mask` whose box holds the
    // point and whose hit mask, when it has one, is solid there; false when none.
    bool FindEntityAtPoint(float x, float y, std::uint32_t mask, tHit& result);
    // Whether the hit mask is solid at the point of the entity's local 2D space (x, y), which
    // is (x, 0, -y) on the mask's flat mesh. A mask that cannot be used answers true (the
    // caller's box test stands).
    bool TestHitMask(float x, float y, CModel* mask);
    // The barycentric weights of `p` in the triangle (a, b, c), solved in the plane of the two
    // axes the triangle's normal leans on least; false for a triangle of no area there.
    static bool PointInTriangle(const plat::Vec3& a, const plat::Vec3& b, const plat::Vec3& c,
                                const plat::Vec3& p, float weights[3]);
};
