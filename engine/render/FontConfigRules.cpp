#include "engine/render/FontConfigRules.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>

namespace engine {

namespace {

// A small element tree: enough of XML for fontconfig files (elements, attributes, text,
// comments, the declaration and the doctype).
struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
    std::vector<std::unique_ptr<Element>> children;

    const Element* child(const std::string& n) const {
        for (const auto& c : children)
            if (c->name == n) return c.get();
        return nullptr;
    }
    std::string attribute(const std::string& n, std::string fallback = {}) const {
        auto it = attributes.find(n);
        return it == attributes.end() ? fallback : it->second;
    }
};

std::string decodeEntities(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        size_t end = s.find(';', i);
        if (end == std::string_view::npos) {
            out += s[i];
            continue;
        }
        std::string_view e = s.substr(i + 1, end - i - 1);
        if (e == "amp")
            out += '&';
        else if (e == "lt")
            out += '<';
        else if (e == "gt")
            out += '>';
        else if (e == "quot")
            out += '"';
        else if (e == "apos")
            out += '\'';
        else
            out.append(s.substr(i, end - i + 1));
        i = end;
    }
    return out;
}

std::string trimmed(std::string s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

class Parser {
public:
    explicit Parser(std::string_view text) : m_s(text) {}

    std::unique_ptr<Element> document(std::string* error) {
        skipProlog();
        auto root = element();
        if (!root) {
            if (error) *error = m_error.empty() ? "no root element" : m_error;
            return nullptr;
        }
        return root;
    }

private:
    bool startsWith(std::string_view p) const { return m_s.substr(m_at, p.size()) == p; }

    bool skipPast(std::string_view end) {
        size_t at = m_s.find(end, m_at);
        if (at == std::string_view::npos) return false;
        m_at = at + end.size();
        return true;
    }

    void skipSpace() {
        while (m_at < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_at])))
            ++m_at;
    }

    void skipProlog() {
        for (;;) {
            skipSpace();
            if (startsWith("<?")) {
                if (!skipPast("?>")) return;
            } else if (startsWith("<!--")) {
                if (!skipPast("-->")) return;
            } else if (startsWith("<!")) {
                if (!skipPast(">")) return;
            } else {
                return;
            }
        }
    }

    std::string name() {
        size_t b = m_at;
        while (m_at < m_s.size() &&
               (std::isalnum(static_cast<unsigned char>(m_s[m_at])) || m_s[m_at] == '_' || m_s[m_at] == '-' ||
                m_s[m_at] == ':' || m_s[m_at] == '.'))
            ++m_at;
        return std::string(m_s.substr(b, m_at - b));
    }

    std::unique_ptr<Element> fail(std::string why) {
        if (m_error.empty()) m_error = std::move(why);
        return nullptr;
    }

    std::unique_ptr<Element> element() {
        if (++m_depth > 64) return fail("nested too deeply");
        if (!startsWith("<")) return fail("expected an element");
        ++m_at;
        auto e = std::make_unique<Element>();
        e->name = name();
        if (e->name.empty()) return fail("an element without a name");
        for (;;) {
            skipSpace();
            if (startsWith("/>")) {
                m_at += 2;
                --m_depth;
                return e;
            }
            if (startsWith(">")) {
                ++m_at;
                break;
            }
            std::string key = name();
            if (key.empty()) return fail("a malformed attribute in <" + e->name + ">");
            skipSpace();
            if (!startsWith("=")) return fail("an attribute without a value in <" + e->name + ">");
            ++m_at;
            skipSpace();
            if (m_at >= m_s.size() || (m_s[m_at] != '"' && m_s[m_at] != '\''))
                return fail("an unquoted attribute");
            char quote = m_s[m_at++];
            size_t end = m_s.find(quote, m_at);
            if (end == std::string_view::npos) return fail("an unterminated attribute");
            e->attributes[key] = decodeEntities(m_s.substr(m_at, end - m_at));
            m_at = end + 1;
        }
        for (;;) {
            size_t lt = m_s.find('<', m_at);
            if (lt == std::string_view::npos) return fail("<" + e->name + "> is not closed");
            e->text += decodeEntities(m_s.substr(m_at, lt - m_at));
            m_at = lt;
            if (startsWith("<!--")) {
                if (!skipPast("-->")) return fail("an unterminated comment");
            } else if (startsWith("<![CDATA[")) {
                size_t b = m_at + 9;
                if (!skipPast("]]>")) return fail("an unterminated CDATA section");
                e->text.append(m_s.substr(b, m_at - 3 - b));
            } else if (startsWith("</")) {
                m_at += 2;
                std::string closing = name();
                skipSpace();
                if (closing != e->name || !startsWith(">"))
                    return fail("<" + e->name + "> closed by </" + closing + ">");
                ++m_at;
                e->text = trimmed(std::move(e->text));
                --m_depth;
                return e;
            } else {
                auto c = element();
                if (!c) return nullptr;
                e->children.push_back(std::move(c));
            }
        }
    }

    std::string_view m_s;
    size_t m_at = 0;
    int m_depth = 0;
    std::string m_error;
};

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

std::optional<int> weightOf(const Element& value) {
    if (value.name == "int" || value.name == "double") {
        // fontconfig's own scale: 80 regular, 200 bold; mapped onto CSS's.
        int fc = std::atoi(value.text.c_str());
        static const std::pair<int, int> kScale[] = {{0, 100},   {40, 200},  {50, 300},
                                                     {80, 400},  {100, 500}, {180, 600},
                                                     {200, 700}, {205, 800}, {210, 900}};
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
    Parser parser(xml);
    std::string why;
    std::unique_ptr<Element> root = parser.document(&why);
    if (!root || root->name != "fontconfig") {
        if (error) *error = root ? "the root is <" + root->name + ">, not <fontconfig>" : why;
        return false;
    }
    std::vector<Rule> rules;
    std::vector<std::string> dirs;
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
            if (names.empty()) continue;
            struct {
                const char* tag;
                Op op;
            } parts[] = {{"prefer", Op::Prepend}, {"accept", Op::Append}, {"default", Op::AppendLast}};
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
        bool passed = rule.testFamilies.empty();
        if (!passed) {
            auto listed = [&](const std::string& f) {
                return std::any_of(rule.testFamilies.begin(), rule.testFamilies.end(),
                                   [&](const std::string& t) { return sameFamily(t, f); });
            };
            if (rule.testAll) {
                passed = std::all_of(match.families.begin(), match.families.end(), listed);
            } else {
                for (size_t i = 0; i < match.families.size() && !passed; ++i)
                    if (listed(match.families[i])) {
                        passed = true;
                        at = i;
                    }
            }
        }
        if (!passed) continue;
        if (rule.weight) match.weight = rule.weight;
        if (!rule.editsFamily) continue;
        auto& list = match.families;
        const auto& add = rule.families;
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
