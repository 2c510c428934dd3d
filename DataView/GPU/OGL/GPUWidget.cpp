// The GL widget: context creation on show, the hooks, destroy-on-hide and
// the error panel.
#include "DataView/GPU/OGL/GPUWidget.h"

#include "DataView/GPU/OGL/GLContext.h"
#include "DataView/GPU/OGL/OGLEntryPoints.h"

#include <QColor>
#include <QEvent>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace Qorva {
namespace GPU {

// Takes a widget's GL context from the show event to the hide event. A show that passes
// DoTestDrawCaps settles the display mode and gives GPUWidgetPrivate a new context. Each paint
// then goes from paintGL to UpdateGPU, which makes the context current, runs a pending
// initialisation, calls the paint hook and releases the context; a resize takes the same steps
// with the resize hook. Hiding cleans up and drops the context if m_destroyOnHide is set, so the
// next show starts over. The branches turn on whether d->context is null, and a raise asked for
// while it is null waits in this pointer.
GPUWidget* gWidgetToRise = nullptr;

// Owns the widget's context.
class GPUWidgetPrivate
{
public:
    explicit GPUWidgetPrivate(GPUWidget* q) : q(q) {}

    void SetContext(OGL::cContext* context);
    void DestroyContext() { context.reset(); }

    GPUWidget* q;
    std::unique_ptr<OGL::cContext> context;
};

// Takes ownership of newContext. The old context is cleaned up before the new one is created, but
// its object lives on until Create has returned. If Create fails, both are dropped and the widget
// is left with no context, so later calls take their null branches.
void GPUWidgetPrivate::SetContext(OGL::cContext* newContext)
{
    std::unique_ptr<OGL::cContext> old = std::move(context);
    bool wasActive = false;
    if (old) {
        // The active context is cleaned without a MakeCurrent and popped from the stack; the flag
        // lets its replacement be pushed into the same place once it has been created.
        if (OGL::GetActiveContext() == old.get()) {
            q->OnCleanupGPU(false);
            OGL::PopContext();
            wasActive = true;
        } else {
            old->MakeCurrent();
            std::fprintf(stderr, "***%s:%d %s", "../DataView/GPU/OGL/ogl_mac_carbon", 405, "SetContext");
            q->OnCleanupGPU(false);
            old->DoneCurrent();
        }
    }
    context.reset(newContext);
    if (OGL::cContext::Create(newContext)) {
        old.reset();
        if (wasActive) OGL::PushContext(newContext);
    } else {
        context.reset();
        old.reset();
    }
}

GPUWidget::GPUWidget(QWidget* parent, Qt::WindowFlags flags)
    : QOpenGLWidget(parent, flags), d(new GPUWidgetPrivate(this))
{
    // Given to the constructor, the own-DC flag makes Qt give the widget a
    // native window, and with it every sibling and ancestor: dozens of X
    // windows, each flushed apart, that cost a third of the start-up and gain
    // nothing, since the widget draws into Qt's composed frame. Set afterwards
    // on a child it is only recorded.
    setWindowFlags(windowFlags() | Qt::MSWindowsOwnDC);
    // Minus one marks a value not chosen yet. If width, height or colorBits is still negative,
    // SetDisplayModeGPU and the show event take all three and the channel depths from the screen's
    // video mode.
    m_mode.width = m_mode.height = m_mode.colorBits = -1;
    m_mode.redBits = m_mode.greenBits = m_mode.blueBits = m_mode.alphaBits = 0;
    m_mode.fitToWidget = m_mode.doubleBuffer = m_mode.vSync = true;
    m_mode.depthBits = m_mode.stencilBits = 0;
    // Partial frames keep the previous image where nothing is drawn.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    SetPaintAttributeGPU();
    setAutoFillBackground(true);
    // PaintErrorPanel reads these two palette roles and the font when it draws the error text.
    setBackgroundRole(QPalette::Highlight);
    setForegroundRole(QPalette::HighlightedText);
    QPalette pal = palette();
    pal.setColor(QPalette::Highlight, Qt::blue);
    pal.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(pal);
    setFont(QFont(QStringLiteral("Arial"), 10));
}

GPUWidget::~GPUWidget()
{
    // Cleared so that the global does not outlive the widget; otherwise a later widget at the same
    // address would compare equal to it in event and be raised.
    if (gWidgetToRise == this) gWidgetToRise = nullptr;
    d->DestroyContext();
}

OGL::cContext* GPUWidget::Context() const
{
    return d->context.get();
}

bool GPUWidget::IsValidGPU() const
{
    // A context object alone is not enough: it must also have a handle before UpdateGPU and
    // paintGL will draw with it.
    return d->context && d->context->Handle();
}

sDisplayMode GPUWidget::DisplayModeGPU() const
{
    return d->context ? d->context->Mode() : m_mode;
}

void GPUWidget::SetDisplayModeGPU(const sDisplayMode& mode)
{
    // An unchanged mode returns here, which spares the costly rebuild of the context. The channel
    // depths take no part in the comparison.
    if (mode.width == m_mode.width && mode.height == m_mode.height && mode.colorBits == m_mode.colorBits &&
        mode.fitToWidget == m_mode.fitToWidget && mode.doubleBuffer == m_mode.doubleBuffer &&
        mode.vSync == m_mode.vSync && mode.depthBits == m_mode.depthBits &&
        mode.stencilBits == m_mode.stencilBits)
        return;
    m_mode = mode;
    if (m_mode.width < 0 || m_mode.height < 0 || m_mode.colorBits < 0) {
        const sDisplayMode video = GPUCaps::VideoMode(ScreenId());
        m_mode.width = video.width, m_mode.height = video.height, m_mode.colorBits = video.colorBits;
        m_mode.redBits = video.redBits, m_mode.greenBits = video.greenBits, m_mode.blueBits = video.blueBits;
        m_mode.alphaBits = video.alphaBits;
    }
    // Comes after the video mode is filled in, so a fitted widget uses its own size and keeps only
    // the depths of the screen.
    if (m_mode.fitToWidget) m_mode.width = width(), m_mode.height = height();
    // Without a context the mode is only stored; the next show event creates the context from it.
    if (!d->context) return;
    d->SetContext(new OGL::cContext(m_mode, this));
}

int GPUWidget::ScreenId() const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* target = screens.size() == 1 ? QGuiApplication::primaryScreen() : screen();
    // The result is an index into Qt's screen list. A widget with no screen counts as on the
    // primary one, and a screen missing from the list gives 0.
    const int index = screens.indexOf(target ? target : QGuiApplication::primaryScreen());
    return index < 0 ? 0 : index;
}

GPUCaps::ptr_t GPUWidget::getGPUCaps() const
{
    return GPUCaps::Get(ScreenId());
}

bool GPUWidget::MakeCurrentGPU()
{
    if (QThread::currentThread() != thread()) {
        qCritical("Attempt call GPU function from other thread\n");
        return false;
    }
    if (d->context) {
        d->context->MakeCurrent();
        m_currentContext = d->context.get();
        // Looked up on each call, so a widget that has moved to another screen gets that screen's
        // capabilities.
        m_currentCaps = getGPUCaps();
        return true;
    }
    m_currentContext = nullptr;
    m_currentCaps.reset();
    return false;
}

bool GPUWidget::DoneCurrentGPU()
{
    if (QThread::currentThread() != thread()) {
        qCritical("Attempt call GPU function from other thread\n");
        return false;
    }
    if (!d->context) return false;
    d->context->DoneCurrent();
    m_currentContext = nullptr;
    m_currentCaps.reset();
    return true;
}

bool GPUWidget::BeginScene()
{
    return d->context ? d->context->BeginScene() : false;
}

void GPUWidget::EndScene()
{
    if (d->context) d->context->EndScene();
}

void GPUWidget::LoadModelMatrix(const matrix4_t& matrix)
{
    // Replaces the top of whichever matrix stack is selected. OnInitializeGPU leaves GL_MODELVIEW
    // selected, and a hook that changes the matrix mode must put it back before this call. The
    // test covers only the existence of a context; making it current is left to the caller.
    if (d->context) glLoadMatrixf(matrix.m);
}

void GPUWidget::PushModelMatrix()
{
    if (d->context) glPushMatrix();
}

void GPUWidget::PopModelMatrix()
{
    if (d->context) glPopMatrix();
}

void GPUWidget::Invalidate()
{
    update();
}

void GPUWidget::RefreshContextCliping(bool pending)
{
    if (d->context) d->context->SetUpdatePending(pending);
}

void GPUWidget::RaiseContext()
{
    if (d->context) {
        raise();
        d->context->RaiseContext();
    } else {
        // One pointer holds one request, so a later widget asking to be raised replaces an earlier
        // one that is still waiting.
        gWidgetToRise = this;
    }
}

void GPUWidget::SetDestroyContextOnHide(bool destroy)
{
    m_destroyOnHide = destroy;
}

void GPUWidget::SetPaintAttributeGPU()
{
    m_paintModeGPU = true;
}

void GPUWidget::SetPaintAttributeGUI()
{
    m_paintModeGPU = false;
}

void GPUWidget::defferedRaise()
{
    // Runs from a zero timer after the show event; if the context has gone by then, MakeCurrentGPU
    // returns false and the raise is dropped.
    if (MakeCurrentGPU()) {
        d->context->RaiseContext();
        DoneCurrentGPU();
    }
}

void GPUWidget::RunPendingInitialization(bool resize)
{
    // Needs a context that exists and is current, which both callers ensure through
    // MakeCurrentGPU. A non-zero state means the initialise hook is still owed. The resize event
    // passes false because it calls OnResizeGPU itself straight afterwards, and true there would
    // run the hook twice.
    if (d->context->InitState() != 0) {
        OnInitializeGPU(false);
        d->context->SetInitState(0);
        if (resize) OnResizeGPU(width(), height());
    }
}

void GPUWidget::UpdateGPU()
{
    if (!updatesEnabled() || !IsValidGPU()) return;
    // Catches a size change that the resize event has not recorded, so the back buffer fits before
    // anything is drawn.
    if (m_mode.fitToWidget && (m_mode.width != width() || m_mode.height != height())) {
        m_mode.width = width(), m_mode.height = height();
        d->context->ChangeBackBufferSize(SizeT<int>(width(), height()));
    }
    if (MakeCurrentGPU()) {
        RunPendingInitialization(/*resize=*/true);
        OnPaintGPU();
    }
    DoneCurrentGPU();
}

void GPUWidget::OnInitializeGPU(bool)
{
    // Puts the fixed-function state at a known baseline: no tests, blending, lighting or culling,
    // and identity matrices. Painting code has to switch on what it needs.
    glClearDepth(1.0);
    glClearStencil(0);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_FLAT);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    // With depth writes off, glClear leaves the depth buffer untouched too, so a view that uses
    // depth must enable the mask before it clears.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDepthRange(0.0, 1.0);

    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_ALWAYS, 0.0f);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);

    const int units = m_currentCaps ? m_currentCaps->textureUnits : 1;
    for (int i = 0; i < units; ++i) {
        // Without the entry point only unit 0 can be reached, so the loop handles that one and
        // stops at the second.
        if (OGL::glActiveTextureARB)
            OGL::glActiveTextureARB(GLenum(GL_TEXTURE0 + i));
        else if (i > 0)
            break;
        glDisable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
        glDisable(GL_TEXTURE_GEN_Q);
    }
    // The loop ends on the last unit with the texture matrix selected. Unit 0 is restored here and
    // the modelview matrix below, since later calls act on whatever is selected.
    if (OGL::glActiveTextureARB) OGL::glActiveTextureARB(GL_TEXTURE0);
    const QColor white(Qt::white);
    glColor4f(white.red() / 255.0f, white.green() / 255.0f, white.blue() / 255.0f, white.alpha() / 255.0f);
    glMatrixMode(GL_MODELVIEW);
}

void GPUWidget::OnCleanupGPU(bool keep)
{
    if (d->context) d->context->OnCleanupGPU(keep);
}

void GPUWidget::OnResizeGPU(int, int) {}

void GPUWidget::OnPaintGPU() {}

bool GPUWidget::event(QEvent* e)
{
    if (!d->context) {
        // Recorded even if the capability test then fails, because paintGL draws the error panel
        // only after a show has been seen.
        if (e->type() == QEvent::Show) m_showHandled = true;
        if (e->type() == QEvent::Show && DoTestDrawCaps()) {
            sDisplayMode mode = m_mode;
            if (mode.width < 0 || mode.height < 0 || mode.colorBits < 0) {
                const sDisplayMode video = GPUCaps::VideoMode(ScreenId());
                mode.width = video.width, mode.height = video.height, mode.colorBits = video.colorBits;
                mode.redBits = video.redBits, mode.greenBits = video.greenBits,
                mode.blueBits = video.blueBits;
                mode.alphaBits = video.alphaBits;
            }
            if (mode.fitToWidget) mode.width = width(), mode.height = height();
            m_mode = mode;
            // Made before the base class handles the show, so that initializeGL finds a context to
            // read the format back into.
            d->SetContext(new OGL::cContext(mode, this));
            if (gWidgetToRise == this) {
                gWidgetToRise = nullptr;
                // Deferred to the event loop because the base class has not handled this show yet.
                QTimer::singleShot(0, this, &GPUWidget::defferedRaise);
            }
            Invalidate();
            const bool result = QOpenGLWidget::event(e);
            // Qt creates its context while it handles the show.
            if (d->context && !size().isEmpty() && window()->windowHandle() && !context()) {
                // An empty widget or one without a native window may have no Qt context yet, so
                // only the remaining case counts as a failure. Dropping our context then sends
                // paintGL to the error panel.
                OGL::SetAndPrintError(*getGPUCaps(),
                                      QStringLiteral("Can't OGL::CreateContext->aglCreateContext"), true);
                d->DestroyContext();
            }
            return result;
        }
        return QOpenGLWidget::event(e);
    }
    if (e->type() == QEvent::Hide && m_destroyOnHide) {
        // Cleanup deletes GL objects and so needs the context current; it must come before
        // DestroyContext. With no context left, the next show takes the creation branch above.
        if (MakeCurrentGPU()) {
            OnCleanupGPU(false);
            DoneCurrentGPU();
        }
        d->DestroyContext();
    }
    return QOpenGLWidget::event(e);
}

void GPUWidget::resizeEvent(QResizeEvent* e)
{
    QOpenGLWidget::resizeEvent(e);
    // Worked out before m_mode is overwritten on the next line, which would otherwise hide the
    // change from the back buffer call.
    const bool changed = m_mode.width != width() || m_mode.height != height();
    if (m_mode.fitToWidget && changed) m_mode.width = width(), m_mode.height = height();
    if (!d->context) return;
    if (changed) d->context->ChangeBackBufferSize(SizeT<int>(width(), height()));
    if (!isWindow()) d->context->SetUpdatePending(true);
    if (IsValidGPU() && MakeCurrentGPU()) {
        RunPendingInitialization(/*resize=*/false);
        OnResizeGPU(width(), height());
        if (!isWindow()) d->context->SetUpdatePending(true);
    }
    if (d->context) DoneCurrentGPU();
}

void GPUWidget::initializeGL()
{
    if (d->context) d->context->ReadBackFormat();
}

void GPUWidget::paintGL()
{
    m_inPaintGL = true;
    if (IsValidGPU()) {
        SetPaintAttributeGPU();
        d->context->TestForUpdateRC();
        UpdateGPU();
    } else if (m_showHandled) {
        SetPaintAttributeGUI();
        PaintErrorPanel();
    }
    // Qt paints once while it sizes the widget, before the show decides
    // between the context and the panel: that frame stays empty.
    m_inPaintGL = false;
}

void GPUWidget::PaintErrorPanel()
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Highlight));
    // A widget with this object name shows the plain coloured panel without any text.
    if (objectName() == QLatin1String("NavigatorViewport")) return;
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.setFont(font());
    painter.drawText(QRect(1, 1, width(), height()), Qt::AlignLeft | Qt::TextWordWrap,
                     getGPUCaps()->InitsErrorText());
}

} // namespace GPU
} // namespace Qorva
