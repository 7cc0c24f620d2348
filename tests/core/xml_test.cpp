#include "core/xml.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
std::string ValueOf(const enXml& e, const char* child)
{
    std::string s;
    e.GetStringValue(child, s);
    return s;
}
} // namespace

TEST(XmlTree, AppendMovesAndRemoveUnlinks)
{
    enXml a("A"), b("B");
    enXml* x = a.AddChild("X");
    enXml* y = a.AddChild("Y");
    EXPECT_EQ(a.m_pFirstChild, x);
    EXPECT_EQ(a.m_pLastChild, y);
    EXPECT_EQ(x->m_pNextSibling, y);
    EXPECT_EQ(y->m_pPrevSibling, x);

    EXPECT_TRUE(b.AppendChild(x)); // moves out of a
    EXPECT_EQ(a.m_pFirstChild, y);
    EXPECT_EQ(y->m_pPrevSibling, nullptr);
    EXPECT_EQ(x->m_pParent, &b);

    EXPECT_FALSE(a.RemoveChild(x)); // not a's child any more
    EXPECT_TRUE(b.RemoveChild(x));
    EXPECT_EQ(b.m_pFirstChild, nullptr);
    EXPECT_EQ(b.m_pLastChild, nullptr);
    EXPECT_EQ(x->m_pParent, nullptr);
    delete x;
    EXPECT_FALSE(a.AppendChild(nullptr));
}

TEST(XmlTree, RefusesCycles)
{
    enXml root("Root");
    enXml* child = root.AddChild("Child");
    enXml* grand = child->AddChild("Grand");
    EXPECT_FALSE(root.AppendChild(&root));
    EXPECT_FALSE(grand->AppendChild(&root));
    EXPECT_FALSE(grand->AppendChild(child));
    EXPECT_EQ(grand->m_pParent, child); // nothing moved
    EXPECT_EQ(root.m_pFirstChild, child);
}

TEST(XmlTree, DeletingAChildUnlinksIt)
{
    enXml root("Root");
    enXml* a = root.AddChild("A");
    enXml* b = root.AddChild("B");
    enXml* c = root.AddChild("C");
    b->AddChild("Deep")->AddChild("Deeper");
    delete b;
    EXPECT_EQ(a->m_pNextSibling, c);
    EXPECT_EQ(c->m_pPrevSibling, a);
    delete c;
    EXPECT_EQ(root.m_pLastChild, a);
}

TEST(XmlAccessors, LookupsIgnoreCaseAndTakeTheFirstMatch)
{
    enXml e("E");
    e.SetIntValue("lives", 3);
    int v = 0;
    EXPECT_TRUE(e.GetIntValue("Lives", v));
    EXPECT_EQ(v, 3);

    e.m_Attributes.push_back({"dup", "1"});
    e.m_Attributes.push_back({"DUP", "2"});
    EXPECT_TRUE(e.GetIntAttribute("Dup", v));
    EXPECT_EQ(v, 1);
    e.SetIntAttribute("dup", 5);
    EXPECT_EQ(e.m_Attributes[0].m_Value, "5");
    EXPECT_EQ(e.m_Attributes[1].m_Value, "2");
}

TEST(XmlAccessors, MissingValuesKeepTheCallersDefault)
{
    enXml e("E");
    enXml* child = e.AddChild("fSpeed");
    child->SetStringAttribute("Other", "x");
    float f = 9;
    EXPECT_FALSE(e.GetFloatValue("fSpeed", f));
    EXPECT_FALSE(e.GetFloatValue("fMissing", f));
    EXPECT_EQ(f, 9);
    EXPECT_TRUE(e.GetBoolValueDefault("bMissing", true));
    EXPECT_FALSE(e.GetBoolValueDefault("bMissing", false));

    e.SetFloatValue("fSpeed", 0.5f);
    EXPECT_EQ(e.FindChild("fSpeed"), child); // no second child
    EXPECT_EQ(child->m_Attributes.size(), 2u); // "Other" kept, "Value" added
    EXPECT_EQ(ValueOf(e, "fSpeed"), "0.5");
}

TEST(XmlAccessors, TextConversions)
{
    enXml e("E");
    e.SetFloatValue("f", 1.0f / 3.0f);
    EXPECT_EQ(ValueOf(e, "f"), "0.333333");
    float f = 0;
    e.GetFloatValue("f", f);
    EXPECT_FLOAT_EQ(f, 0.333333f);

    e.SetDwordValue("dw", 0xFF00);
    EXPECT_EQ(ValueOf(e, "dw"), "ff00");
    e.SetStringValue("dw", "0x1A");
    std::uint32_t dw = 0;
    EXPECT_TRUE(e.GetDwordValue("dw", dw));
    EXPECT_EQ(dw, 26u);

    struct BoolCase
    {
        const char* text;
        bool expected;
    } bools[] = {{"FALSE", false}, {"false", false}, {"0", true}, {"no", true}, {"", true}, {"falsey", true}};
    for (const BoolCase& c : bools)
    {
        e.SetStringValue("b", c.text);
        bool b = !c.expected;
        EXPECT_TRUE(e.GetBoolValue("b", b));
        EXPECT_EQ(b, c.expected) << c.text;
    }
    e.SetBoolValue("b", false);
    EXPECT_EQ(ValueOf(e, "b"), "false");

    e.SetStringValue("i", " -42abc");
    int i = 1;
    e.GetIntValue("i", i);
    EXPECT_EQ(i, -42);
    e.SetStringValue("i", "junk");
    e.GetIntValue("i", i);
    EXPECT_EQ(i, 0);
}

TEST(XmlAccessors, VectorsAndBoxesFillWhatTheTextSupplies)
{
    enXml e("E");
    e.SetStringValue("p3", "1,2");
    plat::Vec3 v{0, 0, 7};
    EXPECT_TRUE(e.GetVector3Value("p3", v));
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.y, 2);
    EXPECT_EQ(v.z, 7);

    e.SetVector3Attribute("p3Pos", {0.5f, -1, 1e7f});
    std::string text;
    e.GetStringAttribute("p3Pos", text);
    EXPECT_EQ(text, "0.5,-1,1e+07");

    plat::Box3 box{{1, 2, 3}, {4, 5, 6}};
    e.SetBoxAttribute("b3Box", box);
    e.GetStringAttribute("b3Box", text);
    EXPECT_EQ(text, "1,2,3,4,5,6");
    plat::Box3 back{};
    EXPECT_TRUE(e.GetBoxAttribute("b3Box", back));
    EXPECT_EQ(back.vMax.z, 6);
    EXPECT_EQ(back.vMin.y, 2);
}

TEST(XmlTree, CloneAndCopyFrom)
{
    enXml src("Src");
    src.SetStringAttribute("Name", "Doc");
    src.SetFileName("Z:\\a.lbm");
    src.SetIntValue("iA", 1);
    src.AddChild("Kid")->SetIntValue("iB", 2);

    std::unique_ptr<enXml> clone(src.Clone());
    EXPECT_EQ(clone->m_pParent, nullptr);
    EXPECT_EQ(clone->GetFileName(), "Z:\\a.lbm");
    EXPECT_EQ(clone->GetRootName(), "Doc");
    int b = 0;
    EXPECT_TRUE(clone->FindChild("Kid")->GetIntValue("iB", b));
    EXPECT_EQ(b, 2);

    enXml dst("Dst");
    dst.AddChild("Existing");
    dst.CopyFrom(src);
    EXPECT_EQ(dst.m_Name, CNameAtom("Src"));
    EXPECT_EQ(dst.m_pFirstChild->m_Name, CNameAtom("Existing")); // kept, copies after it
    EXPECT_EQ(dst.m_pFirstChild->m_pNextSibling->m_Name, CNameAtom("iA"));
    EXPECT_EQ(dst.GetFileName(), "Z:\\a.lbm");
    EXPECT_EQ(src.FindChild("Kid")->m_pParent, &src); // the source is untouched
}

TEST(XmlTree, CopyFromItselfOrAnAncestorCopiesASnapshot)
{
    enXml root("Root");
    enXml* child = root.AddChild("Child");
    child->AddChild("Leaf");

    root.CopyFrom(root);
    int count = 0;
    for (enXml* c = root.m_pFirstChild; c; c = c->m_pNextSibling)
        ++count;
    EXPECT_EQ(count, 2);

    child->CopyFrom(root); // its own ancestor
    EXPECT_EQ(child->m_Name, CNameAtom("Root"));
    count = 0;
    for (enXml* c = child->m_pFirstChild; c; c = c->m_pNextSibling)
        ++count;
    EXPECT_EQ(count, 3); // Leaf, then copies of Root's two children
}

TEST(XmlTree, RootNameAndFileNameLiveOnTheRoot)
{
    enXml root("Root");
    enXml* leaf = root.AddChild("A")->AddChild("B");
    EXPECT_EQ(leaf->GetRootName(), "");
    EXPECT_EQ(leaf->GetFileName(), "");
    root.SetStringAttribute("Name", "Entities");
    leaf->SetFileName("Z:\\Entities\\ball.lbm");
    EXPECT_EQ(leaf->GetRootName(), "Entities");
    ASSERT_TRUE(root.m_pFileName);
    EXPECT_EQ(*root.m_pFileName, "Z:\\Entities\\ball.lbm");
    EXPECT_EQ(leaf->m_pFileName, nullptr);

    std::string own;
    EXPECT_FALSE(leaf->GetOwnStringValue(own));
    leaf->SetStringAttribute("Value", "LoadScene(Game.xml)");
    EXPECT_TRUE(leaf->GetOwnStringValue(own));
    EXPECT_EQ(own, "LoadScene(Game.xml)");
}
