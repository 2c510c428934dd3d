// Test support and the entry point: one application object with the
// application's own style for all tests.
#include "gui/docking/tests/DockingTestSupport.h"

#include "app/core/QorvaApplication.h"
#include "app/core/tests/AppTestEnvironment.h"
#include "gui/docking/BaseDock.h"
#include "gui/docking/DockPanel.h"
#include "pixels/testsupport/GuiTestStart.h"
#include "style/core/StyleManager.h"

#include <QHBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform and the font configuration keep blocks the leak
// checker cannot see freed; neither is ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

namespace DockingTest {

using namespace Qorva::GUI;

QWidget* sizedWidget(QSize size, QSize minimum, QSize maximum, Qt::Orientations expanding)
{
    auto* widget = new QWidget;
    widget->setSizePolicy(expanding & Qt::Horizontal ? QSizePolicy::Expanding : QSizePolicy::Preferred,
                          expanding & Qt::Vertical ? QSizePolicy::Expanding : QSizePolicy::Preferred);
    widget->setMinimumSize(minimum);
    widget->setMaximumSize(maximum);
    widget->resize(size);
    widget->setAttribute(Qt::WA_StyledBackground);
    return widget;
}

QWidget* fixedWidget(QSize size)
{
    return sizedWidget(size, size, size);
}

QWidget* barWidget(int height)
{
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget;
    inner->setFixedHeight(height);
    layout->addWidget(inner);
    widget->resize(100, height);
    return widget;
}

DockPanel* contentPanel(const char* id, const QString& title, QSize size, QWidget* parent)
{
    auto* panel = new DockPanel(id, parent);
    panel->setWindowTitle(title);
    auto* content = new QWidget;
    content->setMinimumSize(40, 30);
    content->resize(size);
    content->setAutoFillBackground(true);
    panel->setWidget(content);
    return panel;
}

TestFloatingLine::TestFloatingLine() : LineDock(DockAreaAll, nullptr, Qt::Window)
{
    connect(this, &TestFloatingLine::showDockZone, &BaseDock::sDockList, &DockList::updateDockZone);
    connect(this, &TestFloatingLine::takeMe, &BaseDock::sDockList, &DockList::comeToMe);
}

void TestFloatingLine::dragTo(const QPoint& globalPos, fDockType types, fDockArea areas)
{
    emit showDockZone(globalPos, types, areas);
}

void TestFloatingLine::drop()
{
    emit takeMe();
}

} // namespace DockingTest

int main(int argc, char** argv)
{
    if (!Qorva::TestSupport::StartGuiTests(&argc, argv)) return RUN_ALL_TESTS();
    AppTest::PrivateHome::ofThisProcess();
    testing::internal::CaptureStderr();
    QorvaApplication app(argc, argv);
    testing::internal::GetCapturedStderr();
    qInstallMessageHandler(nullptr);
    Qorva::Style::StyleManager::applyStyle(
        Qorva::Style::StyleManager::createStyle(QStringLiteral("QorvaStyle")));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    return RUN_ALL_TESTS();
}
