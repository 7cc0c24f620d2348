// The harness of the motion behaviours' tests: an entity made from a document with the given
// prefix behaviours (and physics), ticked through the entity manager, its world matrix read
// after each tick.
#pragma once

#include "platform/random.h"
#include "tests/entities/entity_fixture.h"
#include "tests/entities/test_behaviours.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

class MotionTest : public EntityTest
{
  protected:
    MotionTest()
    {
        RegisterTestBehaviours();
        plat::SeedRandom(1);
    }

    // A root entity named `name` with the prefix behaviours `prefix` and the physics class
    // `physics` (default physics when empty); extra entity keys in `keys`.
    CEntity* Make(const std::string& prefix, const std::string& physics = "", const std::string& keys = "",
                  const std::string& name = "E")
    {
        const std::string file = name + std::to_string(++m_iFiles) + ".xml";
        return Manager()->CreateEntityFromFile(EntityFile(file, name, keys + AIList(prefix, physics)));
    }

    // `ticks` ticks; `read` of the entity after each one.
    template <class T>
    std::vector<T> Run(const CEntity* entity, int ticks, const std::function<T(const CEntity*)>& read)
    {
        std::vector<T> values;
        for (int i = 0; i < ticks; ++i)
        {
            Tick();
            values.push_back(read(entity));
        }
        return values;
    }

    static plat::Vec3 Position(const CEntity* e)
    {
        return {e->m_mWorld.m[3][0], e->m_mWorld.m[3][1], e->m_mWorld.m[3][2]};
    }
    static float RowLength(const gfx::Matrix& m, int row)
    {
        return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
    }

  private:
    int m_iFiles = 0;
};

// Matrices and points compared within a small tolerance.
#define EXPECT_VEC3_NEAR(actual, ex, ey, ez, tolerance)                                                      \
    do                                                                                                       \
    {                                                                                                        \
        const plat::Vec3 v_ = (actual);                                                                      \
        EXPECT_NEAR(v_.x, (ex), (tolerance));                                                                \
        EXPECT_NEAR(v_.y, (ey), (tolerance));                                                                \
        EXPECT_NEAR(v_.z, (ez), (tolerance));                                                                \
    } while (0)

inline void ExpectMatrixNear(const gfx::Matrix& actual, const gfx::Matrix& expected, float tolerance,
                             const std::string& what = "")
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(actual.m[i][j], expected.m[i][j], tolerance) << what << " element " << i + 1 << j + 1;
}
