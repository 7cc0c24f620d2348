// The key/value broker: the process-wide blackboard through which entities, dialogs, the game
// logic, the input code and scripts share state. It is an enXml tree rooted at "Broker"; a key
// such as "Game\iLives" names a path of elements below the root (separators '\' or '/', names
// matched ignoring case) and the value is the text in the leaf's "Value" attribute. The
// accessor decides the conversion; the leaf name's prefix is a naming convention only.
#pragma once

#include "core/singleton.h"
#include "core/xml.h"

#include <string>
#include <unordered_map>
#include <vector>

class CBroker : public enXml, public tmSingleton<CBroker>
{
  public:
    CBroker();
    ~CBroker() override;

    // Walks the path's elements from the root (empty pieces skipped); the root for an empty
    // path. Without `create` a missing element gives null; with it, missing elements are
    // appended and the last one is returned.
    enXml* GetNode(const std::string& path, bool create);
    // GetNode without creating.
    enXml* FindNode(const std::string& path) const;
    // Splits a key at its last separator into the node path and the leaf. Fails for an empty
    // key and when that separator is the first or the last character.
    static bool SplitPath(const std::string& key, std::string& nodePath, std::string& leaf);

    // Getters never create anything; they return false, leaving `value` unchanged, when the key
    // does not split, the node path or the leaf is missing, or the leaf has no "Value".
    bool GetStringSubParameter(const std::string& key, std::string& value) const;
    bool GetFloatSubParameter(const std::string& key, float& value) const;
    bool GetIntSubParameter(const std::string& key, int& value) const;
    bool GetBoolSubParameter(const std::string& key, bool& value) const;

    // Setters create the node path and the leaf as needed; false only when the key does not split.
    bool SetStringSubParameter(const std::string& key, const std::string& value);
    bool SetFloatSubParameter(const std::string& key, float value);
    bool SetIntSubParameter(const std::string& key, int value);
    bool SetBoolSubParameter(const std::string& key, bool value);

    // Adds `delta` to the leaf's int value (0 when it has none), creating what is missing. The
    // sum saturates at the int range instead of wrapping.
    bool AddIntSubParameter(const std::string& key, int delta);

  private:
    // A key or a node path taken apart once: the interned names of its node path's pieces (empty
    // pieces left out) and, for a key, of its leaf. The controls, the HUD and the game logic ask
    // for the same keys every tick; interning their names each time searched the name table.
    struct tParsedPath
    {
        std::vector<CNameAtom> pieces;
        CNameAtom leaf;
        bool split = false; // a key that splits (a node path always does)
    };
    using tParsedPaths = std::unordered_map<std::string, tParsedPath>;
    // The parsed form of a key (split at its last separator, `key`) or of a node path, made on
    // first use and kept in m_Keys or m_NodePaths. Each map is emptied when it reaches
    // kMaxParsedPaths, so that keys made up at run time cannot make it grow without end.
    static constexpr std::size_t kMaxParsedPaths = 4096;
    const tParsedPath& Parsed(const std::string& text, bool key) const;
    // Walks the pieces from the root as GetNode does.
    enXml* Walk(const std::vector<CNameAtom>& pieces, bool create);
    // The node of a key's node path, with the key's leaf name; null when the key does not split
    // or (without `create`) the node is missing.
    enXml* LeafParent(const std::string& key, bool create, const CNameAtom*& leaf) const;

    mutable tParsedPaths m_Keys, m_NodePaths;
};

// The broker for the scripting side: the same single instance, created when missing.
CBroker* GetBroker();
