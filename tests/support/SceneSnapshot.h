// Scene snapshots: the drawn tree as readable text, one node a line (kind, tag, z, position,
// picture file and rectangle, a nine-slice's centre and size, an anchor other than the middle,
// scale, opacity, tint, visibility, text), compared with a file stored in the repository, so that
// a change of layout shows as a line in a diff.
//
//   ExpectSnapshot("room-letter", DumpScene(scene));
//
// compares with tests/snapshots/room-letter.txt. PENNOW_UPDATE_SNAPSHOTS=1 in the environment
// writes the files instead (see docs/testing.md); review the diff before committing them.
#pragma once

#include "engine/base/Color.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>

namespace snapshot {

inline std::string KindOf(const engine::Node& node) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status), std::free);
    std::string kind = status == 0 && name ? name.get() : typeid(node).name();
    if (kind.rfind("engine::", 0) == 0) kind.erase(0, 8);
    return kind;
}

inline std::string Number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", double(v));
    std::string s = buffer;
    // 12.50 -> 12.5, 3.00 -> 3; "-0" is 0.
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

inline std::string RectText(const engine::Rect& r) {
    return "(" + Number(r.origin.x) + "," + Number(r.origin.y) + "," + Number(r.size.width) + "," +
           Number(r.size.height) + ")";
}

// The picture's file name, without the folder (the 1x and hd pictures share their names).
inline std::string PictureName(const engine::Texture2D* texture) {
    if (!texture) return "none";
    const std::string& path = texture->getPath();
    return path.substr(path.find_last_of('/') + 1);
}

inline void DumpNode(const engine::Node& node, int depth, std::ostringstream& out) {
    out << std::string(size_t(depth) * 2, ' ') << KindOf(node);
    if (node.getTag() != engine::Node::kInvalidTag) out << " tag=" << node.getTag();
    out << " z=" << node.getZOrder() << " pos=(" << Number(node.getPosition().x) << ","
        << Number(node.getPosition().y) << ")";
    if (const auto* batch = dynamic_cast<const engine::SpriteBatchNode*>(&node))
        out << " picture=" << PictureName(batch->getTexture());
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
        // A sprite in a batch draws from the batch's picture, named on the batch's line; a label
        // draws its own text.
        if (!dynamic_cast<const engine::SpriteBatchNode*>(node.getParent()) &&
            !dynamic_cast<const engine::Label*>(&node))
            out << " picture=" << PictureName(sprite->getTexture());
        out << " rect=" << RectText(sprite->getTextureRect());
        const engine::Vec2 anchor = sprite->getAnchorPoint();
        if (anchor.x != 0.5f || anchor.y != 0.5f)
            out << " anchor=(" << Number(anchor.x) << "," << Number(anchor.y) << ")";
    }
    if (const auto* nine = dynamic_cast<const engine::Scale9Sprite*>(&node)) {
        const engine::Size size = nine->getPreferredSize();
        out << " picture=" << PictureName(nine->getTexture()) << " rect=" << RectText(nine->getRect())
            << " centre=" << RectText(nine->getCentreRegion()) << " size=(" << Number(size.width) << ","
            << Number(size.height) << ")";
    }
    if (node.getScaleX() != 1 || node.getScaleY() != 1)
        out << " scale=(" << Number(node.getScaleX()) << "," << Number(node.getScaleY()) << ")";
    if (node.getRotation() != 0) out << " rotation=" << Number(node.getRotation());
    if (const auto* rgba = dynamic_cast<const engine::RGBAProtocol*>(&node)) {
        out << " opacity=" << int(rgba->getOpacity());
        engine::Color3B c = rgba->getColor();
        if (!(c == engine::Color3B::white()))
            out << " color=(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
    }
    if (!node.isVisible()) out << " hidden";
    if (const auto* label = dynamic_cast<const engine::Label*>(&node))
        out << " text=\"" << label->getString() << "\"";
    out << "\n";
    for (const engine::Node* child : node.getChildren())
        DumpNode(*child, depth + 1, out);
}

} // namespace snapshot

// The tree under `root`, children in the order they were added, each with its z.
inline std::string DumpScene(const engine::Node* root) {
    std::ostringstream out;
    if (root) snapshot::DumpNode(*root, 0, out);
    return out.str();
}

inline void ExpectSnapshot(const std::string& name, const std::string& dump) {
    const std::string path = std::string(PENNOW_SOURCE_DIR) + "/tests/snapshots/" + name + ".txt";
    const char* update = std::getenv("PENNOW_UPDATE_SNAPSHOTS");
    if (update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << dump;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no snapshot " << path << "; make it with PENNOW_UPDATE_SNAPSHOTS=1";
    std::string stored((std::istreambuf_iterator<char>(in)), {});
    if (stored == dump) return;
    // The first line that differs, for the failure message; the whole dump goes beside the file.
    std::istringstream a(stored), b(dump);
    std::string la, lb;
    int line = 1;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb)
        ++line;
    std::ofstream(path + ".new", std::ios::binary) << dump;
    ADD_FAILURE() << "snapshot " << name << " differs from line " << line << ":\n  stored: " << la
                  << "\n  now:    " << lb << "\nthe whole dump is in " << path << ".new";
}
