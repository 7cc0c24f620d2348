// The credits roll: every line of the child element "Text" becomes its own entity, made from
// sTextTemplateXml, that rises through the box from p3RightDownCorner's y to p3LeftUpCorner's y
// (y grows downward in the owner's frame), growing out of a footer band and shrinking into a
// header band, optionally fading; with bKillOnFinish the owner dies when the roll is over.
#pragma once

#include "frontend/frontend_control.h"
#include "platform/vec.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class CEntity;

class CAIScrollingTextStatic : public CAIFrontendControl
{
  public:
    enum eJustification
    {
        J_Left = 0,
        J_Center = 1,
        J_Right = 2,
    };

    explicit CAIScrollingTextStatic(const enXml* element);
    ~CAIScrollingTextStatic() override;

    void Tick() override;

    plat::Vec3 m_vLeftUpCorner{-300, -200, 0};
    plat::Vec3 m_vRightDownCorner{300, 200, 0};
    float m_fScaleHeaderHeight = 40;
    float m_fScaleFooterHeight = 40;
    float m_fFadeHeaderHeight = 100;
    float m_fFadeFooterHeight = 100;
    int m_iJustification = J_Left;
    plat::Vec3 m_vTextSize{1, 1, 1};
    float m_fRowsIndent = 20;
    float m_fScrollSpeed = 1;
    bool m_bKillOnFinish = false;
    std::string m_sTextTemplateXml;
    std::vector<std::string> m_Lines;
    // A line's scene entity with its serial ID: the scene may delete it, and another entity may
    // be made at its address later.
    struct tLineEntity
    {
        CEntity* pEntity = nullptr;
        std::int32_t iID = -1;
    };
    // Scene entities, oldest first.
    std::list<tLineEntity> m_LineEntities;
    plat::Vec3 m_vSpawnPoint{0, 0, 0};
    int m_iTicksPerLine = 10;
    int m_iTicksSinceSpawn = 10;
    int m_iLinesSpawned = 0;

  private:
    void Spawn();
    // Moves, scales and fades the lines; false for a line that left through the top.
    bool MoveLine(CEntity* line);
};
