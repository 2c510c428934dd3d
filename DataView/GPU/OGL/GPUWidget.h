// The QOpenGLWidget on which every OpenGL view of the application draws. It
// owns one GL context, created when the widget is shown and only when the
// screen's capabilities pass the subclass's test, and drives the subclass
// through its hooks: initialise, resize, paint, clean up. Without a usable
// context it paints a blue panel with the capability error text.
#pragma once

#include "DataView/GPU/OGL/DisplayMode.h"
#include "DataView/GPU/OGL/GPUCaps.h"

#include <QOpenGLWidget>

#include <memory>

namespace Qorva {
namespace GPU {

namespace OGL {
class cContext;
}
class GPUWidgetPrivate;

// A column-major 4 x 4 matrix as OpenGL loads it.
struct matrix4_t
{
    float m[16];
};

// GUI thread only; every GPU entry point refuses calls from another thread.
// The current context and capability pointers are set only between a
// successful MakeCurrentGPU and the next DoneCurrentGPU.
class GPUWidget : public QOpenGLWidget
{
    Q_OBJECT

public:
    explicit GPUWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // Does not call OnCleanupGPU: subclasses clean up in their own destructors.
    ~GPUWidget() override;

    virtual void UpdateGPU();
    virtual bool DoTestDrawCaps() = 0;
    virtual void OnInitializeGPU(bool keep);
    virtual void OnCleanupGPU(bool keep);
    virtual void OnResizeGPU(int width, int height);
    virtual void OnPaintGPU();

    bool IsValidGPU() const;
    sDisplayMode DisplayModeGPU() const;
    void SetDisplayModeGPU(const sDisplayMode& mode);
    int ScreenId() const;
    GPUCaps::ptr_t getGPUCaps() const;
    bool MakeCurrentGPU();
    bool DoneCurrentGPU();
    bool BeginScene();
    void EndScene();
    void LoadModelMatrix(const matrix4_t& matrix);
    void PushModelMatrix();
    void PopModelMatrix();
    void Invalidate();
    void RefreshContextCliping(bool pending);
    void RaiseContext();
    void SetDestroyContextOnHide(bool destroy);
    bool DestroyContextOnHide() const { return m_destroyOnHide; }
    // Only record the mode: the widget stays in Qt's composition either way.
    void SetPaintAttributeGPU();
    void SetPaintAttributeGUI();
    bool IsPaintModeGPU() const { return m_paintModeGPU; }

    OGL::cContext* Context() const;
    OGL::cContext* CurrentContext() const { return m_currentContext; }
    GPUCaps* CurrentCaps() const { return m_currentCaps.get(); }
    // While Qt runs paintGL it holds the context bound; the stack leaves it so.
    bool InPaintGL() const { return m_inPaintGL; }

public slots:
    void defferedRaise();

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void initializeGL() override;
    void paintGL() override;

private:
    friend class GPUWidgetPrivate;

    void RunPendingInitialization(bool resize);
    void PaintErrorPanel();

    std::unique_ptr<GPUWidgetPrivate> d;
    bool m_destroyOnHide = true;
    sDisplayMode m_mode;
    OGL::cContext* m_currentContext = nullptr;
    GPUCaps::ptr_t m_currentCaps;
    bool m_paintModeGPU = false;
    bool m_inPaintGL = false;
    bool m_showHandled = false;
};

// The widget whose raise was asked for before its context existed.
extern GPUWidget* gWidgetToRise;

} // namespace GPU
} // namespace Qorva
