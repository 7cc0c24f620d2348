// The one-time help balloons: for a fixed table of 14 helps, whether each has been seen (done)
// and whether its balloon entity is on screen. The play field and the picture puzzle ask for a
// balloon when the player first meets a rule; a balloon that goes away (closed by the player or
// by its own lifetime) marks its help done, and the done flags travel with the saved game.
#pragma once

#include "core/singleton.h"

#include <cstdint>

class CEntity;
class enXml;

struct CBaloonHelpEntry
{
    const char* m_pszEntityName; // the balloon's name in the entity registry
    bool m_bDone = false;
    bool m_bShown = false;
    CEntity* m_pEntity = nullptr; // the balloon while shown; only ever compared, never followed
    std::int32_t m_iEntityID = -1;
};

class CBaloonHelp : public tmSingleton<CBaloonHelp>
{
  public:
    static constexpr int kCount = 14;

    // Creates the entry's balloon unless it is shown or done; the balloon, or null.
    CEntity* Show(int index);
    bool IsDone(int index);
    bool IsShown(int index);
    bool IsAnyShown();
    // The lowest shown index, or -1.
    int GetShownIndex();
    // The entry's balloon while it still exists, else null.
    CEntity* GetEntity(int index);
    // Kills every balloon on screen whose help is not done and marks those helps done.
    void HideAll();
    // Done, without looking at the balloon and without killing it.
    void MarkDone(int index);
    // Deletes every balloon still alive at once and forgets every flag.
    void ResetAll();
    // The done flags as "bHelp%iDone" values of `node`, and back (after ResetAll).
    void Save(enXml* node);
    void Load(const enXml* node);

    // Brings the shown flags up to date: a shown balloon that no longer exists marks its help done.
    void Refresh();

    static CBaloonHelpEntry s_Entries[kCount];

  private:
    static bool Valid(int index) { return index >= 0 && index < kCount; }
};
