// Zip styles: listing the archives and opening one as the "$/" tree.
#include "style/core/ZipStyle.h"

#include "style/core/LoadableStyle.h"
#include "style/core/ZipEngineHandler.h"

#include <QDir>
#include <QVariant>

#include <stdexcept>

namespace Qorva {
namespace Style {

namespace {

// The archives of the style folder by file name, in directory order.
QStringList archiveFiles()
{
    QDir dir(LoadableStyle::ResourcePath() + QLatin1String("/Styles"));
    if (!dir.exists()) return QStringList();
    return dir.entryList(QStringList(QStringLiteral("*.zip")), QDir::Files | QDir::NoDotAndDotDot,
                         QDir::Unsorted);
}

QString styleNameOf(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) ? fileName.left(fileName.size() - 4)
                                                                         : fileName;
}

} // namespace

QStringList ZipStyle::styleNames()
{
    QStringList names;
    for (const QString& file : archiveFiles())
        names.append(styleNameOf(file));
    return names;
}

ZipStyle::ZipStyle(const QString& name)
{
    setObjectName(name);
    // The listing ignores the extension's case, and so does the opening: on a
    // case-sensitive file system "Foo.ZIP" is not "Foo.zip".
    QString archive;
    for (const QString& file : archiveFiles())
        if (styleNameOf(file) == name) {
            archive = file;
            break;
        }
    if (archive.isEmpty()) throw std::runtime_error("Style entry not present!");
    m_handler = std::make_unique<ZipEngineHandler>(LoadableStyle::ResourcePath() + QLatin1String("/Styles/") +
                                                   archive);
    setProperty("ResourcePath", QStringLiteral("$/"));
    loadPalettesOrDefault();
}

ZipStyle::~ZipStyle() = default;

QStyle* ZipStyle::create(const QString& name)
{
    return createOrWarn<ZipStyle>("Zip", name);
}

} // namespace Style
} // namespace Qorva
