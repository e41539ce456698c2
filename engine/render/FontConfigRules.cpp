/*
 * Parses a fontconfig file into a small element tree, reduces the parts it understands to flat
 * rules, and later runs those rules over a list of family names. add() appends to m_rules and
 * m_directories, so the rules of files added earlier act first. resolve() starts with the asked
 * name and lets each rule that passes its test edit the list in turn, so a rule also sees the
 * names that earlier rules put in. The weight travels beside the list, and a later rule's weight
 * replaces an earlier one's.
 */
#include "engine/render/FontConfigRules.h"

#include "engine/services/XmlReader.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>

namespace engine {

namespace {

// The document as a tree: fontconfig files are small, and their rules read best as nested elements.
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
    // Held through pointers so that an element's address stays valid while its parent's vector
    // grows; parseDocument keeps such addresses in its stack.
    std::vector<std::unique_ptr<Element>> children;

    const Element* child(const std::string& n) const {
        for (const auto& c : children)
            if (c->name == n) return c.get();
        return nullptr;
    }
    // The fallback is for a missing attribute, which lets callers state the default at the lookup.
    // An attribute that is present but empty comes back empty.
    std::string attribute(const std::string& n, std::string fallback = {}) const {
        auto it = attributes.find(n);
        return it == attributes.end() ? fallback : it->second;
    }
};

std::string trimmed(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

// Keeps the chain of unclosed elements in `open`, innermost last: a start tag hangs a new element
// under the last one, and an end tag takes that one off. A reader error drops the partial tree and
// returns null.
std::unique_ptr<Element> parseDocument(std::string_view text, std::string* error) {
    XmlReader reader(text);
    std::unique_ptr<Element> root;
    std::vector<Element*> open;
    for (;;) {
        switch (reader.next()) {
        case XmlReader::Event::StartElement: {
            auto e = std::make_unique<Element>();
            e->name = std::string(reader.name());
            for (const XmlReader::Attribute& a : reader.attributes())
                e->attributes[std::string(a.name)] = std::string(a.value);
            Element* raw = e.get();
            if (open.empty())
                root = std::move(e);
            else
                open.back()->children.push_back(std::move(e));
            open.push_back(raw);
            break;
        }
        case XmlReader::Event::EndElement:
            if (!open.empty()) {
                // Text can arrive in several pieces, around children and CDATA, so it is gathered
                // raw and trimmed once the element closes. Trimming each piece would lose blanks
                // between them.
                open.back()->text = trimmed(open.back()->text);
                open.pop_back();
            }
            break;
        case XmlReader::Event::Text:
        case XmlReader::Event::CData:
            if (!open.empty()) open.back()->text.append(reader.text());
            break;
        case XmlReader::Event::End:
            if (!root && error) *error = "no root element";
            return root;
        case XmlReader::Event::Error:
            if (error) *error = reader.errorMessage();
            return nullptr;
        }
    }
}

// Both sides are folded before comparing: "DejaVu Sans" and "dejavusans" both become "dejavusans".
// Of the blanks, just the space character is dropped.
bool sameFamily(const std::string& a, const std::string& b) {
    // fontconfig compares family names ignoring case and blanks.
    auto fold = [](const std::string& s) {
        std::string out;
        for (char c : s)
            if (c != ' ') out += char(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    return fold(a) == fold(b);
}

// Gives no value for an unknown constant or any other element, and the caller then leaves the
// rule's weight as it was.
std::optional<int> weightOf(const Element& value) {
    if (value.name == "int" || value.name == "double") {
        // fontconfig's own scale: 80 regular, 200 bold; mapped onto CSS's.
        int fc = std::atoi(value.text.c_str());
        static const std::pair<int, int> kScale[] = {{0, 100},   {40, 200},  {50, 300},
                                                     {80, 400},  {100, 500}, {180, 600},
                                                     {200, 700}, {205, 800}, {210, 900}};
        // The steps rise, so the last one not above fc wins: 190 passes 180 but not 200 and gives
        // 600. A negative value passes none and keeps 100.
        int css = 100;
        for (auto [f, c] : kScale)
            if (fc >= f) css = c;
        return css;
    }
    if (value.name != "const") return std::nullopt;
    static const std::pair<const char*, int> kConsts[] = {
        {"thin", 100},      {"extralight", 200}, {"ultralight", 200}, {"light", 300},     {"demilight", 350},
        {"semilight", 350}, {"book", 380},       {"regular", 400},    {"normal", 400},    {"medium", 500},
        {"demibold", 600},  {"semibold", 600},   {"bold", 700},       {"extrabold", 800}, {"ultrabold", 800},
        {"black", 900},     {"heavy", 900}};
    for (auto [n, w] : kConsts)
        if (value.text == n) return w;
    return std::nullopt;
}

} // namespace

bool FontConfigRules::add(std::string_view xml, const std::string& directory, std::string* error) {
    std::string why;
    std::unique_ptr<Element> root = parseDocument(xml, &why);
    if (!root || root->name != "fontconfig") {
        if (error) *error = root ? "the root is <" + root->name + ">, not <fontconfig>" : why;
        return false;
    }
    std::vector<Rule> rules;
    std::vector<std::string> dirs;
    // Looks at direct children and leaves out those without text, so an empty result means that
    // nothing usable was named.
    auto strings = [](const Element& e, const char* tag) {
        std::vector<std::string> out;
        for (const auto& c : e.children)
            if (c->name == tag && !c->text.empty()) out.push_back(c->text);
        return out;
    };
    for (const auto& node : root->children) {
        if (node->name == "dir" && !node->text.empty()) {
            std::string d = node->text;
            if (d[0] != '/') d = directory + "/" + d;
            dirs.push_back(d);
        } else if (node->name == "alias") {
            std::vector<std::string> names = strings(*node, "family");
            // An alias without names must not become a rule: an empty testFamilies passes for
            // every family in resolve().
            if (names.empty()) continue;
            struct {
                const char* tag;
                Op op;
            } parts[] = {{"prefer", Op::Prepend}, {"accept", Op::Append}, {"default", Op::AppendLast}};
            // The rules are made in this order, whatever the order in the file. For Arial with
            // prefer A and accept B the list goes from [Arial] to [A, Arial] to [A, Arial, B], as
            // the second rule finds Arial at its new place.
            for (auto part : parts)
                if (const Element* p = node->child(part.tag)) {
                    Rule rule;
                    rule.testFamilies = names;
                    rule.editsFamily = true;
                    rule.op = part.op;
                    rule.families = strings(*p, "family");
                    if (!rule.families.empty()) rules.push_back(std::move(rule));
                }
        } else if (node->name == "match") {
            // A missing target counts as "pattern", the stage at which families are chosen;
            // matches for other targets are skipped.
            if (node->attribute("target", "pattern") != "pattern") continue;
            Rule rule;
            bool usable = true;
            for (const auto& t : node->children) {
                if (t->name != "test") continue;
                if (t->attribute("name") != "family" || t->attribute("compare", "eq") != "eq") {
                    usable = false; // a test this reader cannot judge: the rule is left out
                    continue;
                }
                rule.testAll = t->attribute("qual", "any") == "all";
                std::vector<std::string> names = strings(*t, "string");
                rule.testFamilies.insert(rule.testFamilies.end(), names.begin(), names.end());
            }
            if (!usable) continue;
            for (const auto& e : node->children) {
                if (e->name != "edit") continue;
                std::string field = e->attribute("name"), mode = e->attribute("mode", "assign");
                if (field == "family") {
                    static const std::pair<const char*, Op> kModes[] = {
                        {"assign", Op::Assign},   {"assign_replace", Op::AssignReplace},
                        {"prepend", Op::Prepend}, {"prepend_first", Op::PrependFirst},
                        {"append", Op::Append},   {"append_last", Op::AppendLast}};
                    // A mode that is not in the table sets neither editsFamily nor op, so it does
                    // not turn the rule into a family edit.
                    for (auto [m, op] : kModes)
                        if (mode == m) {
                            rule.editsFamily = true;
                            rule.op = op;
                        }
                    rule.families = strings(*e, "string");
                } else if (field == "weight" && (mode == "assign" || mode == "assign_replace")) {
                    for (const auto& v : e->children)
                        if (auto w = weightOf(*v)) rule.weight = *w;
                }
            }
            // A rule that would change nothing is not kept. Zero can stand for "no weight" because
            // weightOf gives no value below 100.
            if (rule.editsFamily || rule.weight) rules.push_back(std::move(rule));
        }
    }
    m_rules.insert(m_rules.end(), rules.begin(), rules.end());
    m_directories.insert(m_directories.end(), dirs.begin(), dirs.end());
    return true;
}

FontConfigRules::Match FontConfigRules::resolve(const std::string& family) const {
    Match match;
    match.families.push_back(family.empty() ? "sans-serif" : family);
    for (const Rule& rule : m_rules) {
        // The position of the family that passed the test: edits go next to it.
        size_t at = 0;
        // A rule without test names passes for every request, and `at` stays 0, so its positional
        // edits act at the front of the list.
        bool passed = rule.testFamilies.empty();
        if (!passed) {
            auto listed = [&](const std::string& f) {
                return std::any_of(rule.testFamilies.begin(), rule.testFamilies.end(),
                                   [&](const std::string& t) { return sameFamily(t, f); });
            };
            if (rule.testAll) {
                // No single family is the match here, so `at` stays 0 and positional edits act at
                // the front.
                passed = std::all_of(match.families.begin(), match.families.end(), listed);
            } else {
                // Stops at the first listed family, so when several match, the most preferred one
                // sets the position.
                for (size_t i = 0; i < match.families.size() && !passed; ++i)
                    if (listed(match.families[i])) {
                        passed = true;
                        at = i;
                    }
            }
        }
        if (!passed) continue;
        // Taken before the family check below, so that a rule with a weight alone still has its
        // effect.
        if (rule.weight) match.weight = rule.weight;
        if (!rule.editsFamily) continue;
        auto& list = match.families;
        const auto& add = rule.families;
        // With the list [A, B, C], B matched (at = 1) and X to add: Assign gives [A, X, C],
        // AssignReplace [X], Prepend [A, X, B, C], PrependFirst [X, A, B, C], Append [A, B, X, C]
        // and AppendLast [A, B, C, X].
        switch (rule.op) {
        case Op::Assign:
            list.erase(list.begin() + at);
            list.insert(list.begin() + at, add.begin(), add.end());
            break;
        case Op::AssignReplace:
            list = add;
            break;
        case Op::Prepend:
            list.insert(list.begin() + at, add.begin(), add.end());
            break;
        case Op::PrependFirst:
            list.insert(list.begin(), add.begin(), add.end());
            break;
        case Op::Append:
            list.insert(list.begin() + at + 1, add.begin(), add.end());
            break;
        case Op::AppendLast:
            list.insert(list.end(), add.begin(), add.end());
            break;
        }
    }
    return match;
}

} // namespace engine
