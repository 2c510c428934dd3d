// The first skin style: Qt's Windows style with skin images for sliders and a
// small ramp gauge; above all the base of the default skin style.
#pragma once

#include <QProxyStyle>

namespace Qorva {
namespace Style {

// A proxy over Qt's "Windows" style, so that "the base's" answers are that
// style's. Its state is its object name and the dynamic property
// "ResourcePath", the prefix under which its skin images are found.
class QorvaOldStyle : public QProxyStyle
{
public:
    QorvaOldStyle();
    ~QorvaOldStyle() override;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     const QPoint& pos, const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sc,
                         const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    // A skin image by its name relative to the resource path, through the
    // process-wide pixmap cache under the bare name. False, with `out`
    // untouched, when the image exists nowhere.
    virtual bool getPixmap(const char* name, QPixmap& out) const;
    // The "ResourcePath" property.
    virtual QString prefix() const;

    // The ramp gauge drawn for CC_CustomBase + 1.
    static const ComplexControl CC_RampGauge = static_cast<ComplexControl>(CC_CustomBase + 1);

protected:
    // The lookup shared with the default style.
    bool loadSkinPixmap(const char* name, QPixmap& out) const;
};

} // namespace Style
} // namespace Qorva
