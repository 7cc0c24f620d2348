// The game logic's three field meshes: each built into the custom mesh of its own entity at a
// level start, from a cache file when a usable one is there, else from the lattice; in the
// cache-rebuild mode the computed mesh is written to its cache file.
#include "app/command_line.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/group_file.h"
#include "core/media_files.h"
#include "core/user_notice.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/field/field_mesh_cache.h"
#include "game/field/level.h"
#include "game/progress/game_game_manager.h"
#include "platform/atomic_file.h"
#include "platform/host_paths.h"
#include "render/model.h"

#include <cctype>
#include <cstdio>

namespace
{

std::string Format(const char* format, int number)
{
    char text[128];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

// The whole loose file; false when it cannot be read.
bool ReadLooseFile(std::FILE* file, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    std::uint8_t chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    return std::ferror(file) == 0;
}

} // namespace

const CAIGameLogic::tFieldMeshKind CAIGameLogic::s_FieldMeshKinds[3] = {
    {"Field Background", "Levels\\LevelBackground_%i.dat", "Background", "Background"},
    {"Field Border", "Levels\\LevelBorder_%i.dat", "Border", "border"},
    {"Field Network", "Levels\\LevelNetwork_%i.dat", "Network", "network"},
};

void CAIGameLogic::BuildFieldBackground(int /*episodeIndex*/, int levelIndex)
{
    BuildFieldMesh(kMeshBackground, levelIndex);
}

void CAIGameLogic::BuildFieldBorder(int /*episodeIndex*/, int levelIndex)
{
    BuildFieldMesh(kMeshBorder, levelIndex);
}

void CAIGameLogic::BuildFieldNetwork(int /*episodeIndex*/, int levelIndex)
{
    BuildFieldMesh(kMeshNetwork, levelIndex);
}

void CAIGameLogic::FillFieldLattice(tFieldLattice& lattice) const
{
    for (int i = 0; i < kSize * kSize; ++i)
    {
        lattice.m_bHole[i] = m_Cells[i].m_bHole;
        lattice.m_Centre[i] = {m_Cells[i].m_fX, m_Cells[i].m_fY};
    }
}

std::uint64_t CAIGameLogic::FieldMeshKey(int kind) const
{
    tFieldLattice lattice;
    FillFieldLattice(lattice);
    switch (kind)
    {
    case kMeshBackground:
        return CFieldMeshCache::Key(lattice, {});
    case kMeshBorder:
        return CFieldMeshCache::Key(lattice, {m_fFieldBorderWidth, m_fFieldBorderWidthExtra});
    default:
        return CFieldMeshCache::Key(lattice, {m_fFieldNetworkWidth, m_fFieldNetEdgeMargins});
    }
}

void CAIGameLogic::DeleteFieldMeshes()
{
    for (int kind = 0; kind < 3; ++kind)
        DeleteFieldEntity(m_pFieldMeshes[kind], m_FieldMeshIDs[kind]);
}

void CAIGameLogic::BuildFieldMesh(int kind, int levelIndex)
{
    const tFieldMeshKind& names = s_FieldMeshKinds[kind];
    CDebugLog* log = CDebugLog::Instance();
    DeleteFieldEntity(m_pFieldMeshes[kind], m_FieldMeshIDs[kind]);
    CEntity* entity = enEntityManager::Instance()->CreateEntityByName(names.pszEntity);
    if (!entity)
        return;
    m_pFieldMeshes[kind] = entity;
    m_FieldMeshIDs[kind] = entity->m_iID;
    if (!entity->m_pModel)
    {
        log->Print(2, "\"%s\" entity has no model. Skipping %s generation.", names.pszEntity, names.pszLower);
        return;
    }
    CModel::tCustomMesh* custom = entity->m_pModel->m_pCustomMesh.get();
    if (!custom)
    {
        log->PrintAlways("Warning! \"%s\" entity should use custom mesh. Skipping %s generation.", names.pszEntity,
                         names.pszLower);
        return;
    }
    gfx::Texture* const textures[3] = {m_pBackgroundTexture, m_pBorderTexture, m_pNetworkTexture};
    custom->m_pTexture = textures[kind];
    custom->m_Vertices.clear();
    custom->m_Indices.clear();

    const int number = levelIndex + 1;
    const std::string path = MakeFullPath(Format(names.pszCacheFile, number));
    const bool testLevel = GetGameManager()->m_bTestLevel;
    const std::uint64_t key = FieldMeshKey(kind);
    tFieldMesh mesh;
    if (!testLevel && !g_bAutoRebuildCache && ReadFieldMeshCache(kind, path, number, key, mesh))
    {
        custom->m_Vertices.swap(mesh.m_Vertices);
        custom->m_Indices.swap(mesh.m_Indices);
        return;
    }

    tFieldLattice lattice;
    FillFieldLattice(lattice);
    switch (kind)
    {
    case kMeshBackground:
        CFieldMeshBuilder::BuildBackground(lattice, mesh);
        break;
    case kMeshBorder:
        CFieldMeshBuilder::BuildBorder(lattice, m_fFieldBorderWidth, m_fFieldBorderWidthExtra, mesh, m_BorderWork);
        break;
    default:
        CFieldMeshBuilder::BuildNetwork(lattice, m_fFieldNetworkWidth, m_fFieldNetEdgeMargins, mesh);
        break;
    }

    if (g_bAutoRebuildCache && !testLevel)
    {
        // The shipped layout has no loose "Levels" folder: the rebuild makes it.
        CreateFolder(MakeFullPath("Levels"));
        const std::vector<std::uint8_t> bytes = CFieldMeshCache::Write(mesh, key);
        std::string why;
        if (plat::WriteFileAtomically(path, bytes.data(), bytes.size(), &why))
            log->Print(2, "%s cached to the generic file %s.", names.pszTitle, path.c_str());
        else
        {
            if (m_iCacheWriteFailures++ == 0)
                m_sCacheWriteFailure = "\"" + plat::HostPathForMessage(path) + "\": " + why;
            log->Print(2, "%s cache file %s could not be written: %s.", names.pszTitle, path.c_str(),
                       why.c_str());
        }
    }
    custom->m_Vertices.swap(mesh.m_Vertices);
    custom->m_Indices.swap(mesh.m_Indices);
}

bool CAIGameLogic::ReadFieldMeshCache(int kind, const std::string& path, int number, std::uint64_t key,
                                      tFieldMesh& mesh)
{
    const char* title = s_FieldMeshKinds[kind].pszTitle;
    CDebugLog* log = CDebugLog::Instance();
    const std::string pack = CGroupFile::Instance()->NameForMessages();
    std::string built = std::string("the ") + title + " is built from the level";
    built[4] = static_cast<char>(std::tolower(static_cast<unsigned char>(built[4])));
    // A damaged cache costs nothing but the time to build the mesh again: the log alone says so,
    // once a run for each file.
    const auto damaged = [&](const std::string& subject, const std::string& file, const std::string& why,
                             const std::string& instead)
    { LogToUserOnce(subject, "Error: " + file + " is damaged (" + why + "); " + instead + "."); };
    // A file that reads serves only the board it was made from: the pack's caches are those of
    // the pack's levels, and a loose level of the same number may stand elsewhere.
    const auto made = [&](const std::vector<std::uint8_t>& bytes, tFieldMesh& into)
    {
        if (CFieldMeshCache::StoredKey(bytes.data(), bytes.size()) == key)
            return true;
        into = tFieldMesh();
        log->Print(2, "%s cache file %s was made for another board and is ignored.", title, path.c_str());
        return false;
    };
    // The loose file that is there and up to date, read whole (its time is that of the loose level
    // file the level is read from, of episode 1 whose levels the rebuild mode builds the caches
    // from); false, with why when it cannot be read, otherwise.
    const auto readLoose = [&](std::vector<std::uint8_t>& bytes, std::string& why)
    {
        std::FILE* file = plat::OpenFile(path, "rb");
        if (!file)
            return false;
        const std::string levelFile = CLevel::StoredPath(Format("e1l%i.xml", number));
        if (GetFileModTime(path) < GetFileModTime(levelFile))
        {
            log->Print(2, "%s cache file %s ignored. Out-of-date.", title, path.c_str());
            std::fclose(file);
            return false;
        }
        const bool read = ReadLooseFile(file, bytes);
        std::fclose(file);
        if (!read)
            why = "it cannot be read";
        return read;
    };

    const std::string loose = plat::HostPathForMessage(path);
    std::vector<std::uint8_t> bytes;
    std::string why;
    // The pack's copy wins, whatever the times; a loose file beside it is still looked at, so that
    // one that is damaged is said.
    if (CGroupFile::Instance()->FindFile(path))
    {
        const bool read = CGroupFile::Instance()->ReadFile(path, bytes);
        if (!read)
            why = "it cannot be read from the data file";
        const bool decoded = read && CFieldMeshCache::Read(bytes.data(), bytes.size(), mesh, &why);
        if (!decoded)
            damaged(CGroupFile::Instance()->GetFileName() + "|" + path,
                    CMediaFiles::NameForMessage(true, path), why, built);
        const bool used = decoded && made(bytes, mesh);
        std::vector<std::uint8_t> looseBytes;
        std::string looseWhy;
        tFieldMesh unused;
        if (readLoose(looseBytes, looseWhy))
            CFieldMeshCache::Read(looseBytes.data(), looseBytes.size(), unused, &looseWhy);
        if (!looseWhy.empty())
            damaged(loose, loose, looseWhy, used ? "the copy in " + pack + " is used instead" : built);
        if (!used)
            return false;
        log->Print(2, "%s cached from GRP-file %s.", title, path.c_str());
        return true;
    }
    if (!readLoose(bytes, why))
    {
        if (!why.empty())
            damaged(loose, loose, why, built);
        return false;
    }
    if (!CFieldMeshCache::Read(bytes.data(), bytes.size(), mesh, &why))
    {
        damaged(loose, loose, why, built);
        return false;
    }
    if (!made(bytes, mesh))
        return false;
    log->Print(2, "%s cached from generic file %s.", title, path.c_str());
    return true;
}
