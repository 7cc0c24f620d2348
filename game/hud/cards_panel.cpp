#include "game/hud/cards_panel.h"

#include "core/broker.h"
#include "core/file_functions.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "game/progress/game_game_manager.h"
#include "platform/ascii.h"
#include "render/d3d_file.h"
#include "render/model.h"
#include "render/texture_cache.h"

#include <algorithm>
#include <cstdint>

namespace
{

constexpr float kCellWidth = 0.2f;   // 1 / 5 columns
constexpr float kCellHeight = 0.25f; // 1 / 4 rows

// The highest n of the element's "sTexture<n>" keys (names compared ignoring case); 0 for none.
int HighestTextureKey(const enXml& element)
{
    static const std::string prefix = "stexture";
    int highest = 0;
    for (const enXml* child = element.GetFirstChild(); child; child = child->GetNextSibling())
    {
        const std::string& name = child->m_Name.GetText();
        if (name.size() <= prefix.size() || name.size() > prefix.size() + 9 ||
            !plat::EqualsNoCaseAscii(name.substr(0, prefix.size()), prefix))
            continue;
        int n = 0;
        bool digits = true;
        for (std::size_t i = prefix.size(); i < name.size() && digits; ++i)
        {
            digits = name[i] >= '0' && name[i] <= '9';
            n = n * 10 + (name[i] - '0');
        }
        if (digits)
            highest = std::max(highest, n);
    }
    return highest;
}

} // namespace

CAICardsPanel::CAICardsPanel(const enXml* element)
{
    if (!element)
        return;
    element->GetStringValue(CNameAtom("sLevelBrokerPath"), m_sLevelBrokerPath);
    element->GetIntValue(CNameAtom("iNumCards"), m_iNumCards);
    // Entries past the highest sTexture key would all be empty, like those past the list's end:
    // the list stops there, so a huge iNumCards costs nothing.
    const int last = std::min(m_iNumCards, HighestTextureKey(*element));
    for (int i = 1; i <= last; ++i)
    {
        std::string path;
        if (element->GetStringValue(CNameAtom("sTexture" + std::to_string(i)), path))
            path = ResolveRelativePath(path, element->GetFileName());
        m_aTextures.push_back(path);
    }
}

void CAICardsPanel::Tick()
{
    if (!m_pOwner)
        return;
    if (m_bFirstTick)
    {
        SetupCardCells();
        m_bFirstTick = false;
    }
    UpdateAtlas();

    int collected = 0;
    CBroker::Instance()->GetIntSubParameter(m_sLevelBrokerPath, collected);
    int place = 1;
    for (CEntity* card = m_pOwner->GetFirstChild(); card && place <= m_iNumCards;
         card = card->GetNextSibling(), ++place)
    {
        card->m_bVisible = collected >= place;
        card->UpdateVisibility();
    }
}

void CAICardsPanel::SetupCardCells()
{
    int i = 0;
    for (CEntity* card = m_pOwner->GetFirstChild(); card && i < m_iNumCards;
         card = card->GetNextSibling(), ++i)
        if (card->m_pModel)
            card->m_pModel->SetUVShift(static_cast<float>(i % kAtlasColumns) * kCellWidth,
                                       static_cast<float>(i / kAtlasColumns) * kCellHeight);
}

void CAICardsPanel::UpdateAtlas()
{
    const int level = GetGameManager()->GetLevelNumber();
    if (level == m_iAppliedLevel)
        return;
    m_iAppliedLevel = level;
    // Counted wide: the lowest int has no level before it.
    const std::int64_t k = (static_cast<std::int64_t>(level) - 1) / kLevelsPerAtlas;
    const std::string path = k >= 0 && k < static_cast<std::int64_t>(m_aTextures.size())
                                 ? m_aTextures[static_cast<std::size_t>(k)]
                                 : "";
    // A missing atlas is reported by the cache; the cards then show no texture.
    gfx::Texture* atlas = CTextureCache::Instance()->LoadTexture(
        path, gfx::kDefault, gfx::kDefault, 0, 0, gfx::Format::Unknown, gfx::Pool::Managed,
        CTextureCache::kFilterLinearDither, gfx::kDefault, 0, nullptr, nullptr);
    int i = 0;
    for (CEntity* card = m_pOwner->GetFirstChild(); card && i < m_iNumCards;
         card = card->GetNextSibling(), ++i)
    {
        CModel* model = card->m_pModel.get();
        if (!model)
            continue;
        if (model->m_pMesh)
            model->m_pMesh->SetTexture(atlas);
        else if (model->m_pCustomMesh)
            model->m_pCustomMesh->m_pTexture = atlas;
    }
}
