// Adding n children to one node in a row and removing them all, as a running text of n
// characters does (one label per character). Reported with its complexity: it must grow as n
// (a linear search for each insertion point made it n squared: a 256 KiB text took minutes).
#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

void AddThenRemoveChildren(benchmark::State& state) {
    const int n = int(state.range(0));
    std::vector<Node*> children;
    for (int i = 0; i < n; ++i) {
        Node* child = Node::create();
        child->retain();
        children.push_back(child);
    }
    Node* parent = Node::create();
    parent->retain();
    AutoreleasePool::shared().drain();
    for (auto _ : state) {
        for (Node* child : children)
            parent->addChild(child, 0, -1);
        parent->removeAllChildren();
        benchmark::DoNotOptimize(parent->getChildrenCount());
    }
    parent->release();
    for (Node* child : children)
        child->release();
    state.SetComplexityN(n);
}
BENCHMARK(AddThenRemoveChildren)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();

} // namespace

BENCHMARK_MAIN();
