// The tool that drags guides out of the rulers. The drag itself (mouse
// handling, drawing) is the image window's; this class holds the rules that
// decide what a finished drag does, and the hooks a document-aware guide tool
// overrides to make each new guide an undo step.
#pragma once

#include "document/viewapi/AbstractTool.h"

namespace Qorva {
namespace DataView {

class Assistant;

class GuideTool : public AbstractTool
{
public:
    GuideTool() = default;
    ~GuideTool() override;

    // The guide drag starts: remembers the direction and opens the hook's transaction.
    void BeginDrag(Qt::Orientation orientation);
    // The guide is released: saved and committed when it lies inside the
    // image and no equal guide exists, rolled back otherwise. True when saved.
    bool EndDrag(const Guideline& guide, const SizeT<int>& imageSize);

    virtual void BeginTransaction() {}
    // Appends the guide to the connected window's assistant.
    virtual void SaveGuideline(const Guideline& guide);
    virtual void Commit() {}
    virtual void Rollback() {}

    void UpdateCursor(eCursorUpdateMode) override {}
    ViewportKinds SupportedViewports() const override { return ViewportKinds(3); }
    eSnapMode GetSnapMode() const override;
    // Forgets the window and any drag in progress.
    void UnsetTool();

protected:
    Assistant* assistant() const;

private:
    int m_dragging = 0; // 0 none, else the Qt::Orientation being dragged
};

} // namespace DataView
} // namespace Qorva
