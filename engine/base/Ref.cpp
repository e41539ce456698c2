/*
 * An object deletes itself when its count reaches zero. It is born with a count of one, and
 * autorelease() leaves that reference for the pool to release at the next drain().
 */
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(m_refCount > 0 && "retain of a released object");
    ++m_refCount;
}

void Ref::release() {
    assert(m_refCount > 0 && "release of a released object");
    if (--m_refCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::shared() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    // Releasing may autorelease more objects (destructors creating nothing is the norm, but allow it).
    while (!m_objects.empty()) {
        // Swapped out first, so objects added during a release go into the emptied vector rather
        // than the one being iterated.
        std::vector<Ref*> batch;
        batch.swap(m_objects);
        for (Ref* object : batch)
            object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace engine
