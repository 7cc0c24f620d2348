// One entry of the local high-score table: who, how far and how many points.
#pragma once

#include <string>

struct CHighScoreEntry
{
    std::string sName;
    int iLevel = 1;
    int iScore = 0;
};
