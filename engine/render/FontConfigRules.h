// The part of fontconfig's configuration files the game uses, for platforms without fontconfig
// (the web), read with the engine's XmlReader: <match> rules that test a family and edit the family list and
// the weight, <alias> with prefer / accept / default, and <dir>. Whatever else a file holds is ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FontConfigRules {
public:
    struct Match {
        std::vector<std::string> families; // in order of preference, the asked name among them
        int weight = 400;                  // CSS scale
    };

    // Adds the rules of one file's text; false (and `error`) when it is not a fontconfig file,
    // leaving the rules already added as they were.
    bool add(std::string_view xml, const std::string& directory, std::string* error = nullptr);
    // The families to try for `family` (empty: "sans-serif") after every rule, in file order.
    Match resolve(const std::string& family) const;
    // <dir> entries, made absolute against the file's directory.
    const std::vector<std::string>& directories() const { return m_directories; }

private:
    enum class Op { Assign, AssignReplace, Prepend, PrependFirst, Append, AppendLast };
    struct Rule {
        std::vector<std::string> testFamilies; // any of them matches; empty matches every name
        bool testAll = false;                  // qual="all"
        bool editsFamily = false;
        Op op = Op::Prepend;
        std::vector<std::string> families;
        int weight = 0; // 0: unchanged
    };

    std::vector<Rule> m_rules;
    std::vector<std::string> m_directories;
};

} // namespace engine
