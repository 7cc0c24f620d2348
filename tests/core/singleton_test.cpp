#include "core/singleton.h"

#include <gtest/gtest.h>

namespace
{

struct Counter : tmSingleton<Counter>
{
    static inline int constructed = 0;
    Counter() { ++constructed; }
};

// An engine class the game specialises, and two registrations of it.
class enProbeManager : public tmSingletonGI<enProbeManager>
{
  public:
    virtual const char* Who() const = 0;
    virtual int Shared() const { return 7; }
};

class gaProbeManager : public tmSingletonGD<gaProbeManager, enProbeManager>
{
  public:
    const char* Who() const override { return "game"; }
};

class FakeProbeManager : public tmSingletonGD<FakeProbeManager, enProbeManager>
{
  public:
    static inline int destroyed = 0;
    ~FakeProbeManager() override { ++destroyed; }
    const char* Who() const override { return "fake"; }
};

} // namespace

TEST(Singleton, PlainSingletonIsCreatedOnceOnFirstUse)
{
    EXPECT_EQ(tmSingleton<Counter>::s_pInstance, nullptr);
    Counter* a = Counter::Instance();
    EXPECT_EQ(Counter::Instance(), a);
    EXPECT_EQ(Counter::constructed, 1);
    Counter::DestroyInstance();
    EXPECT_EQ(tmSingleton<Counter>::s_pInstance, nullptr);
    Counter::Instance();
    EXPECT_EQ(Counter::constructed, 2);
    Counter::DestroyInstance();
}

TEST(Singleton, EngineClassCreatesTheRegisteredGameClass)
{
    EXPECT_EQ(enProbeManager::Instance(), nullptr); // nothing registered yet

    gaProbeManager::Register();
    enProbeManager* m = enProbeManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->Who(), "game");
    EXPECT_EQ(m->Shared(), 7);
    EXPECT_EQ(enProbeManager::Instance(), m);
    m->DestroyInstance();
    EXPECT_EQ(enProbeManager::s_pInstance, nullptr);

    // Tests register fakes the same way.
    FakeProbeManager::Register();
    m = enProbeManager::Instance();
    EXPECT_STREQ(m->Who(), "fake");
    m->DestroyInstance();
    EXPECT_EQ(FakeProbeManager::destroyed, 1);
    EXPECT_EQ(enProbeManager::s_pInstance, nullptr);
}
