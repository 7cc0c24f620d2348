// The fireworks of the celebration dialogs: registered entities launched at random places of a
// 640 by 480 screen (inside margins, outside a rectangle kept free around the centre), each
// coloured from a table and with a random sound, at random pauses between a shortest and a
// longest delay. The settings come from a "FireWork" child of the behaviour's element; without
// it nothing is launched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class enXml;

class CFireworkLauncher
{
  public:
    // Draws of a launch position before the launch is given up: a centre rectangle that covers
    // the whole launch area would otherwise never let one land.
    static constexpr int kMaxPositionDraws = 100;
    // Depth the launched entities are placed at.
    static constexpr float kLaunchZ = 0.16f;

    // Reads the "FireWork" child of `element`, when there is one.
    void ReadSettings(const enXml* element);
    // One tick: counts down and, when the pause is over, launches one firework.
    void Step();

    std::vector<std::string> m_FireWorkEntities;
    std::vector<std::string> m_FireWorkSounds;
    int m_iFireWorkDelayMin = 0;
    int m_iFireWorkDelayMax = 0;
    float m_fFireworkMarginLeft = 0.0f;
    float m_fFireworkMarginRight = 0.0f;
    float m_fFireworkMarginTop = 0.0f;
    float m_fFireworkMarginBottom = 0.0f;
    float m_fRestrictCenterWidth = 0.0f;
    float m_fRestrictCenterHeight = 0.0f;
    std::vector<std::uint32_t> m_VertexColorsTable;
    int m_iCountdown = 0; // ticks to the next launch
};
