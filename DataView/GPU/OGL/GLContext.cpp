// The widget's GL context, the context stack and the probe's scoped context.
#include "DataView/GPU/OGL/GLContext.h"

#include "DataView/GPU/OGL/GPUCaps.h"
#include "DataView/GPU/OGL/GPUWidget.h"
#include "DataView/GPU/OGL/MonotoneCache.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <vector>

namespace Qorva {
namespace GPU {
namespace OGL {

namespace {

// Process-wide and unlocked: every GL call happens on the GUI thread.
std::vector<sContextInfo>& Stack()
{
    static std::vector<sContextInfo> stack;
    return stack;
}

// Corrects the mode in place as well as building the format, so Create stores the values really
// requested. A mode with 16 colour bits and 24 depth bits, for instance, comes out with 5-6-5
// channels and a 16-bit depth buffer.
QSurfaceFormat ChooseFormat(sDisplayMode& mode)
{
    if (mode.colorBits < 16) mode.colorBits = 16;
    GPUCaps::CheckDepthStencil(mode);
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    // The fixed-function pipeline, which multitexture coordinates and register combiners extend,
    // exists only in the compatibility profile; a core profile drops it.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    if (mode.colorBits < 24) {
        format.setRedBufferSize(5);
        format.setGreenBufferSize(6);
        format.setBlueBufferSize(5);
    } else {
        format.setRedBufferSize(8);
        format.setGreenBufferSize(8);
        format.setBlueBufferSize(8);
    }
    format.setDepthBufferSize(mode.depthBits);
    format.setStencilBufferSize(mode.stencilBits);
    format.setSwapBehavior(mode.doubleBuffer ? QSurfaceFormat::DoubleBuffer : QSurfaceFormat::SingleBuffer);
    format.setSwapInterval(!mode.fitToWidget && mode.vSync ? 1 : 0);
    return format;
}

} // namespace

cContext::cContext(const sDisplayMode& mode, GPUWidget* owner)
    : m_mode(mode), m_owner(owner), m_cache(new cMonotoneCache)
{
}

cContext::~cContext()
{
    if (Handle()) {
        if (!m_cache->IsEmpty()) {
            qWarning("MonotoneCache has texture object\n");
            // The cached GL textures go with their context: bind it to free them.
            MakeCurrent();
            m_cache->Clear();
        }
        // Nested requests still open are released with the context.
        while (GetActiveContext() == this)
            DoneCurrent();
    }
    // Removes the entries the loop above did not reach: those lying below another context's entry,
    // and all of them when there is no GL context to release.
    std::vector<sContextInfo>& stack = Stack();
    for (auto it = stack.begin(); it != stack.end();)
        it = it->context == this ? stack.erase(it) : it + 1;
}

// Does not wait for a GL context: before Qt has initialised the widget it still returns true, and
// Handle() stays null until then.
bool cContext::Create(cContext* context)
{
    GPUWidget* owner = context->m_owner;
    GPUCaps::ptr_t caps = owner->getGPUCaps();
    if (caps->state <= 0) {
        SetAndPrintError(*caps, QStringLiteral("OGL::Create: OGL Extentions don't initialized"), true);
        return false;
    }
    sDisplayMode mode = context->m_mode;
    const QSurfaceFormat format = ChooseFormat(mode);
    // Qt fixes the format when it first initialises the widget; a later
    // context of the same widget keeps what it has.
    if (!owner->isValid()) owner->setFormat(format);
    // Stored before the read-back because ReadBackFormat returns early without a GL context; the
    // mode then keeps the corrected request. m_created has to be set first too, since Handle()
    // returns null without it.
    context->m_mode = mode;
    context->m_created = true;
    context->ReadBackFormat();
    return true;
}

QOpenGLContext* cContext::Handle() const
{
    if (!m_created) return nullptr;
    QOpenGLContext* context = m_owner->context();
    return context && context->isValid() ? context : nullptr;
}

void cContext::ReadBackFormat()
{
    QOpenGLContext* context = Handle();
    if (!context) return;
    const QSurfaceFormat format = context->format();
    m_mode.doubleBuffer = format.swapBehavior() != QSurfaceFormat::SingleBuffer;
    m_mode.redBits = format.redBufferSize();
    m_mode.greenBits = format.greenBufferSize();
    m_mode.blueBits = format.blueBufferSize();
    // Qt reports -1 for a channel size nobody specified, and ChooseFormat requests no alpha.
    // Without the clamp an 8-8-8 format would add up to 23 colour bits instead of 24.
    m_mode.alphaBits = qMax(0, format.alphaBufferSize());
    m_mode.colorBits = m_mode.redBits + m_mode.greenBits + m_mode.blueBits + m_mode.alphaBits;
    m_mode.depthBits = format.depthBufferSize();
    m_mode.stencilBits = format.stencilBufferSize();
}

bool cContext::MakeCurrent()
{
    PushContext(this);
    return true;
}

void cContext::DoneCurrent()
{
    if (GetActiveContext() == this) PopContext();
}

// Binds without touching the stack. Without a GL context nothing is bound, but a pending geometry
// update is still taken over.
void cContext::DoCurrentContext()
{
    QOpenGLContext* handle = Handle();
    if (handle && QOpenGLContext::currentContext() != handle) {
        m_owner->makeCurrent();
        if (QOpenGLContext::currentContext() != handle)
            SetAndPrintError(*m_owner->getGPUCaps(),
                             QStringLiteral("Can't OGL::DoCurrentContext->aglSetCurrentContext"), false);
    }
    if (m_updatePending) updatePaintDevice();
}

// Unbinds only when this context is the one bound. Inside paintGL the widget keeps it, because Qt
// expects the context it bound to stay current until the paint function returns.
void cContext::DoDefaultContext()
{
    QOpenGLContext* handle = Handle();
    if (handle && QOpenGLContext::currentContext() == handle && !m_owner->InPaintGL()) m_owner->doneCurrent();
}

void cContext::ChangeBackBufferSize(const SizeT<int>& size)
{
    m_mode.width = size.width;
    m_mode.height = size.height;
    m_updatePending = true;
}

bool cContext::BeginScene()
{
    if (!Handle()) return false;
    m_inScene = true;
    return true;
}

void cContext::EndScene()
{
    if (!m_inScene) return;
    m_inScene = false;
    SwapBuffers();
}

void cContext::SwapBuffers()
{
    // Qt composes the widget's frame buffer itself: the frame is finished.
    if (Handle() && QOpenGLContext::currentContext() == Handle()) glFlush();
}

void cContext::RaiseContext()
{
    m_owner->raise();
}

void cContext::OnCleanupGPU(bool keep)
{
    if (!keep) m_cache->Clear();
}

void cContext::TestForUpdateRC()
{
    // A top-level widget has no offset within its window, so only embedded widgets are compared.
    // The stored origin starts at (-1, -1); moving from (10, 20) to (10, 25) marks an update,
    // which the next DoCurrentContext records through updatePaintDevice.
    if (m_updatePending || m_owner->isWindow()) return;
    const QPoint origin = m_owner->mapTo(m_owner->window(), QPoint(0, 0));
    if (origin.x() != m_originX || origin.y() != m_originY) m_updatePending = true;
}

void cContext::updatePaintDevice()
{
    m_updatePending = false;
    const QPoint origin =
        m_owner->isWindow() ? QPoint(0, 0) : m_owner->mapTo(m_owner->window(), QPoint(0, 0));
    m_originX = origin.x();
    m_originY = origin.y();
}

void PushContext(cContext* context)
{
    std::vector<sContextInfo>& stack = Stack();
    if (!stack.empty() && stack.back().context == context) {
        // Bound again even for a nested request, since Qt or other code may have changed the
        // current context without going through the stack.
        context->DoCurrentContext();
        ++stack.back().count;
        return;
    }
    if (!stack.empty()) stack.back().context->DoneCurrent();
    if (context) {
        context->DoCurrentContext();
        stack.push_back({context, 1});
    }
}

void PopContext()
{
    std::vector<sContextInfo>& stack = Stack();
    if (stack.empty()) return;
    if (stack.back().count <= 1) {
        cContext* top = stack.back().context;
        stack.pop_back();
        top->DoDefaultContext();
    } else {
        --stack.back().count;
    }
    // After a nested release this rebinds the same context: a count of 3 drops to 2 and the entry
    // stays on top. After the last one it binds the entry below, if there is one.
    if (!stack.empty()) stack.back().context->DoCurrentContext();
}

cContext* GetActiveContext()
{
    const std::vector<sContextInfo>& stack = Stack();
    return stack.empty() ? nullptr : stack.back().context;
}

int ContextStackDepth()
{
    return int(Stack().size());
}

int ContextStackCount(int index)
{
    const std::vector<sContextInfo>& stack = Stack();
    return index >= 0 && index < int(stack.size()) ? stack[size_t(index)].count : 0;
}

cTempContext::cTempContext(int screen)
{
    GPUCaps::ptr_t caps = GPUCaps::Get(screen);
    m_surface.reset(new QOffscreenSurface);
    m_surface->setFormat(QSurfaceFormat::defaultFormat());
    m_surface->create();
    if (!m_surface->isValid()) {
        SetAndPrintError(*caps, QStringLiteral("Can't OGL::TempContext->aglChoosePixelFormat"), true);
        return;
    }
    m_context.reset(new QOpenGLContext);
    // Read from the created surface, so that the context asks for the format the platform gave the
    // surface rather than the one requested.
    m_context->setFormat(m_surface->format());
    if (!m_context->create() || !m_context->makeCurrent(m_surface.get())) {
        SetAndPrintError(*caps, QStringLiteral("Can't OGL::TempContext->aglCreateContext"), true);
        return;
    }
    m_valid = true;
}

cTempContext::~cTempContext()
{
    // Order matters: the context is unbound and destroyed while its surface still exists.
    // m_context is null when the constructor failed at the surface.
    if (m_context && QOpenGLContext::currentContext() == m_context.get()) m_context->doneCurrent();
    m_context.reset();
    m_surface.reset();
    if (cContext* active = GetActiveContext()) active->DoCurrentContext();
}

} // namespace OGL
} // namespace GPU
} // namespace Qorva
