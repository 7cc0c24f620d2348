// The list box over scripted clicks with the cursor position written into the broker node
// "Mouse": row picking, the selection's corrections, the cells' placement and the warnings.
#include "frontend/list_box.h"
#include "tests/frontend/frontend_fixture.h"

#include <string>

namespace
{

class ListBoxTest : public FrontendTest
{
  protected:
    // A list box owned by an entity at (100, 50) with a "Cursor" child (hidden unless `cursor`).
    CAIListBox* ListBox(const std::string& keys, bool cursor = true)
    {
        const std::string name = "List" + std::to_string(++made); // the cache keeps each document
        EntityFile("Cell.xml", "Cell", Key("bTextLabel", "true") + "<AIList/>");
        EntityFile("Cursor.xml", "Cursor",
                   Key("bTextLabel", "true") + Key("bVisible", cursor ? "true" : "false") +
                                         AIList("", "CAINoPhysics"));
        const std::string file = EntityFile(
            name + ".xml", "List",
            Key("bTextLabel", "true") + Key("p3Position", "100,50,0") +
                "<SubEntityList><SubEntity FileName=\"Cursor.xml\"/></SubEntityList>" +
                AIList(AI("CAIListBox", Key("sID", "List") + keys), "CAINoPhysics"));
        owner = Manager()->CreateEntityFromFile(file);
        Step();
        return dynamic_cast<CAIListBox*>(Frontend()->FindControl("List"));
    }
    static std::string Columns(const std::string& offsets)
    {
        std::string xml = "<Columns>";
        std::size_t start = 0;
        while (start < offsets.size())
        {
            const std::size_t end = offsets.find(';', start);
            xml += "<Column>" + Key("p3Offset", offsets.substr(start, end - start)) + "</Column>";
            start = end == std::string::npos ? offsets.size() : end + 1;
        }
        return xml + "</Columns>";
    }
    // One step with a click (mouse button 0 newly down) at (x, y), then one with it released.
    void Click(float x, float y, bool mouseVisible = true)
    {
        CBroker::Instance()->SetBoolSubParameter("Mouse\\bVisible", mouseVisible);
        CBroker::Instance()->SetFloatSubParameter("Mouse\\fXPosition", x);
        CBroker::Instance()->SetFloatSubParameter("Mouse\\fYPosition", y);
        keys->mouse.rgbButtons[0] = 0x80;
        Step();
        keys->mouse.rgbButtons[0] = 0;
        Step();
    }
    static float CursorY(CEntity* owner) { return owner->FindChild("Cursor")->m_mLocal.m[3][1]; }

    CEntity* owner = nullptr;
    int made = 0;
};

const std::string kBox = Key("fTextHeight", "20") + Key("p3LeftUpCorner", "10,40,0") +
                         Key("p3RightDownCorner", "300,200,0") + Key("sTextTemplateXml", "Cell.xml");

TEST_F(ListBoxTest, AClickSelectsTheRowUnderTheMouseAndBelowTheLastRowTheLastRow)
{
    CAIListBox* list = ListBox(kBox + Columns("0,0,0"));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 4; ++i)
        list->AddRow();
    // The box runs from (110, 90) to (400, 250) on the screen.
    struct
    {
        float x, y;
        int row;
    } const cases[] = {{200, 95, 0}, {200, 135, 2}, {200, 249, 3}, {110, 115, 1}, {400, 90, 0},
                       {200, 251, 0} /* outside: unchanged */, {105, 130, 0} /* left of it */};
    for (const auto& c : cases)
    {
        list->SelectRow(0);
        Click(c.x, c.y);
        EXPECT_EQ(list->m_iSelectedRow, c.row) << c.x << "," << c.y;
        EXPECT_EQ(CursorY(owner), 40.0f + 20.0f * static_cast<float>(c.row));
    }
}

TEST_F(ListBoxTest, AHiddenCursorNoMouseSelectionAnInvisibleMouseOrNoRowsTakeNoClick)
{
    CAIListBox* hidden = ListBox(kBox + Columns("0,0,0"), false);
    hidden->AddRow();
    hidden->AddRow();
    Click(200, 115);
    EXPECT_EQ(hidden->m_iSelectedRow, 0);
    hidden->SetCursorVisible(true);
    Click(200, 115, false);
    EXPECT_EQ(hidden->m_iSelectedRow, 0);
    hidden->m_bMouseSelect = false;
    Click(200, 115);
    EXPECT_EQ(hidden->m_iSelectedRow, 0);
    hidden->m_bMouseSelect = true;
    Click(200, 115);
    EXPECT_EQ(hidden->m_iSelectedRow, 1);
    hidden->Clear(); // row 0 removed twice: the selection moves to 0 while a row remains
    EXPECT_EQ(hidden->m_iSelectedRow, 0);
    hidden->m_iSelectedRow = 1;
    Click(200, 95);
    EXPECT_EQ(hidden->m_iSelectedRow, 1); // no rows: no click
}

TEST_F(ListBoxTest, CellsSitAtTheirColumnOffsetPlusTheRowUnderTheOwnerAndTakeTheirTexts)
{
    CAIListBox* list = ListBox(kBox + Columns("0,0,0;150,0,0"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list->AddRow(), i);
    list->SetCellText(3, 1, "Score");
    list->SetCellText(3, 2, "ignored");
    list->SetCellText(4, 0, "ignored");
    Step();
    const auto& row = list->m_Rows[3];
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0]->GetParent(), owner);
    EXPECT_EQ(row[0]->m_mLocal.m[3][0], 0.0f);
    EXPECT_EQ(row[0]->m_mLocal.m[3][1], 60.0f);
    EXPECT_EQ(row[1]->m_mLocal.m[3][0], 150.0f);
    EXPECT_EQ(row[1]->m_mLocal.m[3][1], 60.0f);
    EXPECT_EQ(row[1]->m_sText, "Score");
    // Under the owner at (100, 50).
    EXPECT_EQ(row[1]->m_mWorld.m[3][0], 250.0f);
    EXPECT_EQ(row[1]->m_mWorld.m[3][1], 110.0f);
}

TEST_F(ListBoxTest, SelectRowAndRemoveRowCorrections)
{
    CAIListBox* list = ListBox(kBox + Columns("0,0,0"));
    list->SelectRow(0);
    EXPECT_EQ(list->m_iSelectedRow, 0); // row 0 even with no rows
    for (int i = 0; i < 5; ++i)
        list->AddRow();
    list->SelectRow(4);
    list->SelectRow(5);
    list->SelectRow(-1);
    EXPECT_EQ(list->m_iSelectedRow, 4);
    CEntity* removed = list->m_Rows[0][0];
    list->RemoveRow(0);
    EXPECT_TRUE(removed->m_bKilled);
    list->RemoveRow(7);
    list->RemoveRow(-1);
    EXPECT_EQ(list->m_Rows.size(), 4u);
    EXPECT_EQ(list->m_iSelectedRow, 3);
    list->RemoveRow(0);
    list->RemoveRow(0);
    EXPECT_EQ(list->m_iSelectedRow, 1);
    EXPECT_EQ(CursorY(owner), 60.0f);
}

TEST_F(ListBoxTest, ARowHeightBelowEpsilonBecomesOne)
{
    for (const char* height : {"0", "-5"})
    {
        CAIListBox* list = ListBox(Key("fTextHeight", height));
        EXPECT_EQ(list->m_fTextHeight, 1.0f) << height;
        owner->Kill();
        Step();
    }
}

TEST_F(ListBoxTest, NoTemplateOrNoColumnsWarnAndGiveNullCells)
{
    CAIListBox* list = ListBox(Columns("0,0,0"));
    EXPECT_EQ(log.Count("Warning. List box does not contain valid text template xml. Text will not be displayed. "
                        "Xml: List."),
              1);
    list->AddRow();
    ASSERT_EQ(list->m_Rows[0].size(), 1u);
    EXPECT_EQ(list->m_Rows[0][0], nullptr);
    list->SetCellText(0, 0, "nothing");
    owner->Kill();
    Step();
    CAIListBox* bare = ListBox(Key("sTextTemplateXml", "Cell.xml"));
    EXPECT_EQ(log.Count("Warning. List box does not contain columns. Xml: List."), 1);
    EXPECT_EQ(bare->AddRow(), 0);
    EXPECT_TRUE(bare->m_Rows[0].empty());
}

TEST_F(ListBoxTest, CellsDeletedByASceneResetAreNeverTouched)
{
    CAIListBox* list = ListBox(kBox + Columns("0,0,0"));
    list->AddRow();
    CEntity* cell = list->m_Rows[0][0];
    // The cell goes on its own (as a scene reset may take it before the list box).
    owner->RemoveChild(cell);
    delete cell;
    list->RemoveRow(0); // must not touch the freed cell (ASan guards this)
    EXPECT_TRUE(list->m_Rows.empty());
}

} // namespace
