#include "app/command_line.h"

#include "core/debug_log.h"
#include "platform/ascii.h"

#include <charconv>
#include <cstddef>

bool g_bAutoRebuildCache = false;

namespace
{

bool Is(const std::string& word, const char* name) { return plat::EqualsNoCaseAscii(word, name); }

bool ReadNumber(const std::string& word, int& value)
{
    int v = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (error != std::errc() || end != word.data() + word.size() || v < 1 || v > kMaxCommandLineNumber)
        return false;
    value = v;
    return true;
}

// A whole number in decimal digits, with a minus sign or not, however large.
bool IsWholeNumber(const std::string& word)
{
    const std::size_t digits = !word.empty() && word[0] == '-' ? 1 : 0;
    return word.size() > digits &&
           word.find_first_not_of("0123456789", digits) == std::string::npos;
}

// The switches that take the next word as their value, with what that value is.
struct tValueSwitch
{
    const char* name;
    const char* value;
};
constexpr tValueSwitch kValueSwitches[] = {{"/scene", "the scene file name"},
                                           {"/episode", "the episode number"},
                                           {"/level", "the level number"},
                                           {"/localisation", "the localisation file name"}};

const tValueSwitch* ValueSwitch(const std::string& word)
{
    for (const tValueSwitch& s : kValueSwitches)
        if (Is(word, s.name))
            return &s;
    return nullptr;
}

bool IsKnownSwitch(const std::string& word)
{
    return ValueSwitch(word) || Is(word, "/loadautosave") || Is(word, "/autorebuildcache");
}

void SplitAtSpaces(const std::string& text, std::vector<std::string>& words)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        std::size_t end = text.find(' ', i);
        if (end == std::string::npos)
            end = text.size();
        if (end > i)
            words.push_back(text.substr(i, end - i));
        i = end + 1;
    }
}

} // namespace

std::vector<std::string> SplitCommandLine(const std::string& line)
{
    std::vector<std::string> words;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i)
    {
        if (i < line.size() && line[i] != '"')
            continue;
        std::string piece = line.substr(start, i - start);
        if (quoted)
        {
            if (!piece.empty())
                words.push_back(piece);
        }
        else
            SplitAtSpaces(piece, words);
        quoted = !quoted;
        start = i + 1;
    }
    return words;
}

std::string JoinCommandLine(const std::vector<std::string>& words)
{
    std::string line;
    for (const std::string& w : words)
    {
        if (!line.empty())
            line += ' ';
        line += w.find(' ') != std::string::npos ? '"' + w + '"' : w;
    }
    return line;
}

tStartRequest ReadStartRequest(const std::vector<std::string>& words)
{
    tStartRequest request;
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        const std::string& w = words[i];
        const tValueSwitch* takesValue = ValueSwitch(w);
        const bool hasValue = takesValue && i + 1 < words.size();
        const bool plays = !Is(w, "/localisation") && (takesValue || Is(w, "/loadautosave"));
        if (plays && request.m_sFirstPlaySwitch.empty())
            request.m_sFirstPlaySwitch = hasValue ? JoinCommandLine({w, words[i + 1]}) : w;
        if (Is(w, "/autorebuildcache"))
            request.m_bRebuildCache = true;
        if (!takesValue)
            continue;
        if (!hasValue)
        {
            request.m_sSwitchWithoutValue = w;
            request.m_sMissingValue = takesValue->value;
            break;
        }
        const std::string& argument = words[++i];
        if (Is(w, "/scene"))
        {
            if (argument == "TmpLevel.xml")
                request.m_bTestLevel = true;
            else
                request.m_Scenes.push_back(argument);
        }
        else if (Is(w, "/episode") || Is(w, "/level"))
        {
            tStartRequest::tNumber number;
            number.bEpisode = Is(w, "/episode");
            number.sText = argument;
            number.bNumber = IsWholeNumber(argument);
            ReadNumber(argument, number.iNumber);
            request.m_Numbers.push_back(number);
        }
    }
    return request;
}

std::string UnknownSwitchesNote(const std::vector<std::string>& words)
{
    std::vector<std::string> unknown;
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        if (ValueSwitch(words[i]))
            ++i; // its value is no switch
        else if (!IsKnownSwitch(words[i]))
            unknown.push_back('"' + words[i] + '"');
    }
    if (unknown.empty())
        return {};
    std::string list = unknown.front();
    for (std::size_t i = 1; i < unknown.size(); ++i)
        list += (i + 1 == unknown.size() ? " and " : ", ") + unknown[i];
    return (unknown.size() == 1 ? "skipping the unknown switch " : "skipping the unknown switches ") + list +
           "; the switches the game knows are /scene FILE, /episode N, /level N, /loadautosave, "
           "/autorebuildcache and /localisation FILE.";
}

void PreParseCommandLine(const std::vector<std::string>& words)
{
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        const std::string& w = words[i];
        if (Is(w, "/autorebuildcache"))
            g_bAutoRebuildCache = true;
        else if (ValueSwitch(w))
            ++i; // their argument belongs to the second pass
    }
}

void ParseCommandLineSwitches(const std::vector<std::string>& words, ICommandLineActions& actions)
{
    if (words.empty())
        return;
    CDebugLog* log = CDebugLog::Instance();
    log->Print(1, "CommandLine: %s", JoinCommandLine(words).c_str());

    bool sceneGiven = false;
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        const std::string& w = words[i];
        if (actions.RunFailed())
        {
            const std::vector<std::string> rest(words.begin() + static_cast<std::ptrdiff_t>(i), words.end());
            log->Print(1, "CommandLine: the run has failed; the rest of the line is not carried out: %s",
                       JoinCommandLine(rest).c_str());
            return;
        }
        const bool hasArgument = i + 1 < words.size();
        if (Is(w, "/scene"))
        {
            if (!hasArgument)
                continue;
            const std::string& scene = words[++i];
            if (scene == "TmpLevel.xml")
                actions.SetTestLevel();
            else
            {
                actions.ResetAndLoadScene(scene);
                sceneGiven = true;
            }
        }
        else if (Is(w, "/episode") || Is(w, "/level"))
        {
            if (!hasArgument)
                continue;
            const std::string& text = words[++i];
            int number = 0;
            if (!ReadNumber(text, number))
            {
                log->Print(2, "Warning. Command line switch %s needs a number from 1 to %d, not \"%s\". Skipping.",
                           w.c_str(), kMaxCommandLineNumber, text.c_str());
                continue;
            }
            if (Is(w, "/episode"))
                actions.SetEpisode(number);
            else
            {
                // The game scene first: it sets the game up, and the save then holds that game.
                actions.SetLevel(number);
                if (!sceneGiven)
                    actions.ResetAndLoadScene("Game.xml");
                if (!actions.RunFailed()) // else no game was set up, and the players stay as they were
                    actions.SaveAndSelectProfile();
            }
        }
        else if (Is(w, "/loadautosave"))
            actions.LoadAutoSave();
        else if (Is(w, "/autorebuildcache"))
        {
            g_bAutoRebuildCache = true;
            actions.ResetAndLoadScene("Game.xml");
        }
        else if (Is(w, "/localisation"))
            ++i;
        else
            log->Print(2, "Warning. Wrong command line switch found: \"%s\". Skipping.", w.c_str());
    }
}
