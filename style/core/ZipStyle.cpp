// Zip styles: listing the archives and opening one as the "$/" tree.
#include "style/core/ZipStyle.h"

#include "style/core/LoadableStyle.h"
#include "style/core/PaletteFiles.h"
#include "style/core/ZipEngineHandler.h"

#include <QDir>
#include <QVariant>

#include <stdexcept>

namespace Qorva {
namespace Style {

QStringList ZipStyle::styleNames()
{
    QDir dir(LoadableStyle::ResourcePath() + QLatin1String("/Styles"));
    if (!dir.exists()) return QStringList();
    QStringList names = dir.entryList(QStringList(QStringLiteral("*.zip")),
                                      QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (QString& name : names)
        if (name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) name.chop(4);
    return names;
}

ZipStyle::ZipStyle(const QString& name)
{
    setObjectName(name);
    if (!styleNames().contains(name)) throw std::runtime_error("Style entry not present!");
    m_handler = std::make_unique<ZipEngineHandler>(LoadableStyle::ResourcePath() + QLatin1String("/Styles/") +
                                                   name + QLatin1String(".zip"));
    setProperty("ResourcePath", QStringLiteral("$/"));
    if (!loadStdPalette()) m_palette = QorvaStyle::standardPalette();
    loadExtPalette();
}

ZipStyle::~ZipStyle() = default;

QStyle* ZipStyle::create(const QString& name)
{
    try {
        return new ZipStyle(name);
    } catch (const std::exception& e) {
        qWarning("Zip style %s refused: %s", qPrintable(name), e.what());
    } catch (...) {
        qWarning("Zip style %s refused", qPrintable(name));
    }
    return nullptr;
}

QPalette ZipStyle::standardPalette() const
{
    return m_palette;
}

bool ZipStyle::loadStdPalette()
{
    return loadStdPaletteFile(prefix() + QLatin1String("Standard.palette"), m_palette);
}

bool ZipStyle::loadExtPalette()
{
    ExtendedPalette palette = extendedPalette();
    if (!loadExtPaletteFile(prefix() + QLatin1String("Extended.palette"), palette)) return false;
    setExtendedPalette(palette);
    return true;
}

} // namespace Style
} // namespace Qorva
