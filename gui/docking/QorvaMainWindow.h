// The docking main window: a top-level dock whose only layout is the ring
// layout of MainDockLayout, with splitters to resize lines and drop zones for
// new lines while a floating dock is dragged over it.
#pragma once

#include "gui/docking/BaseDock.h"

class QHoverEvent;
class QMenuBar;
class QStatusBar;

namespace Qorva {
namespace GUI {

class MainDockLayout;
class StyleOptionToolPalette;
class ToolPalette;

class QorvaMainWindow : public BaseDock
{
    Q_OBJECT

public:
    // A drop on the main window: a new line on `area` at ring `line` (-1
    // appends an innermost line).
    class Options : public DockOptions
    {
    public:
        Options(const QRect& zone, fDockArea side, int ring) : DockOptions(zone), area(side), line(ring) {}

        fDockArea area;
        int line;
    };

    explicit QorvaMainWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~QorvaMainWindow() override;

    MainDockLayout* dockLayout() const { return m_layout; }

    void setMenuBar(QMenuBar* bar);
    // A different central widget present before is hidden and deleted later;
    // null leaves the central slot empty.
    void setCentralWidget(QWidget* widget);
    QWidget* centralWidget() const;
    void setStatusBar(QStatusBar* bar);
    QStatusBar* statusBar() const;
    DockSideOptions& leftSideOptions();
    DockSideOptions& rightSideOptions();
    DockSideOptions& topSideOptions();
    DockSideOptions& bottomSideOptions();

    void insertToolPalette(eDockArea side, ToolPalette* palette, int line, int pos);
    void addToolPalette(eDockArea side, ToolPalette* palette);
    void addToolPaletteInNewLine(eDockArea side, ToolPalette* palette);
    void removeToolPalette(ToolPalette* palette);
    // Writes the side where the dock layout holds the palette.
    void getStyleOptionInfo(StyleOptionToolPalette* option, const ToolPalette* palette) const;

    void insertWidget(eDockArea side, QWidget* widget, int line, int pos);
    void addWidget(eDockArea side, QWidget* widget);
    void addWidgetInNewLine(eDockArea side, QWidget* widget);
    void removeWidget(QWidget* widget);

    fDockType GetDockType() const override;
    PDockOptions GetDockOptions(const QPoint& globalPos, fDockArea areas,
                                const LineDock* dragged) const override;
    void addItem(QObject* dropped, PDockOptions options) override;
    void saveState(QSettings& settings) const override;

    virtual void HoverEnterEvent(QHoverEvent* event);
    virtual void HoverLeaveEvent(QHoverEvent* event);
    virtual void HoverMoveEvent(QHoverEvent* event);

protected:
    bool event(QEvent* event) override;

private:
    MainDockLayout* m_layout;
};

} // namespace GUI
} // namespace Qorva
