#include "entities/ai_animate_texture_coordinates.h"

#include "core/debug_log.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/texture_shift.h"

namespace
{
// Interned once, in this order, when the program starts.
const CNameAtom kNumStepsU("iNumStepsU"), kNumStepsV("iNumStepsV"), kNumSteps("iNumSteps"), kStart("iStart"),
    kStepU("fStepU"), kStepV("fStepV"), kOriginU("fOriginU"), kOriginV("fOriginV"), kDelay("iDelay"),
    kLooped("bLooped"), kDieOnFinish("bDieOnFinish"), kTextureChannel("iTextureChannel");
} // namespace

CAIAnimateTextureCoordinates::CAIAnimateTextureCoordinates(const enXml* element)
{
    if (!element)
        return;
    element->GetIntValue(kNumStepsU, m_iNumStepsU);
    element->GetIntValue(kNumStepsV, m_iNumStepsV);
    // Computed in 64 bits so that absurd grid sizes cannot overflow; the product saturates.
    const long long cells = static_cast<long long>(m_iNumStepsU) * m_iNumStepsV;
    m_iNumSteps =
        cells > INT32_MAX ? INT32_MAX : (cells < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(cells));
    element->GetIntValue(kNumSteps, m_iNumSteps);
    if (element->GetIntValue(kStart, m_iStart))
    {
        // In 64 bits: the smallest int divided by -1 does not fit an int.
        const long long start = m_iStart, u = m_iNumStepsU, v = m_iNumStepsV;
        if (u != 0)
            m_iColumn = static_cast<std::int32_t>(start % u);
        if (u != 0 && v != 0)
            m_iRow = static_cast<std::int32_t>((start / u) % v);
        m_iStep = m_iStart;
    }
    element->GetFloatValue(kStepU, m_fStepU);
    element->GetFloatValue(kStepV, m_fStepV);
    element->GetFloatValue(kOriginU, m_fOriginU);
    element->GetFloatValue(kOriginV, m_fOriginV);
    element->GetIntValue(kDelay, m_iDelay);
    element->GetBoolValue(kLooped, m_bLooped);
    element->GetBoolValue(kDieOnFinish, m_bDieOnFinish);
    element->GetIntValue(kTextureChannel, m_iTextureChannel);
    if (!IsTextureChannel(m_iTextureChannel))
    {
        // The model has two texture transforms; another channel would write past them.
        CDebugLog::Instance()->Print(2,
                                     "Warning: %s->CAIAnimateTextureCoordinates->Wrong iTextureChannel: %d "
                                     "(must be 0 or 1); the animation is off. (%s)",
                                     element->m_Name.c_str(), m_iTextureChannel,
                                     element->GetFileName().c_str());
        m_bFinished = true;
    }
}

void CAIAnimateTextureCoordinates::Tick()
{
    if (m_bFinished || m_iNumStepsU == 0 || m_iNumStepsV == 0)
        return;
    // A frame stays iDelay + 1 ticks; the count never passes the delay, so it cannot overflow.
    if (m_iDelayCount < m_iDelay)
    {
        ++m_iDelayCount;
        return;
    }
    m_iDelayCount = 0;
    if (!m_pOwner || !m_pOwner->m_pModel)
        return;

    // The last column, row and step, in 64 bits so that the smallest int cannot wrap.
    const long long lastColumn = m_iNumStepsU - 1LL, lastRow = m_iNumStepsV - 1LL,
                    lastStep = m_iNumSteps - 1LL;
    if (m_iColumn < lastColumn && m_iStep < lastStep)
    {
        ++m_iColumn;
        ++m_iStep;
    }
    else
    {
        m_iColumn = 0;
        if (m_iRow < lastRow && m_iStep < lastStep)
        {
            ++m_iRow;
            ++m_iStep;
        }
        else
        {
            m_iStep = 0;
            m_iRow = 0;
            if (!m_bLooped)
            {
                m_bFinished = true;
                if (m_bDieOnFinish)
                    m_pOwner->Kill();
                if (!(m_iNumStepsU == 1 && m_iNumStepsV == 1))
                    return;
            }
        }
    }
    WriteTextureShift(*m_pOwner->m_pModel, m_iTextureChannel,
                      static_cast<float>(m_iColumn) * m_fStepU + m_fOriginU,
                      static_cast<float>(m_iRow) * m_fStepV + m_fOriginV);
}
