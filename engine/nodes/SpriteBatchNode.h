// Groups sprites of one picture. Children must be sprites of the batch's texture; they draw in
// child order like any node's children.
#pragma once

#include "engine/nodes/Sprite.h"

namespace engine {

class SpriteBatchNode : public Node {
public:
    static SpriteBatchNode* create(const std::string& filename, unsigned capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned capacity = 29);
    bool init(Texture2D* texture, unsigned capacity);
    Texture2D* getTexture() const { return m_texture.get(); }
    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;

private:
    RefPtr<Texture2D> m_texture;
};

} // namespace engine
