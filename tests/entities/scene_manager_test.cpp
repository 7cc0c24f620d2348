// The scene loader: entities by file or registered name in document order, the serial IDs of
// what was created, the unreadable and the empty scene, loads that add up, and the messages; a
// loose scene that gives way to the pack's copy; a needed scene in each state its loose file and
// its pack copy can be in, and the words that say which copy it was read from.
#include "tests/entities/entity_fixture.h"
#include "tests/entities/test_behaviours.h"
#include "tests/support/piped_stderr.h"

#include <algorithm>
#include <ostream>

namespace
{

class SceneTest : public EntityTest
{
  protected:
    SceneTest()
    {
        RegisterTestBehaviours();
        EntityFile("a.xml", "A", "<AIList/>");
        EntityFile("b.xml", "B", "<AIList/>");
        Registry({{"Bee", "b.xml"}});
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto* list : {&Manager()->GetActiveEntities(), &Manager()->GetNewEntities()})
            for (const CEntity* e : *list)
                names.push_back(e->m_sName);
        return names;
    }
};

TEST_F(SceneTest, EntitiesComeByFileOrByNameInDocumentOrder)
{
    Scene("S.xml",
          "<Entity Name=\"Bee\"/><entity FileName=\"a.xml\" Name=\"Bee\"/><Other FileName=\"a.xml\"/>"
          "<Entity/><Entity FileName=\"missing.xml\"/><Entity Name=\"Nobody\"/><Entity FileName=\"a.xml\"/>");
    std::vector<std::int32_t> ids;
    const std::int32_t first = CEntity::PeekNextID();
    EXPECT_TRUE(CSceneManager::Instance()->LoadScene("S.xml", &ids));
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A", "A"}));
    EXPECT_EQ(ids, (std::vector<std::int32_t>{first, first + 1, first + 2}));
    EXPECT_EQ(log.Count("Load scene: S.xml."), 1);
    EXPECT_EQ(log.Count("Entity Manager Warning: Can't create entity by name: Nobody"), 1);

    // A second load adds the same entities again.
    EXPECT_TRUE(CSceneManager::Instance()->LoadScene("S.xml"));
    EXPECT_EQ(Names().size(), 6u);
}

TEST_F(SceneTest, MissingScenesAndScenesWithoutEntities)
{
    EXPECT_FALSE(CSceneManager::Instance()->LoadScene("Missing.xml"));
    Document("Scenes/Empty.xml", "<Scene><Nothing/></Scene>");
    EXPECT_TRUE(CSceneManager::Instance()->LoadScene("Empty.xml"));
    EXPECT_EQ(log.Count("Warning: Scene Empty.xml does not contain entities -- tag AllEntities not found."),
              1);
    EXPECT_TRUE(Names().empty());
}

TEST_F(SceneTest, MessagesResetAndLoadOnePerTick)
{
    Scene("S.xml", "<Entity FileName=\"a.xml\"/>");
    CSceneManager::Instance()->LoadScene("S.xml");
    CMessagesBroker::Instance()->Post("ResetScene");
    CMessagesBroker::Instance()->Post("LoadScene(S.xml)");
    CMessagesBroker::Instance()->Post("LoadScene(S.xml)");
    Tick(); // the reset: the entity loaded directly is gone after its one update
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(log.Count("Reset scene."), 1);
    Tick();
    EXPECT_EQ(Manager()->GetNewCount(), 1u);
    Tick();
    EXPECT_EQ(Manager()->GetActiveCount(), 1u);
    EXPECT_EQ(Manager()->GetNewCount(), 1u);
}

// Any scene, needed or not: a loose file that is damaged or names no entity gives way to the
// pack's copy, said once on standard error; with no copy to give way to, the loose one loads.
TEST_F(SceneTest, ALooseSceneThatIsDamagedOrNamesNoEntityGivesWayToThePacksCopySaidOnce)
{
    const std::string names = LbmFromText(R"(<Scene><AllEntities><Entity FileName="a.xml"/></AllEntities></Scene>)");
    WritePack((exe.Path() / "Data.grp").string(), {{"Scenes/Cut.lbm", names}, {"Scenes/Bare.lbm", names}});
    ASSERT_TRUE(CGroupFile::Instance()->Open("Data.grp"));
    exe.WriteFile("Scenes/Cut.lbm", names.substr(0, 5));
    exe.WriteFile("Scenes/Bare.lbm", LbmFromText("<Scene/>"));
    exe.WriteFile("Scenes/Alone.lbm", LbmFromText("<Scene><AllEntities/></Scene>"));

    PipedStderr errors;
    for (int load = 0; load < 2; ++load)
        for (const char* scene : {"Cut.xml", "Bare.xml", "Alone.xml"})
            EXPECT_TRUE(CSceneManager::Instance()->LoadScene(scene)) << scene;
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "A", "A", "A"}));
    const std::string pack = "the data file " + (exe.Path() / "Data.grp").string();
    const std::string cut = (exe.Path() / "Scenes" / "Cut.lbm").string() +
                            " is damaged (it is only 5 bytes long); the copy in " + pack +
                            " is used instead.";
    const std::string bare = (exe.Path() / "Scenes" / "Bare.lbm").string() +
                             " names no entity; the copy in " + pack + " is used instead.";
    EXPECT_EQ(errors.Text(), "zephon: " + cut + "\nzephon: " + bare + "\n");
    EXPECT_EQ(log.Count(cut), 1);
    EXPECT_EQ(log.Count(bare), 1);
}

// The states a needed scene's copy can be in, beside the program or in the pack.
enum class Copy
{
    None,
    Runs,         // names an entity that runs what the scene is for
    RunsNothing,  // names only an entity that does not
    NamesNothing, // "<Scene/>"
    Damaged,      // not a document
};

struct NeededCase
{
    const char* name;
    Copy loose, packed;
    std::vector<std::string> created; // the entities the load made
    const char* says;                 // the failure's words; null: none ("L" and "P" stand for the two
                                      // files, "D" for the words that say a copy is damaged)
    const char* refused = nullptr;    // why the loose file gave way to the pack's copy, said on stderr
};

void PrintTo(const NeededCase& c, std::ostream* out)
{
    *out << c.name;
}

class NeededSceneTest : public SceneTest, public testing::WithParamInterface<NeededCase>
{
  protected:
    static std::string Text(Copy copy)
    {
        switch (copy)
        {
        case Copy::Runs:
            return LbmFromText("<Scene><AllEntities><Entity FileName=\"parent.xml\"/></AllEntities></Scene>");
        case Copy::RunsNothing:
            return LbmFromText("<Scene><AllEntities><Entity FileName=\"a.xml\"/></AllEntities></Scene>");
        case Copy::NamesNothing:
            return LbmFromText("<Scene/>");
        case Copy::Damaged:
            return "not a document";
        case Copy::None:
            break;
        }
        return {};
    }
};

TEST_P(NeededSceneTest, LoadsWhatRunsOrSaysWhyInNeitherPlaceItWillDo)
{
    const NeededCase& c = GetParam();
    // What the scene is for runs in a child of the entity it names.
    EntityFile("mover.xml", "Mover", "<AIList><PrefixAIList><AI Name=\"CAITestMoveX\"/></PrefixAIList></AIList>");
    EntityFile("parent.xml", "Parent", "<AIList/><SubEntityList><SubEntity FileName=\"mover.xml\"/></SubEntityList>");
    std::vector<std::pair<std::string, std::string>> packed = {{"Other.txt", "x"}};
    if (c.packed != Copy::None)
        packed.emplace_back("Scenes/Need.lbm", Text(c.packed));
    WritePack((exe.Path() / "Data.grp").string(), packed);
    ASSERT_TRUE(CGroupFile::Instance()->Open("Data.grp"));
    if (c.loose != Copy::None)
        exe.WriteFile("Scenes/Need.lbm", Text(c.loose));

    CSceneManager* scenes = CSceneManager::Instance();
    scenes->Need("need.XML", "the mover", RunsBehaviour<CAITestMoveX>);
    std::vector<std::string> failures;
    scenes->SetFailureHandler([&](const std::string& message) { failures.push_back(message); });
    EXPECT_TRUE(scenes->IsNeeded("Need.xml"));
    EXPECT_FALSE(scenes->IsNeeded("Other.xml"));

    // Twice: what is said about a refused loose file is said once.
    PipedStderr errors;
    for (int load = 0; load < 2; ++load)
        EXPECT_EQ(scenes->LoadScene("Need.xml"), c.says == nullptr) << load;
    const std::string said = errors.Text();
    std::vector<std::string> created = Names();
    created.erase(std::remove(created.begin(), created.end(), "Mover"), created.end());
    std::vector<std::string> expected = c.created;
    expected.insert(expected.end(), c.created.begin(), c.created.end());
    EXPECT_EQ(created, expected);

    const std::string looseName = (exe.Path() / "Scenes" / "Need.lbm").string();
    const std::string packName = "the data file " + (exe.Path() / "Data.grp").string();
    const auto fill = [&](std::string text)
    {
        for (const auto& [mark, name] : {std::pair{std::string("L"), looseName},
                                         {"P", packName},
                                         {"D", "is damaged (its checksum does not match its contents)"}})
            for (std::size_t at = text.find("<" + mark + ">"); at != std::string::npos;
                 at = text.find("<" + mark + ">"))
                text.replace(at, mark.size() + 2, name);
        return text;
    };
    const std::string refused =
        c.refused ? looseName + " " + fill(c.refused) + "; the copy in " + packName + " is used instead."
                  : "";
    if (c.refused)
    {
        EXPECT_EQ(log.Count(refused), 1);
    }
    EXPECT_EQ(said, c.refused ? "zephon: " + refused + "\n" : std::string());
    if (!c.says)
    {
        EXPECT_TRUE(failures.empty()) << failures.front();
        return;
    }
    const std::string says = fill(c.says);
    EXPECT_EQ(failures, (std::vector<std::string>{says, says}));
    EXPECT_EQ(log.Count("Error! " + says), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, NeededSceneTest,
    testing::Values(
        NeededCase{"InThePack", Copy::None, Copy::Runs, {"Parent"}, nullptr},
        NeededCase{"LooseOverADamagedCopy", Copy::Runs, Copy::Damaged, {"Parent"}, nullptr},
        NeededCase{"DamagedLooseOverAGoodCopy", Copy::Damaged, Copy::Runs, {"Parent"}, nullptr, "<D>"},
        NeededCase{"LooseNamingNoEntityGivesWay", Copy::NamesNothing, Copy::Runs, {"Parent"}, nullptr,
                   "names no entity"},
        NeededCase{"Nowhere", Copy::None, Copy::None, {},
                   "The scene \"Need.xml\" cannot be loaded:\nthere is no Scenes\\Need.lbm beside the program or "
                   "in <P>."},
        NeededCase{"DamagedInThePack", Copy::None, Copy::Damaged, {},
                   "The scene \"Need.xml\" cannot be loaded:\nits copy in <P> <D>."},
        NeededCase{"DamagedLooseAlone", Copy::Damaged, Copy::None, {},
                   "The scene \"Need.xml\" cannot be loaded:\n<L> <D>,\nand <P> holds no copy of it."},
        NeededCase{"BothDamaged", Copy::Damaged, Copy::Damaged, {},
                   "The scene \"Need.xml\" cannot be loaded:\n<L> <D>,\nand its copy in <P> <D>."},
        NeededCase{"LooseNamingNoEntityOverADamagedCopy", Copy::NamesNothing, Copy::Damaged, {},
                   "The scene \"Need.xml\" cannot be loaded:\n<L> names no entity,\nand its copy in <P> <D>."},
        NeededCase{"LooseNamingNoEntityAlone", Copy::NamesNothing, Copy::None, {},
                   "The scene \"Need.xml\" cannot be loaded:\n<L> names no entity,\nand <P> holds no copy of it."},
        NeededCase{"BothNamingNoEntity", Copy::NamesNothing, Copy::NamesNothing, {},
                   "The scene \"Need.xml\" cannot be loaded:\n<L> names no entity,\nand its copy in <P> names no entity."},
        NeededCase{"PackCopyNamingNoEntity", Copy::None, Copy::NamesNothing, {},
                   "The scene \"Need.xml\" cannot be loaded:\nits copy in <P> names no entity."},
        NeededCase{"DamagedLooseOverACopyNamingNoEntity", Copy::Damaged, Copy::NamesNothing, {},
                   "The scene \"Need.xml\" cannot be loaded:\n<L> <D>,\nand its copy in <P> names no entity."},
        NeededCase{"RunsNothing", Copy::None, Copy::RunsNothing, {"A"},
                   "The scene \"Need.xml\" loads without the mover:\nnone of the entities it names runs it "
                   "(see the debug log)."},
        NeededCase{"LooseRunsNothingOverAGoodCopy", Copy::RunsNothing, Copy::Runs, {"A"},
                   "The scene \"Need.xml\" loads without the mover:\nnone of the entities it names runs it "
                   "(see the debug log).\nIt is read from <L>,\nwhich stands over the copy in <P>."},
        // The words that name where the scene that runs nothing was read from.
        NeededCase{"LooseRunsNothingOverADamagedCopy", Copy::RunsNothing, Copy::Damaged, {"A"},
                   "The scene \"Need.xml\" loads without the mover:\nnone of the entities it names runs it "
                   "(see the debug log).\nIt is read from <L>,\nwhich stands over the copy in <P>."},
        NeededCase{"LooseRunsNothingAlone", Copy::RunsNothing, Copy::None, {"A"},
                   "The scene \"Need.xml\" loads without the mover:\nnone of the entities it names runs it "
                   "(see the debug log).\nIt is read from <L>."},
        NeededCase{"DamagedLooseOverACopyThatRunsNothing", Copy::Damaged, Copy::RunsNothing, {"A"},
                   "The scene \"Need.xml\" loads without the mover:\nnone of the entities it names runs it "
                   "(see the debug log).\nIt is read from the copy in <P>,\nas <L> <D>.",
                   "<D>"},
        NeededCase{"LooseNamingNoEntityOverACopyThatRunsNothing", Copy::NamesNothing, Copy::RunsNothing, {"A"},
                   "The scene \"Need.xml\" loads without the mover:\nnone of the entities it names runs it "
                   "(see the debug log).\nIt is read from the copy in <P>,\nas <L> names no entity.",
                   "names no entity"}),
    [](const testing::TestParamInfo<NeededCase>& info) { return std::string(info.param.name); });

} // namespace
