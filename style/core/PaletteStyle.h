// The common ground of the styles that read their palettes from the files
// "Standard.palette" and "Extended.palette" under their resource prefix.
#pragma once

#include "style/core/QorvaStyle.h"

#include <QString>
#include <QtGlobal>

#include <exception>

namespace Qorva {
namespace Style {

// Owns the standard palette read from the style's files. Declares no
// meta-object: Qt sees a QorvaStyle (or the subclass's own).
class PaletteStyle : public QorvaStyle
{
public:
    ~PaletteStyle() override;

    QPalette standardPalette() const override;
    bool loadStdPalette();
    bool loadExtPalette();

protected:
    PaletteStyle();
    // Both palettes; a missing or broken standard one falls back to the
    // default style's.
    void loadPalettesOrDefault();

private:
    QPalette m_palette;
};

// A new S(name), or null when its constructor throws: a style that cannot be
// made is skipped, with the reason logged once under the kind ("Zip", ...).
template <class S> QStyle* createOrWarn(const char* kind, const QString& name)
{
    try {
        return new S(name);
    } catch (const std::exception& e) {
        qWarning("%s style %s refused: %s", kind, qPrintable(name), e.what());
    } catch (...) {
        qWarning("%s style %s refused", kind, qPrintable(name));
    }
    return nullptr;
}

} // namespace Style
} // namespace Qorva
