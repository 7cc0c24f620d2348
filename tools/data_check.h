// The data check: reads the authored content of data/ (and the fonts the data step made) and
// finds the first fault a player would meet: a level that does not load, lies outside the field
// area, has nothing to clear or no statistics; an entity name that is not registered or whose
// file is missing; a sound, music, model or texture named but not made; a text whose characters
// its font lacks; a behaviour named that the program does not register; a progress bar whose
// model scales its mesh (its clip planes would miss the drawn bar). A fault names the
// document and the name. Besides the faults it finds the registered behaviours that no document
// names, for the data step to print, each with the reason the list of behaviours gives.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class enXml;

class CDataCheck
{
  public:
    // `dataDir` is data/ as authored; `fontDir` holds the font documents the data step made
    // (NAME.xml), or is empty to skip the characters check; `codeNamesFile` lists the entity
    // names the program asks for by name; `behavioursFile` lists the behaviours the program
    // registers (empty: the behaviours are not checked).
    CDataCheck(std::string dataDir, std::string fontDir, std::string codeNamesFile, std::string behavioursFile = "");
    ~CDataCheck();

    // Runs every check; false at the first fault, with Fault() telling it.
    bool Run();
    const std::string& Fault() const { return m_sFault; }
    // How many levels and documents the last run looked at.
    int LevelsChecked() const { return m_iLevels; }
    int DocumentsChecked() const { return static_cast<int>(m_Documents.size()); }

    // A registered behaviour that no document names, with the list's reason ("" when it has none).
    struct tUnusedBehaviour
    {
        std::string m_sName;
        std::string m_sReason;
    };
    // Those of the last successful run, in the list's order.
    const std::vector<tUnusedBehaviour>& UnusedBehaviours() const { return m_UnusedBehaviours; }

    // The episode's levels that must exist, e1l1 .. e1l<kLevels>.
    static constexpr int kLevels = 100;

  private:
    struct tDocument
    {
        std::string m_sVirtual; // engine path below the program's folder, lower case, '\'
        std::string m_sHost;
        std::unique_ptr<enXml> m_pRoot;
    };

    bool Fail(const std::string& file, const std::string& message);
    bool IndexFiles();
    bool LoadDocuments();
    bool LoadRegistries();
    bool LoadFonts();
    bool CheckCodeNames();
    bool LoadBehaviours();
    bool FindUnusedBehaviours();
    bool CheckLevels();
    bool CheckDocument(const tDocument& doc);
    bool CheckProgressModel(const tDocument& doc);
    bool CheckElement(const tDocument& doc, const enXml& element);
    bool CheckValue(const tDocument& doc, const enXml& element, const std::string& key, const std::string& value);
    bool CheckText(const tDocument& doc, const std::string& font, const std::string& text);
    bool Exists(const std::string& virtualPath) const;
    const tDocument* Document(const std::string& virtualPath) const;

    std::string m_sDataDir, m_sFontDir, m_sCodeNamesFile, m_sBehavioursFile, m_sFault;
    std::set<std::string> m_Files;                      // virtual paths the program can open
    std::map<std::string, std::string> m_Authored;      // virtual path -> host path of data/'s files
    std::map<std::string, tDocument> m_Documents;       // by virtual path
    std::map<std::string, std::string> m_Entities;      // registered name (lower case) -> virtual file
    std::set<std::string> m_Pending;                    // names others are still making, lower case
    std::set<std::string> m_Sounds;                     // registered sound names, lower case
    std::map<std::string, std::set<unsigned char>> m_Fonts; // font name (lower case) -> characters
    std::map<std::string, std::string> m_Translations;  // String -> LocalString
    std::vector<tUnusedBehaviour> m_Behaviours;         // the registered ones, with their reasons
    std::set<std::string> m_UsedBehaviours;             // named by a document
    std::vector<tUnusedBehaviour> m_UnusedBehaviours;
    int m_iLevels = 0;
};
