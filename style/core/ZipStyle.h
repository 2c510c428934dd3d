// A style read from a zip archive under the style base's "Styles" folder,
// served through a file-engine handler as the "$/" tree.
#pragma once

#include "style/core/PaletteStyle.h"

#include <QStringList>

#include <memory>

namespace Qorva {
namespace Style {

class ZipEngineHandler;

// Owns the handler of its archive, which lives as
// long as the style. Declares no meta-object: Qt sees a QorvaStyle.
class ZipStyle : public PaletteStyle
{
public:
    // Throws std::runtime_error: "Style entry not present!", "Not open zip
    // file!", "Wrong password!".
    explicit ZipStyle(const QString& name);
    ~ZipStyle() override;

    // Null when the style cannot be made; the reason is logged once.
    static QStyle* create(const QString& name);
    // The archives "*.zip" (any case) of the style folder, without extension.
    static QStringList styleNames();

private:
    std::unique_ptr<ZipEngineHandler> m_handler;
};

} // namespace Style
} // namespace Qorva
