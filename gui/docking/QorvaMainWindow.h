// The docking main window: a top-level dock whose only layout is the ring
// layout of MainDockLayout, with splitters to resize lines and drop zones for
// new lines while a floating dock is dragged over it.
#pragma once

#include "gui/docking/BaseDock.h"

#include <QStringList>

#include <vector>

class QHoverEvent;
class QMenuBar;
class QStatusBar;

namespace Qorva {
namespace GUI {

class DockPanel;
class DockPanelGroup;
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

    void insertDockPanelGroup(eDockArea side, DockPanelGroup* group, int line, int pos);
    void addDockPanelGroup(eDockArea side, DockPanelGroup* group);
    void addDockPanelGroupInNewLine(eDockArea side, DockPanelGroup* group);
    void removeDockPanelGroup(DockPanelGroup* group);
    // The panel's own group, or a new one holding it, goes into the last line
    // of the side at `pos`.
    void insertDockPanel(int pos, eDockArea side, DockPanel* panel);
    void addDockPanel(eDockArea side, DockPanel* panel);
    void addDockPanelInNewLine(eDockArea side, DockPanel* panel);
    void removeDockPanel(DockPanel* panel);

    // The settings the window keeps its geometry and workspaces in; null
    // (the default) means the application's settings.
    void setSettings(QSettings* settings) { m_settings = settings; }
    QSettings* settings() const;
    void saveSettings();
    void loadSettings();
    // Workspaces are named arrangements of lines, floating docks, panels and
    // palettes. Loading places only the candidates it is given, found by
    // their identifiers; it never creates a panel or a palette.
    void saveWorkSpace(const QString& name);
    void loadWorkSpace(const QString& name, DockPanel** panels, int panelCount, ToolPalette** palettes,
                       int paletteCount);
    QStringList listWorkSpaces() const;
    void deleteWorkSpace(const QString& name);
    void restoreState(QSettings& settings, std::vector<DockPanel*>& panels,
                      std::vector<ToolPalette*>& palettes);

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
    DockPanelGroup* groupFor(DockPanel* panel) const;

    MainDockLayout* m_layout;
    QSettings* m_settings = nullptr;
};

} // namespace GUI
} // namespace Qorva
