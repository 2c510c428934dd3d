// The GL context of a GPUWidget and the process-wide stack of current
// contexts through which every make-current request goes, so that nested
// requests of one context are counted and a released context hands the GPU
// back to the one below it. Also the scoped context of the capability probe.
#pragma once

#include "DataView/GPU/OGL/DisplayMode.h"
#include "pixels/base/Geometry.h"

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;

namespace Qorva {
namespace GPU {

class GPUWidget;
class cMonotoneCache;

namespace OGL {

// Wraps the QOpenGLContext of its widget: the widget's makeCurrent and
// doneCurrent bind it, and Qt's context may outlive this object (a context
// destroyed on hide is a fresh one at the next show). GUI thread only.
class cContext
{
public:
    cContext(const sDisplayMode& mode, GPUWidget* owner);
    ~cContext();
    cContext(const cContext&) = delete;
    cContext& operator=(const cContext&) = delete;

    // Checks the capability record, chooses the surface format and requests
    // it from the widget; false (reported) when nothing can be created.
    static bool Create(cContext* context);

    // Qt's context once the widget has one; null before or when creation failed.
    QOpenGLContext* Handle() const;
    GPUWidget* Owner() const { return m_owner; }
    const sDisplayMode& Mode() const { return m_mode; }
    int InitState() const { return m_initState; }
    void SetInitState(int state) { m_initState = state; }
    bool UpdatePending() const { return m_updatePending; }
    void SetUpdatePending(bool pending) { m_updatePending = pending; }
    bool InScene() const { return m_inScene; }
    cMonotoneCache& MonotoneCache() { return *m_cache; }

    // Pushes the context; always true.
    bool MakeCurrent();
    // Pops the context when it is the active one.
    void DoneCurrent();
    void DoCurrentContext();
    void DoDefaultContext();
    void ChangeBackBufferSize(const SizeT<int>& size);
    bool BeginScene();
    void EndScene();
    void SwapBuffers();
    void RaiseContext();
    void OnCleanupGPU(bool keep);
    void TestForUpdateRC();
    // Widget geometry of the window system; Qt composes the widget itself,
    // so only the bookkeeping remains.
    void updatePaintDevice();
    // Reads back what Qt's context obtained.
    void ReadBackFormat();

private:
    bool m_created = false;
    bool m_updatePending = false;
    int m_originX = -1;
    int m_originY = -1;
    int m_initState = 2;
    sDisplayMode m_mode;
    GPUWidget* m_owner;
    bool m_inScene = false;
    std::unique_ptr<cMonotoneCache> m_cache;
};

struct sContextInfo
{
    cContext* context;
    int count;
};

void PushContext(cContext* context);
void PopContext();
cContext* GetActiveContext();
// Entries of the stack, for tests of its discipline.
int ContextStackDepth();
int ContextStackCount(int index);

// A scoped context of its own for the capability probe; it never enters the
// stack and binds the active context of the stack again when it ends.
class cTempContext
{
public:
    explicit cTempContext(int screen);
    ~cTempContext();
    cTempContext(const cTempContext&) = delete;
    cTempContext& operator=(const cTempContext&) = delete;

    bool IsValid() const { return m_valid; }

private:
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
    bool m_valid = false;
};

} // namespace OGL
} // namespace GPU
} // namespace Qorva
