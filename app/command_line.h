// The command line: its splitting into words and its two passes. The first pass runs before
// the application exists (only the cache-rebuild switch acts then); the second, after the window
// and device are up, acts on the scene, episode, level and saved-game switches at once and in
// the order given, through the application's actions.
#pragma once

#include <string>
#include <vector>

// Makes the play field rebuild its mesh caches (set by "/autorebuildcache").
extern bool g_bAutoRebuildCache;

// Words of a command line: text outside double quotes splits at spaces (empty words dropped);
// the text between a pair of quotes, or after a last unpaired quote, is one word with its
// spaces; an empty pair of quotes gives no word.
std::vector<std::string> SplitCommandLine(const std::string& line);
// The words as one line for the log, words holding spaces in quotes.
std::string JoinCommandLine(const std::vector<std::string>& words);

// What the second pass asks of the program, in the order the switches come.
class ICommandLineActions
{
  public:
    virtual ~ICommandLineActions() = default;
    virtual void SetTestLevel() = 0;                          // "/scene TmpLevel.xml"
    virtual void ResetAndLoadScene(const std::string& scene) = 0;
    virtual void SetEpisode(int episode) = 0;
    virtual void SetLevel(int level) = 0;
    // After "/level" has set the level and loaded its game scene (unless a scene was given
    // before): the game is saved under the current player and the newest profile becomes the
    // player. Saved once the scene has set the game up (its lives, score and bonuses), so that
    // the next start continues it; a level that cannot be played ends the run instead, saving
    // nothing.
    virtual void SaveAndSelectProfile() = 0;
    virtual void LoadAutoSave() = 0;
    // Whether the run has failed on what a switch did (a scene the line names that did not
    // load, a fatal message): the rest of the line is then not carried out, and "/level" saves no
    // game that was never set up.
    virtual bool RunFailed() const = 0;
};

// What a line asks the second pass to play and show, read without acting on it, so that the
// start can refuse what the game does not have before anything is made or saved.
struct tStartRequest
{
    // "/episode" and "/level" in the order given, each with the word given as its number.
    struct tNumber
    {
        bool bEpisode = false; // else a level
        std::string sText;     // the word as given
        bool bNumber = false;  // the word is a whole number ("7", "0", "-3", "99999999999")
        int iNumber = 0;       // the number when it is one from 1 to kMaxCommandLineNumber, else 0
    };
    std::vector<tNumber> m_Numbers;
    // The scenes "/scene" loads, in order (the level-test mode's "TmpLevel.xml" is no scene).
    std::vector<std::string> m_Scenes;
    bool m_bTestLevel = false; // "/scene TmpLevel.xml": the level played is that file
    // A switch that needs a value given as the last word, and what it needs ("/level", "the
    // level number"); empty when there is none.
    std::string m_sSwitchWithoutValue;
    std::string m_sMissingValue;
    bool m_bRebuildCache = false; // "/autorebuildcache"
    // The first switch that asks for something to play or show, as given with its value
    // ("/scene Test.xml", "/level 3", "/loadautosave"; "/level" as the last word); empty when
    // there is none.
    std::string m_sFirstPlaySwitch;
};
// The largest episode or level number the second pass takes; a number beyond it, or below 1, is
// a typing error.
constexpr int kMaxCommandLineNumber = 9999;
tStartRequest ReadStartRequest(const std::vector<std::string>& words);

// The first pass: only "/autorebuildcache" acts.
void PreParseCommandLine(const std::vector<std::string>& words);
// The words of the line that are no switch of the game (the second pass skips them), as one
// note for standard error that names them and the switches the game knows; empty when there are
// none.
std::string UnknownSwitchesNote(const std::vector<std::string>& words);
// The second pass. Logs the line, then acts on each switch; unknown words are logged as
// warnings and skipped, and numbers that are not plain, sane episode or level numbers are
// warned about and ignored. Once the run has failed, the rest of the line is logged and skipped.
void ParseCommandLineSwitches(const std::vector<std::string>& words, ICommandLineActions& actions);
