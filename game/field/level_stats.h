// One level's statistics: its difficulty (colours, counter and bonus balls, time, the combo
// meter's fall-off) and the puzzle and music that go with it. The defaults stand for values
// missing from the statistics document; times are kept as the field uses them.
#pragma once

#include <string>

struct CLevelStats
{
    int iNumColors = 1;             // ball colours 0..n-1, 1..7
    int iMaxCountersPerRing = 1;    // counter balls in one lattice row
    int iMaxCountersPerLevel = 7;   // counter balls on the field
    int iNumStepsForNewCounter = 0; // moves per new counter ball; 0 never
    int iMaxBonusesPerLevel = 5;    // field-bonus balls on the field
    int iNumStepsForNewBonus = 0;   // moves per new field-bonus ball; 0 never
    int iTime = 1000;               // seconds
    float fFalloffSpeedB = 0.1f;    // per tick
    float fFalloffSpeedK = 0.0f;    // per tick
    int fFaloffComboDelay = 0;      // ticks
    int fTimeOutTime = 300;         // ticks
    std::string sPuzzleName;        // empty: no picture puzzle after the level
    std::string sLevelMusic;
};
