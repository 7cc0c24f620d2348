#include "core/name_atom.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(HashString, Vectors)
{
    EXPECT_EQ(HashString(""), 0u);
    EXPECT_EQ(HashString("abc"), 0x00616263u);
    EXPECT_EQ(HashString("\xE9"), 0xFFFFFFE9u); // bytes count as signed
    EXPECT_EQ(HashString("abcde"), ((0x61626364u << 8) | 0x61u) + 0x65u);
}

TEST(NameAtom, InterningSharesEntriesByExactText)
{
    CNameAtom a("Value"), b(std::string("Value")), lower("value");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, g_NameAtomValue);
    EXPECT_NE(a, lower); // interning keeps case
    EXPECT_TRUE(a.Matches(lower));
    EXPECT_FALSE(a.Matches(CNameAtom("Valve")));

    EXPECT_EQ(CNameAtom("").GetEntry(), g_pEmptyNameAtom);
    EXPECT_EQ(CNameAtom().GetEntry(), g_pEmptyNameAtom);
    EXPECT_EQ(CNameAtom(static_cast<const char*>(nullptr)).GetEntry(), g_pEmptyNameAtom);
}

TEST(NameAtom, LowerHashIsCachedWithMarkerBit)
{
    CNameAtom upper("HashProbeABC"), lower("hashprobeabc");
    EXPECT_EQ(upper.GetEntry()->m_LowerHash, 0u); // not computed before it is asked for
    std::uint32_t h = upper.GetEntry()->GetLowerHash();
    EXPECT_EQ(h & 0x80000000u, 0x80000000u);
    EXPECT_EQ(h, lower.GetEntry()->GetLowerHash());
    EXPECT_NE(upper.GetEntry()->m_Hash, lower.GetEntry()->m_Hash);
    EXPECT_EQ(upper.GetEntry()->ComputeLowerHash(), HashString("hashprobeabc"));
    // Bytes above 0x7F are not folded.
    EXPECT_FALSE(CNameAtom("\xC9t\xE9").Matches(CNameAtom("\xE9t\xE9")));
}

TEST(NameAtom, HitsMoveOnePlaceTowardsTheFront)
{
    CNameAtom first("MoveProbe1"), second("MoveProbe2"), third("MoveProbe3");
    const auto& list = CNameAtomTable::Get().Entries();
    auto pos = [&](const CNameAtom& a) {
        return std::find(list.begin(), list.end(), a.GetEntry()) - list.begin();
    };
    const auto start = pos(first);
    ASSERT_EQ(pos(third), start + 2);
    CNameAtom("MoveProbe3");
    EXPECT_EQ(pos(third), start + 1);
    CNameAtom("MoveProbe3");
    EXPECT_EQ(pos(third), start);
    EXPECT_EQ(pos(first), start + 1);
}

TEST(NameAtom, CompareTextRequiresTheExactText)
{
    CNameAtom level("Level");
    EXPECT_EQ(CNameAtom::CompareText(level, "Level"), 0);
    EXPECT_NE(CNameAtom::CompareText(level, "level"), 0);
    EXPECT_NE(CNameAtom::CompareText(level, "Lev"), 0);
    EXPECT_NE(CNameAtom::CompareText(level, "Levels"), 0);
    EXPECT_EQ(CNameAtom::CompareText(CNameAtom(), ""), 0);
}
