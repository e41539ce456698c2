/*
 * Groups sprites that share one texture, refusing other children when they are added. Accepted
 * children are then kept and ordered as in a plain node.
 */
#include "engine/nodes/SpriteBatchNode.h"

#include <cassert>
#include <cstdio>

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, unsigned capacity) {
    return createWithTexture(TextureCache::shared()->addImage(filename), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned capacity) {
    if (!texture) return nullptr;
    return createAutoreleased<SpriteBatchNode>(texture, capacity);
}

bool SpriteBatchNode::init(Texture2D* texture, unsigned capacity) {
    m_texture = texture;
    // Only reserves space; more children than this can still be added.
    m_children.reserve(capacity);
    return true;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    // A null child fails the cast as well and is refused here. Textures are compared by pointer.
    if (!sprite || sprite->getTexture() != m_texture.get()) {
        std::fprintf(stderr, "engine: a sprite batch takes only sprites of its own picture\n");
        assert(false && "sprite batch child must be a sprite of the batch's texture");
        return;
    }
    Node::addChild(child, zOrder, tag);
}

} // namespace engine
