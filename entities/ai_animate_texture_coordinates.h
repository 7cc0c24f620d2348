// A flipbook on the owner's model: the frames are cells of a grid in one texture, shown along a
// row first, then down to the next row, each for iDelay + 1 ticks, by shifting one of the
// model's two texture transforms. Plays once (optionally killing the owner at the end) or loops.
#pragma once

#include "entities/ai.h"

#include <cstdint>

class enXml;

class CAIAnimateTextureCoordinates : public C_AI
{
  public:
    explicit CAIAnimateTextureCoordinates(const enXml* element);
    void Tick() override;

    std::int32_t m_iNumStepsU = 0;
    std::int32_t m_iNumStepsV = 0;
    std::int32_t m_iNumSteps = 0; // frames in the sequence; the whole grid by default
    std::int32_t m_iStart = 0;
    float m_fStepU = 0.0f;
    float m_fStepV = 0.0f;
    float m_fOriginU = 0.0f;
    float m_fOriginV = 0.0f;
    std::int32_t m_iDelay = 0; // extra ticks each frame stays
    bool m_bLooped = false;
    bool m_bDieOnFinish = false;
    std::int32_t m_iTextureChannel = 0; // 0 or 1; any other value leaves the behaviour inert
    std::int32_t m_iColumn = 0;
    std::int32_t m_iRow = 0;
    std::int32_t m_iStep = 0;
    std::int32_t m_iDelayCount = 0;
    bool m_bFinished = false;
};
