#include "engine/ref.h"

#include <atomic>
#include <cassert>

namespace engine {

namespace {
// Textures may be decoded off the game thread, so the count must not tear.
std::atomic<std::size_t> g_liveObjects{0};
}  // namespace

Ref::Ref() {
    ++g_liveObjects;
}

Ref::~Ref() {
    --g_liveObjects;
}

void Ref::retain() {
    assert(refCount_ > 0 && "retain of a dead object");
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0 && "release of a dead object");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

std::size_t Ref::liveObjects() {
    return g_liveObjects.load();
}

AutoreleasePool& AutoreleasePool::instance() {
    // Never destroyed: nodes released during static destruction still find their pool.
    static AutoreleasePool* pool = new AutoreleasePool;
    return *pool;
}

void AutoreleasePool::add(Ref* object) {
    if (object) objects_.push_back(object);
}

void AutoreleasePool::drain() {
    // Take the batch first: destructors may autorelease new objects, and those belong to
    // the next drain.
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* object : batch) object->release();
}

}  // namespace engine
