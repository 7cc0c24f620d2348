#include "tools/data_check.h"

#include "core/split_string.h"
#include "core/xml.h"
#include "tools/level_layout.h"
#include "tools/xml_text_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace
{

namespace fs = std::filesystem;

std::string Lower(std::string text)
{
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

// An engine path: lower case, '\' between folders, no leading separator.
std::string Virtual(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    while (!path.empty() && path[0] == '\\')
        path.erase(0, 1);
    return Lower(path);
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string Folder(const std::string& virtualPath)
{
    const std::size_t slash = virtualPath.find_last_of('\\');
    return slash == std::string::npos ? std::string() : virtualPath.substr(0, slash + 1);
}

// A path relative to a document, as the engine resolves it: "." starts at the program's folder,
// each ".." climbs one folder, anything else stands beside the document.
std::string Resolve(const std::string& path, const std::string& document)
{
    std::vector<std::string> pieces;
    SplitString(Virtual(path), "\\", pieces);
    std::vector<std::string> base;
    std::size_t first = 0;
    if (!pieces.empty() && pieces[0] == ".")
        first = 1;
    else
        SplitString(Folder(document), "\\", base);
    for (; first < pieces.size() && pieces[first] == ".."; ++first)
        if (!base.empty())
            base.pop_back();
    std::string out;
    for (const std::string& piece : base)
        out += piece + "\\";
    for (std::size_t i = first; i < pieces.size(); ++i)
        out += pieces[i] + (i + 1 < pieces.size() ? "\\" : "");
    return out;
}

std::vector<std::string> List(const std::string& value)
{
    std::vector<std::string> pieces;
    SplitString(value, ",;", pieces);
    for (std::string& piece : pieces)
    {
        piece.erase(0, piece.find_first_not_of(' '));
        piece.erase(piece.find_last_not_of(' ') + 1);
    }
    pieces.erase(std::remove(pieces.begin(), pieces.end(), std::string()), pieces.end());
    return pieces;
}

bool IsOneOf(const std::string& key, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return key == name; });
}

// Keys by what their values name (compared in lower case).
bool NamesEntities(const std::string& key)
{
    return IsOneOf(key, {"sparticlename", "sparticlesnames", "sfireworkentities", "sdeathparticles", "spuzzlename"});
}
bool NamesSounds(const std::string& key)
{
    // sLevelCompleteSound, sTilesBlownSoundType1, sSoundsNames, sFireWorkSounds, sSound,
    // sSoundVolumeFile (the sound the volume slider plays) ...
    return key.size() > 1 && key[0] == 's' && key.find("sound") != std::string::npos;
}
bool NamesMusic(const std::string& key)
{
    return IsOneOf(key, {"smusic", "slevelmusic", "spuzzlemusic"});
}
bool NamesTexture(const std::string& key)
{
    return IsOneOf(key, {"scustomtexture", "stexture", "stexturefile", "sfieldbordertexturefile", "sfieldnetworktexturefile",
                         "sfieldbackgroundtexturefile", "sframetexturefile", "snoisetexture"});
}
bool IsText(const std::string& key)
{
    return IsOneOf(key, {"stext", "sdefaulttext", "stooltiptext"});
}

} // namespace

CDataCheck::CDataCheck(std::string dataDir, std::string fontDir, std::string codeNamesFile, std::string behavioursFile)
    : m_sDataDir(std::move(dataDir)), m_sFontDir(std::move(fontDir)), m_sCodeNamesFile(std::move(codeNamesFile)),
      m_sBehavioursFile(std::move(behavioursFile))
{
}

CDataCheck::~CDataCheck() = default;

bool CDataCheck::Fail(const std::string& file, const std::string& message)
{
    if (m_sFault.empty())
        m_sFault = file + ": error: " + message;
    return false;
}

bool CDataCheck::Run()
{
    m_sFault.clear();
    m_Files.clear();
    m_Authored.clear();
    m_Documents.clear();
    m_Entities.clear();
    m_Sounds.clear();
    m_Fonts.clear();
    m_Translations.clear();
    m_Behaviours.clear();
    m_UsedBehaviours.clear();
    m_UnusedBehaviours.clear();
    m_iLevels = 0;
    if (!IndexFiles() || !LoadDocuments() || !LoadRegistries() || !LoadFonts() || !CheckCodeNames() || !LoadBehaviours() ||
        !CheckLevels())
        return false;
    for (const auto& [path, doc] : m_Documents)
        if (!CheckDocument(doc))
            return false;
    return FindUnusedBehaviours();
}

bool CDataCheck::IndexFiles()
{
    std::error_code error;
    if (!fs::is_directory(m_sDataDir, error))
        return Fail(m_sDataDir, "no such folder");
    // What the data step makes of each authored file, under the name the program opens.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_sDataDir, error))
    {
        if (!entry.is_regular_file())
            continue;
        const std::string rel = Virtual(fs::relative(entry.path(), m_sDataDir).generic_string());
        m_Files.insert(rel);
        m_Authored[rel] = entry.path().string();
        if (EndsWith(rel, ".xml"))
            m_Files.insert(rel.substr(0, rel.size() - 3) + "lbm");
        else if (rel.rfind("art\\", 0) == 0 && rel.rfind("art\\lib\\", 0) != 0 && EndsWith(rel, ".lua"))
            m_Files.insert(rel.substr(4, rel.size() - 8) + ".png");
        else if (EndsWith(rel, ".wav.lua") || EndsWith(rel, ".ogg.lua") || EndsWith(rel, ".avi.lua"))
            m_Files.insert(rel.substr(0, rel.size() - 4));
        else if (rel.rfind("scripts\\", 0) == 0 && EndsWith(rel, ".lua"))
            m_Files.insert(rel.substr(0, rel.size() - 3) + "lub");
        else if (rel.rfind("fonts\\", 0) == 0 && EndsWith(rel, ".font"))
            for (const char* made : {".png", ".xml", ".lbm"})
                m_Files.insert(rel.substr(0, rel.size() - 5) + made);
    }
    return true;
}

bool CDataCheck::LoadDocuments()
{
    for (const auto& [rel, host] : m_Authored)
    {
        if (!EndsWith(rel, ".xml"))
            continue;
        CXmlTextReader::tError error;
        std::unique_ptr<enXml> root = CXmlTextReader::ParseFile(host, error);
        if (!root)
            return Fail(host + ":" + std::to_string(error.m_Line), error.m_Message);
        m_Documents[rel] = tDocument{rel, host, std::move(root)};
    }
    return true;
}

const CDataCheck::tDocument* CDataCheck::Document(const std::string& virtualPath) const
{
    const auto it = m_Documents.find(virtualPath);
    return it == m_Documents.end() ? nullptr : &it->second;
}

bool CDataCheck::Exists(const std::string& virtualPath) const
{
    return m_Files.count(virtualPath) > 0;
}

bool CDataCheck::LoadRegistries()
{
    const tDocument* entities = Document("allentities.xml");
    if (!entities)
        return Fail(m_sDataDir + "/AllEntities.xml", "the entity registry is missing");
    for (const enXml* e = entities->m_pRoot->GetFirstChild(); e; e = e->GetNextSibling())
    {
        std::string name, file;
        if (!e->GetStringAttribute("Name", name) || !e->GetStringAttribute("FileName", file))
            return Fail(entities->m_sHost, "an Entity without Name or FileName");
        const std::string path = Virtual("Entities\\" + file);
        if (!Exists(path))
            return Fail(entities->m_sHost, "entity \"" + name + "\": its file Entities\\" + file + " does not exist");
        if (!m_Entities.emplace(Lower(name), path).second)
            return Fail(entities->m_sHost, "entity \"" + name + "\" is registered twice");
    }
    if (const tDocument* sounds = Document("sound\\allsounds.xml"))
        for (const enXml* s = sounds->m_pRoot->GetFirstChild(); s; s = s->GetNextSibling())
        {
            std::string name, file;
            if (!s->GetStringAttribute("Name", name) || !s->GetStringAttribute("FileName", file))
                return Fail(sounds->m_sHost, "a Sound without Name or FileName");
            if (!Exists(Virtual("Sound\\" + file)))
                return Fail(sounds->m_sHost, "sound \"" + name + "\": its file Sound\\" + file + " is not made");
            m_Sounds.insert(Lower(name));
        }
    if (const tDocument* texts = Document("localisation.xml"))
        for (const enXml* t = texts->m_pRoot->GetFirstChild(); t; t = t->GetNextSibling())
        {
            std::string from, to;
            if (t->GetStringAttribute("String", from) && t->GetStringAttribute("LocalString", to))
                m_Translations[from] = to;
        }
    return true;
}

bool CDataCheck::LoadFonts()
{
    const tDocument* fonts = Document("fonts\\allfonts.xml");
    if (!fonts || m_sFontDir.empty())
        return true;
    for (const enXml* f = fonts->m_pRoot->GetFirstChild(); f; f = f->GetNextSibling())
    {
        std::string name, file;
        if (!f->GetStringAttribute("Name", name) || !f->GetStringAttribute("FileName", file))
            return Fail(fonts->m_sHost, "a Font without Name or FileName");
        if (!Exists(Virtual("Fonts\\" + file)))
            return Fail(fonts->m_sHost, "font \"" + name + "\": Fonts\\" + file + " is not made");
        const std::string host = (fs::path(m_sFontDir) / file).string();
        CXmlTextReader::tError error;
        std::unique_ptr<enXml> root = CXmlTextReader::ParseFile(host, error);
        if (!root)
            return Fail(host, "font \"" + name + "\" cannot be read: " + error.m_Message);
        std::set<unsigned char>& chars = m_Fonts[Lower(name)];
        if (const enXml* letters = root->FindChild("Letters"))
            for (const enXml* l = letters->GetFirstChild(); l; l = l->GetNextSibling())
            {
                std::string ch;
                int code = 0;
                if (l->GetStringAttribute("Char", ch) && !ch.empty())
                    chars.insert(static_cast<unsigned char>(ch[0]));
                else if (l->GetIntAttribute("ASCII", code))
                    chars.insert(static_cast<unsigned char>(code));
            }
    }
    return true;
}

bool CDataCheck::CheckCodeNames()
{
    std::ifstream in(m_sCodeNamesFile);
    if (!in)
        return Fail(m_sCodeNamesFile, "the list of entity names the program asks for cannot be read");
    std::string line;
    // Sections: entity names first, then "[pending]" entity names, "[sounds]" sound names and
    // "[pending sounds]".
    std::string section;
    while (std::getline(in, line))
    {
        line.erase(line.find_last_not_of(" \r\t") + 1);
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[')
        {
            section = line;
            continue;
        }
        const std::string name = Lower(line);
        if (section == "[pending]")
            m_Pending.insert(name);
        else if (section == "[sounds]")
        {
            if (!m_Sounds.count(name))
                return Fail(m_sDataDir + "/Sound/AllSounds.xml", "sound \"" + line + "\", which the program plays by name, is not listed");
        }
        else if (section == "[pending sounds]")
            continue;
        else if (!m_Entities.count(name))
            return Fail(m_sDataDir + "/AllEntities.xml", "entity \"" + line + "\", which the program creates by name, is not registered");
    }
    return true;
}

bool CDataCheck::LoadBehaviours()
{
    if (m_sBehavioursFile.empty())
        return true;
    std::ifstream in(m_sBehavioursFile);
    if (!in)
        return Fail(m_sBehavioursFile, "the list of behaviours the program registers cannot be read");
    // One name a line; what follows a '#' after the name is the reason no data names it.
    std::string line;
    while (std::getline(in, line))
    {
        const std::size_t hash = line.find('#');
        std::string name = line.substr(0, hash), reason = hash == std::string::npos ? "" : line.substr(hash + 1);
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \r\t") + 1);
        reason.erase(0, reason.find_first_not_of(" \t"));
        reason.erase(reason.find_last_not_of(" \r\t") + 1);
        if (!name.empty())
            m_Behaviours.push_back({name, reason});
    }
    return true;
}

bool CDataCheck::FindUnusedBehaviours()
{
    for (const tUnusedBehaviour& behaviour : m_Behaviours)
        if (!m_UsedBehaviours.count(behaviour.m_sName))
            m_UnusedBehaviours.push_back(behaviour);
        else if (!behaviour.m_sReason.empty())
            return Fail(m_sBehavioursFile, "behaviour \"" + behaviour.m_sName +
                                               "\" is named by the data, yet the list gives a reason why not: drop the reason");
    return true;
}

bool CDataCheck::CheckLevels()
{
    const tDocument* statsDoc = Document("levels\\stats.xml");
    if (!statsDoc)
        return Fail(m_sDataDir + "/Levels/Stats.xml", "the levels' statistics are missing");
    const enXml* episode = statsDoc->m_pRoot->FindChild("Episode");
    std::vector<const enXml*> stats;
    for (const enXml* l = episode ? episode->GetFirstChild() : nullptr; l; l = l->GetNextSibling())
        if (l->m_Name.Matches(CNameAtom("Level")))
            stats.push_back(l);
    for (int n = 1; n <= kLevels; ++n)
    {
        const std::string name = "Levels\\e1l" + std::to_string(n) + ".xml";
        const tDocument* doc = Document(Virtual(name));
        if (!doc)
            return Fail(m_sDataDir + "/" + name, "level " + std::to_string(n) + " does not exist");
        CLevelLayout layout;
        std::string why;
        if (!layout.Read(*doc->m_pRoot, why))
            return Fail(doc->m_sHost, why);
        if (!layout.FitsIn(CLevelLayout::kFieldArea))
        {
            const CLevelLayout::tRect box = layout.Bounds();
            return Fail(doc->m_sHost, "the field (x " + std::to_string(box.m_fLeft) + ".." + std::to_string(box.m_fRight) + ", y " +
                                          std::to_string(box.m_fTop) + ".." + std::to_string(box.m_fBottom) +
                                          ") leaves the field area x 160..635, y 5..475");
        }
        const std::string clouds = "Clouds Generator " + std::to_string(layout.m_iBackGround);
        if (!Exists(Virtual("Entities\\Backgrounds\\" + std::to_string(layout.m_iBackGround) + "\\Background.xml")))
            return Fail(doc->m_sHost, "background " + std::to_string(layout.m_iBackGround) + " has no Entities\\Backgrounds\\" +
                                          std::to_string(layout.m_iBackGround) + "\\Background.xml");
        if (!m_Entities.count(Lower(clouds)))
            return Fail(doc->m_sHost, "background " + std::to_string(layout.m_iBackGround) + " needs the registered entity \"" + clouds + "\"");
        if (layout.CountTiles() + layout.CountLocks() == 0)
            return Fail(doc->m_sHost, "the level has no tile and no lock, so it never ends");
        if (n > static_cast<int>(stats.size()))
            return Fail(statsDoc->m_sHost, "level " + std::to_string(n) + " has no statistics entry");
        const enXml& entry = *stats[static_cast<std::size_t>(n - 1)];
        for (const char* key : {"iNumColors", "iMaxCountersPerRing", "iMaxCountersPerLevel", "iNumStepsForNewCounter", "iMaxBonusesPerLevel",
                                "iNumStepsForNewBonus", "iTime", "fFalloffSpeedB", "fFalloffSpeedK", "fFaloffComboDelay", "fTimeOutTime",
                                "sLevelMusic"})
            if (!entry.FindChild(key))
                return Fail(statsDoc->m_sHost, "level " + std::to_string(n) + " lacks " + key);
        std::string puzzle;
        if (entry.GetStringValue("sPuzzleName", puzzle) && !puzzle.empty() && !m_Entities.count(Lower(puzzle)) &&
            !m_Pending.count(Lower(puzzle)))
            return Fail(statsDoc->m_sHost, "level " + std::to_string(n) + " is followed by puzzle \"" + puzzle + "\", which is not registered");
        int colours = 0;
        entry.GetIntValue("iNumColors", colours);
        if (colours < 1 || colours > 7)
            return Fail(statsDoc->m_sHost, "level " + std::to_string(n) + " has " + std::to_string(colours) + " colours (1..7)");
        for (int kind = CLevelLayout::kFirstColourTile; kind <= CLevelLayout::kLastColourTile; ++kind)
            if (layout.CountTiles(kind) > 0 && kind - 2 >= colours)
                return Fail(doc->m_sHost, "a colour tile of kind " + std::to_string(kind) + " needs balls of colour " + std::to_string(kind - 2) +
                                              ", which a level of " + std::to_string(colours) + " colours never has");
        ++m_iLevels;
    }
    return true;
}

bool CDataCheck::CheckDocument(const tDocument& doc)
{
    // The level documents were checked as levels; the registries when they were read.
    if (doc.m_sVirtual.rfind("levels\\e", 0) == 0 || doc.m_sVirtual == "localisation.xml")
        return true;
    return CheckElement(doc, *doc.m_pRoot) && CheckProgressModel(doc);
}

bool CDataCheck::CheckProgressModel(const tDocument& doc)
{
    // The progress bars cut their model with clip planes placed by the model's bounding box,
    // which the renderer takes in the mesh file's own units: a model that scales its mesh would
    // be cut somewhere else than where it is drawn (full above half way, empty below).
    const enXml* list = doc.m_pRoot->FindChild("AIList");
    const enXml* prefix = list ? list->FindChild("PrefixAIList") : nullptr;
    std::string behaviour;
    for (const enXml* ai = prefix ? prefix->GetFirstChild() : nullptr; ai; ai = ai->GetNextSibling())
        if (ai->GetStringAttribute("Name", behaviour) &&
            (behaviour == "CAIProgress" || behaviour == "CAIProgressLevel" || behaviour == "CAISectorProgress"))
            break;
        else
            behaviour.clear();
    const enXml* model = doc.m_pRoot->FindChild("Model");
    std::string file;
    if (behaviour.empty() || !model || !model->GetStringAttribute("FileName", file))
        return true;
    const tDocument* modelDoc = Document(Virtual("Models\\" + file));
    plat::Vec3 scale{1, 1, 1};
    if (modelDoc && modelDoc->m_pRoot->GetVector3Value("p3Scale", scale) && (scale.x != 1 || scale.y != 1 || scale.z != 1))
        return Fail(doc.m_sHost, behaviour + " cuts model Models\\" + file +
                                     ", which scales its mesh: give the bar a mesh of its size instead");
    return true;
}

bool CDataCheck::CheckElement(const tDocument& doc, const enXml& element)
{
    const std::string name = Lower(element.m_Name.GetText());
    const bool inScene = doc.m_sVirtual.rfind("scenes\\", 0) == 0;
    const bool inEntity = doc.m_sVirtual.rfind("entities\\", 0) == 0;
    std::string file;
    if (inScene && name == "entity")
    {
        std::string registered;
        if (element.GetStringAttribute("FileName", file) && !Exists(Virtual("Entities\\" + file)))
            return Fail(doc.m_sHost, "the scene's entity file Entities\\" + file + " does not exist");
        if (element.GetStringAttribute("Name", registered) && !m_Entities.count(Lower(registered)))
            return Fail(doc.m_sHost, "the scene's entity \"" + registered + "\" is not registered");
    }
    if (inEntity && name == "model" && element.GetStringAttribute("FileName", file) && !Exists(Virtual("Models\\" + file)))
        return Fail(doc.m_sHost, "model Models\\" + file + " does not exist");
    if (inEntity && name == "subentity" && element.GetStringAttribute("FileName", file) && !Exists(Resolve(file, doc.m_sVirtual)))
        return Fail(doc.m_sHost, "sub-entity file " + file + " does not exist beside it");
    std::string behaviour;
    if ((name == "ai" || name == "aiphysics" || name == "ailifetime") && element.GetStringAttribute("Name", behaviour))
    {
        if (!m_sBehavioursFile.empty() &&
            std::none_of(m_Behaviours.begin(), m_Behaviours.end(), [&](const tUnusedBehaviour& b) { return b.m_sName == behaviour; }))
            return Fail(doc.m_sHost, "behaviour \"" + behaviour + "\" is not one the program registers");
        m_UsedBehaviours.insert(behaviour);
    }
    if (doc.m_sVirtual.rfind("models\\", 0) == 0 && name == "filename" && element.GetStringAttribute("Value", file) &&
        !Exists(Resolve(file, doc.m_sVirtual)))
        return Fail(doc.m_sHost, "mesh " + file + " does not exist beside the model");

    // Values: child elements with a Value, checked by what their key names.
    std::string font;
    element.GetStringValue("sFontName", font);
    for (const enXml* child = element.GetFirstChild(); child; child = child->GetNextSibling())
    {
        std::string value;
        if (child->GetStringAttribute("Value", value) && !CheckValue(doc, element, Lower(child->m_Name.GetText()), value))
            return false;
        if (!font.empty() && IsText(Lower(child->m_Name.GetText())) && child->GetStringAttribute("Value", value) &&
            !CheckText(doc, font, value))
            return false;
        if (!CheckElement(doc, *child))
            return false;
    }
    return true;
}

bool CDataCheck::CheckValue(const tDocument& doc, const enXml&, const std::string& key, const std::string& value)
{
    if (NamesEntities(key))
    {
        for (const std::string& name : List(value))
            if (!m_Entities.count(Lower(name)) && !m_Pending.count(Lower(name)))
                return Fail(doc.m_sHost, key + " names entity \"" + name + "\", which is not registered");
    }
    else if (NamesSounds(key))
    {
        for (const std::string& name : List(value))
            if (!m_Sounds.count(Lower(name)))
                return Fail(doc.m_sHost, key + " names sound \"" + name + "\", which Sound\\AllSounds.xml does not list");
    }
    else if (NamesMusic(key))
    {
        if (!value.empty() && !Exists(Virtual("Music\\" + value)))
            return Fail(doc.m_sHost, key + " names music \"" + value + "\", which is not made");
    }
    else if (key == "sscenetostart")
    {
        if (!value.empty() && !Exists(Virtual("Scenes\\" + value)))
            return Fail(doc.m_sHost, key + " names scene \"" + value + "\", which does not exist");
    }
    else if (key == "stexttemplatexml" || key == "sscreen")
    {
        if (!value.empty() && !Exists(Resolve(value, doc.m_sVirtual)))
            return Fail(doc.m_sHost, key + " names \"" + value + "\", which does not exist beside it");
    }
    else if (NamesTexture(key))
    {
        if (!value.empty() && !Exists(Resolve(value, doc.m_sVirtual)))
            return Fail(doc.m_sHost, key + " names texture \"" + value + "\", which is not made");
    }
    return true;
}

bool CDataCheck::CheckText(const tDocument& doc, const std::string& font, const std::string& text)
{
    const auto it = m_Fonts.find(Lower(font));
    if (m_sFontDir.empty())
        return true;
    if (it == m_Fonts.end())
        return Fail(doc.m_sHost, "font \"" + font + "\" is not in Fonts\\AllFonts.xml");
    const auto translated = m_Translations.find(text);
    for (const std::string* shown : {&text, translated == m_Translations.end() ? &text : &translated->second})
        for (const char ch : *shown)
        {
            const auto byte = static_cast<unsigned char>(ch);
            if (byte >= 32 && !it->second.count(byte))
                return Fail(doc.m_sHost, "text \"" + *shown + "\" holds character " + std::to_string(byte) + ", which font \"" + font +
                                             "\" lacks");
        }
    return true;
}
