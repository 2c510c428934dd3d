// Cost of the history's bookkeeping: a commit copies the group structure of
// the active tree (never the versions), undo and redo copy nothing. Measured
// against the number of entries and of nested groups in the history.
#include "document/history/UndoRedoTree.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace Qorva::Document;

namespace {

bool smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

UndoRedo::DocumentPtr newDoc()
{
    return UndoRedo::DocumentPtr(new DocumentData);
}

void commit(UndoRedoTree& tree, const UndoRedo::DocumentPtr& doc)
{
    tree.BeginTransaction(
        UndoRedo::DataHolder(tree.ActualDocument(), "step", QString(), UndoRedo::HolderStep));
    tree.Commit(doc);
}

// A root of `entries` steps, every tenth of them an ended isolation group of ten steps.
void build(UndoRedoTree& tree, int entries)
{
    snapshots_t list;
    list.snapshots.append(SnapshotInfo(newDoc(), QString()));
    tree.Init(list);
    for (int i = 0; i < entries; ++i) {
        if (i % 10 == 9) {
            const unsigned id =
                tree.CreateIsolationGroup("group", QString(), "Filter", UndoRedo::SyncKeepCurrent);
            for (int j = 0; j < 10; ++j)
                commit(tree, newDoc());
            tree.EndIsolationGroup(id, true);
        } else {
            commit(tree, newDoc());
        }
    }
}

// One commit into a history held at its size by the limit: the commit
// copies the group structure and the limit drops the oldest step.
void BM_Commit(benchmark::State& state)
{
    UndoRedoTree tree;
    build(tree, int(state.range(0)));
    tree.SetMaxSize(int(state.range(0)));
    const UndoRedo::DocumentPtr first = newDoc();
    const UndoRedo::DocumentPtr second = newDoc();
    bool flip = false;
    for (auto _ : state) {
        commit(tree, flip ? first : second);
        flip = !flip;
    }
    state.SetLabel(std::to_string(tree.activeState().root->count()) + " root entries");
}

// Undo and redo of one step: positions only.
void BM_UndoRedo(benchmark::State& state)
{
    UndoRedoTree tree;
    build(tree, int(state.range(0)));
    for (auto _ : state) {
        unsigned groupId = 0;
        int position = 0;
        tree.GetUndoPosition(groupId, position);
        tree.SetPosition(groupId, position, true);
        tree.GetRedoPosition(groupId, position);
        tree.SetPosition(groupId, position, true);
        benchmark::DoNotOptimize(tree.ActualDocument().get());
    }
}

void sizes(benchmark::internal::Benchmark* b)
{
    if (smoke()) {
        b->Arg(20);
        return;
    }
    b->Arg(15)->Arg(100)->Arg(1000);
}

BENCHMARK(BM_Commit)->Apply(sizes);
BENCHMARK(BM_UndoRedo)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
