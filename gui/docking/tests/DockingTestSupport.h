// Shared by the docking tests: widgets with fixed size limits, a floating
// test line that announces itself like a dragged floating dock, and picture
// comparison that leaves the pictures next to the build on failure.
#pragma once

#include "gui/docking/LineDock.h"

#include "style/core/tests/PictureCompare.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

namespace Qorva {
namespace GUI {
class DockPanel;
}
} // namespace Qorva

namespace DockingTest {

using PictureTest::compareImages;
using PictureTest::differingShare;
using PictureTest::reviewedPicture;

// A plain widget of `size` whose length limits are `minimum` and `maximum`
// along `expanding` (which expands), fixed across it.
QWidget* sizedWidget(QSize size, QSize minimum, QSize maximum, Qt::Orientations expanding = {});

// A plain widget of fixed size: no splitter after it.
QWidget* fixedWidget(QSize size);

// A widget with a layout, as the main window wants its plain widgets.
QWidget* barWidget(int height);

// A panel titled `title` whose content is a plain widget of `size`; the
// panel and its first group are children of `parent`.
Qorva::GUI::DockPanel* contentPanel(const char* id, const QString& title, QSize size, QWidget* parent);

// A top-level line of side 15 that signals its drag like a floating dock.
class TestFloatingLine : public Qorva::GUI::LineDock
{
    Q_OBJECT

public:
    TestFloatingLine();
    void dragTo(const QPoint& globalPos, Qorva::GUI::fDockType types = Qorva::GUI::DockTypeTakesToolPalettes,
                Qorva::GUI::fDockArea areas = Qorva::GUI::DockAreaAll);
    void drop();

signals:
    void showDockZone(const QPoint& pos, Qorva::GUI::fDockType types, Qorva::GUI::fDockArea areas);
    void takeMe();
};

} // namespace DockingTest
