// Shared pieces of the GL tests: a GPUWidget that records its hooks, a
// capture of critical messages, and the viewport's extension request.
#pragma once

#include "DataView/GPU/OGL/GLContext.h"
#include "DataView/GPU/OGL/GPUCaps.h"
#include "DataView/GPU/OGL/GPUWidget.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QtGlobal>

#include <functional>

namespace Qorva {
namespace GPU {
namespace Test {

// The bits the image viewport asks the probe for.
constexpr unsigned kViewportExtensions = 0x2018681;

// Records critical and warning messages while it lives.
using TestSupport::MessageCapture;

// For death tests: a critical message ends the child process with its text
// on standard error, as a fatal one does.
void AbortOnCritical();

class TestWidget : public GPUWidget
{
public:
    explicit TestWidget(QWidget* parent = nullptr) : GPUWidget(parent) {}

    bool DoTestDrawCaps() override
    {
        ++testCalls;
        if (!capsPass) return false;
        GPUCaps::ptr_t caps = getGPUCaps();
        if (caps->state == 0) caps->Init(GPUCaps::Extensions(OGL::eExtensions(kViewportExtensions)));
        return caps->state > 0;
    }
    void OnInitializeGPU(bool keep) override
    {
        initCalls << keep;
        GPUWidget::OnInitializeGPU(keep);
    }
    void OnCleanupGPU(bool keep) override
    {
        cleanupCalls << keep;
        GPUWidget::OnCleanupGPU(keep);
    }
    void OnResizeGPU(int width, int height) override { resizeCalls << QSize(width, height); }
    void OnPaintGPU() override
    {
        ++paintCalls;
        if (paint) paint();
    }

    bool capsPass = true;
    int testCalls = 0;
    int paintCalls = 0;
    QList<bool> initCalls;
    QList<bool> cleanupCalls;
    QList<QSize> resizeCalls;
    std::function<void()> paint;
};

// Shows the widget at the size and waits until it is exposed and painted once.
void ShowAndWait(QWidget& widget, int width, int height);

} // namespace Test
} // namespace GPU
} // namespace Qorva
