// A tool palette: the kit's own tool bar, a strip of tool buttons,
// separators, spacers and embedded widgets built from actions. It stands in
// a line dock or a floating dock and, while movable, is torn off by its handle.
#pragma once

#include "gui/docking/DockTypes.h"

#include <QByteArray>
#include <QWidget>

class QSettings;

namespace Qorva {
namespace GUI {

class StyleOptionToolPalette;
class ToolPaletteLayout;

// Owns its view action and, through its layout, one item per action.
// Orientation, icon size and the movable flag live in the layout.
class ToolPalette : public QWidget
{
    Q_OBJECT

public:
    ToolPalette(const char* idString, QWidget* parent = nullptr);
    ~ToolPalette() override;

    ToolPaletteLayout* paletteLayout() const { return m_layout; }

    using QWidget::addAction;
    void addAction(QAction* action);
    QAction* addAction(const QString& text);
    QAction* addAction(const QIcon& icon, const QString& text);
    QAction* addAction(const QString& text, const QObject* receiver, const char* member);
    QAction* addAction(const QIcon& icon, const QString& text, const QObject* receiver, const char* member);
    using QWidget::insertAction;
    void insertAction(int index, QAction* action);
    void insertAction(QAction* before, QAction* action);
    QAction* addWidget(QWidget* widget);
    QAction* insertWidget(int index, QWidget* widget);
    QAction* insertWidget(QAction* before, QWidget* widget);
    QAction* addSeparator();
    QAction* insertSeparator(int index);
    QAction* insertSeparator(QAction* before);
    QAction* addSpacer();
    QAction* insertSpacer(int index);
    QAction* insertSpacer(QAction* before);
    void clear();

    QWidget* widgetForAction(QAction* action) const;
    QAction* actionAt(const QPoint& point) const;
    QAction* actionAt(int x, int y) const { return actionAt(QPoint(x, y)); }

    Qt::Orientation orientation() const;
    void setOrientation(Qt::Orientation orientation);
    QSize iconSize() const;
    bool isMovable() const;
    void setMovable(bool movable);
    Qt::ToolButtonStyle toolButtonStyle() const { return m_toolButtonStyle; }
    fDockArea allowedAreas() const { return m_allowedAreas; }
    void setAllowedAreas(fDockArea areas);
    bool isAreaAllowed(fDockArea areas) const { return (m_allowedAreas & areas) != 0; }
    QString IdString() const;
    QString windowTitle() const;
    void setWindowTitle(const QString& title);
    QAction* toggleViewAction() const { return m_viewAction; }

    virtual void saveState(QSettings& settings);
    void restoreState(QSettings& settings);
    void detach(const QPoint& pos, const QPoint& pressPos);
    void initStyleOption(StyleOptionToolPalette* option) const;

signals:
    void actionTriggered(QAction* action);
    void orientationChanged(Qt::Orientation orientation);
    void allowedAreasChanged(Qorva::GUI::fDockArea areas);
    void iconSizeChanged(QSize size);
    void movableChanged(bool movable);
    void toolButtonStyleChanged(Qt::ToolButtonStyle style);

public slots:
    void setVisible(bool visible) override;
    void setIconSize(QSize size);
    void setToolButtonStyle(Qt::ToolButtonStyle style);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void actionEvent(QActionEvent* event) override;

private:
    QAction* actionBefore(int index) const;

    QByteArray m_id;
    fDockArea m_allowedAreas = DockAreaAll;
    Qt::ToolButtonStyle m_toolButtonStyle = Qt::ToolButtonIconOnly;
    QAction* m_viewAction;
    ToolPaletteLayout* m_layout;
};

namespace Docking {
// Puts `newPalette` where `oldPalette` stands and hides the old one.
void Replace(ToolPalette& newPalette, ToolPalette& oldPalette);
} // namespace Docking

} // namespace GUI
} // namespace Qorva
