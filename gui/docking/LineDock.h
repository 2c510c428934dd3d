// One row or column of docked widgets along a side of the main window, or in
// a window of its own (a floating dock, side 15).
#pragma once

#include "gui/docking/BaseDock.h"

#include <vector>

class QHoverEvent;

namespace Qorva {
namespace GUI {

class LineDockLayout;
class ToolPalette;

// Holds no data of its own: everything lives in its LineDockLayout.
class LineDock : public BaseDock
{
    Q_OBJECT

public:
    // Where a drop into this line inserts: before `position`, -1 appends.
    class Options : public DockOptions
    {
    public:
        Options(const QRect& zone, fDockArea side, int index) : DockOptions(zone), area(side), position(index)
        {
        }

        fDockArea area;
        int position;
    };

    LineDock(fDockArea side, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    LineDockLayout* lineLayout() const { return m_layout; }

    fDockType GetDockType() const override;
    PDockOptions GetDockOptions(const QPoint& globalPos, fDockArea areas,
                                const LineDock* dragged) const override;
    void addItem(QObject* dropped, PDockOptions options) override;
    void saveState(QSettings& settings) const override;
    void restoreState(QSettings& settings, std::vector<DockPanel*>& panels,
                      std::vector<ToolPalette*>& palettes);

    virtual void addWidget(QWidget* widget);
    virtual int insertWidget(int index, QWidget* widget, bool show);
    virtual QWidget* removeWidget(int index);
    virtual void removeWidget(QWidget* widget);
    virtual void HoverEnterEvent(QHoverEvent* event);
    virtual void HoverLeaveEvent(QHoverEvent* event);
    virtual void HoverMoveEvent(QHoverEvent* event);

    int indexOf(QWidget* widget) const;
    int count() const;
    Qt::Orientation orientation() const;
    QSize minSizeOriented(Qt::Orientation orientation) const;
    fDockArea allowedAreas() const;
    void setSizeHint(const QSize& size);
    void setDockSideOptions(DockSideOptions& options);

protected:
    // The settings block shared with the floating dock, which names its
    // array differently, adds its geometry and does not switch updates off.
    void saveLineState(QSettings& settings, const QString& arrayName, const QByteArray& geometry) const;
    void restoreLineState(QSettings& settings, const QString& arrayName, std::vector<DockPanel*>& panels,
                          std::vector<ToolPalette*>& palettes, bool floating);

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    LineDockLayout* m_layout;
};

} // namespace GUI
} // namespace Qorva
