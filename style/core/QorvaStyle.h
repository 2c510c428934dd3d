// The application's widget style: skin images under its resource path, the
// standard and extended palettes, widget polishing, busy progress-bar
// animation and the geometry of the skinned controls.
#pragma once

#include "style/core/ExtendedPalette.h"
#include "style/core/QorvaOldStyle.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>

class QProgressBar;
class QStyleOptionTab;
class QStyleOptionTitleBar;

namespace Qorva {
namespace Style {

class FocusMark;

// Owns the extended palette and the list of shown progress bars that the
// animation timer repaints. Runs on the GUI thread only; the statics below are
// shared by every style object of the process and are not guarded.
class QorvaStyle : public QorvaOldStyle
{
    Q_OBJECT

public:
    QorvaStyle();
    ~QorvaStyle() override;

    QPalette standardPalette() const override;
    void polish(QPalette& palette) override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    void polish(QApplication* application) override;
    void unpolish(QApplication* application) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sc,
                         const QWidget* widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     const QPoint& pos, const QWidget* widget = nullptr) const override;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget = nullptr) const override;
    // Qt 5 asks these two virtual functions; they answer through the slots.
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    int layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                      Qt::Orientation orientation, const QStyleOption* option = nullptr,
                      const QWidget* widget = nullptr) const override;

    bool getPixmap(const char* name, QPixmap& out) const override;
    virtual const ExtendedPalette& extendedPalette() const;
    // Replaces the whole map: entries the argument lacks are gone.
    void setExtendedPalette(const ExtendedPalette& palette);

    // The text and icon rectangles of a tab (a third-version tab option).
    void tabLayout(const QStyleOptionTab* option, const QWidget* widget, QRect* textRect,
                   QRect* iconRect) const;

    // The tool palette's frame, a custom control element shared with the
    // widget kit.
    static const ControlElement CE_ToolPalette = static_cast<ControlElement>(CE_CustomBase + 1);

    // The running animation timer's id, 0 when none runs.
    int animationTimerId() const { return progressBarAnimateTimer; }
    int animationStep() const { return animateStep; }

    // Off for the whole process once "QT_STYLE_NO_PIXMAPCACHE" was seen at a
    // construction; gates the composed-pixmap caches of the drawing code.
    static bool UsePixmapCache;
    static int scrollSliderLeftWidth;
    static int scrollSliderUpHeight;
    static int progressBarLeftWidth;
    static int progressBarRightWidth;
    static int progressBarHeight;

protected slots:
    QIcon standardIconImplementation(QStyle::StandardPixmap standardIcon,
                                     const QStyleOption* option = nullptr,
                                     const QWidget* widget = nullptr) const;
    int layoutSpacingImplementation(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                                    Qt::Orientation orientation, const QStyleOption* option = nullptr,
                                    const QWidget* widget = nullptr) const;

protected:
    // The proxy hands every event to the base style; the animation timer is
    // this style's own.
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The body of one tab (CE_TabBarTabShape).
    void drawTabShape(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawTitleBar(const QStyleOptionTitleBar* option, QPainter* painter, const QWidget* widget) const;
    // A skin image by name; a null pixmap when it is missing.
    QPixmap skin(const char* name) const;
    QPixmap skin(const QString& name) const;

    ExtendedPalette m_extendedPalette;
    QList<QPointer<QProgressBar>> progressBars;
    // The ring around the focus widget, while the style is the application's.
    QPointer<FocusMark> m_focusMark;
    int progressBarAnimateTimer = 0;
    QElapsedTimer animationClock;
    int animateStep = 0;

    static bool resourcesRegistered;
};

} // namespace Style
} // namespace Qorva
