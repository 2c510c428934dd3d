// Helpers shared by the history tests: fresh versions, one-step commits and a
// compact text of a group's entries ("Open,s1,*s2": * marks the current one,
// a nested group follows its entry in brackets).
#pragma once

#include "document/history/UndoRedoTree.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QtGlobal>

#include <string>
#include <vector>

namespace Qorva {
namespace Document {
namespace Testing {

using DocumentPtr = UndoRedo::DocumentPtr;

inline DocumentPtr newDoc()
{
    return DocumentPtr(new DocumentData);
}

// A history built from one version: the root holds "Open".
inline DocumentPtr initTree(UndoRedoTree& tree)
{
    snapshots_t list;
    list.snapshots.append(SnapshotInfo(newDoc(), QString()));
    return tree.Init(list);
}

// One transaction that replaces the current version by a new one.
inline DocumentPtr commit(UndoRedoTree& tree, const QString& name, DocumentPtr doc = DocumentPtr())
{
    if (!doc) doc = newDoc();
    tree.BeginTransaction(UndoRedo::DataHolder(tree.ActualDocument(), name, QString(), UndoRedo::HolderStep));
    tree.Commit(doc);
    return doc;
}

inline std::string describe(const UndoRedo* g)
{
    std::string text;
    for (int i = 0; i < g->count(); ++i) {
        if (i) text += ",";
        if (i == g->position) text += "*";
        text += g->entries[i].name.toStdString();
        if (g->entries[i].group) text += "[" + describe(g->entries[i].group.get()) + "]";
    }
    return text;
}

inline std::string describe(const UndoRedoTree& tree)
{
    return describe(tree.activeState().root.get());
}

// Collects the critical messages written while it lives.
using CriticalCapture = TestSupport::MessageCapture;

} // namespace Testing
} // namespace Document
} // namespace Qorva
