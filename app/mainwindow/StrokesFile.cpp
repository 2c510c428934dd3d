/*
 * Stores a stroke map as an indexed PNG and works out the paths that the strokes dialogs propose.
 * The map's bytes become palette indices unchanged, so the image carries the map itself and the
 * colours only make it viewable. Proposed paths start from the folder last stored in the settings,
 * or else from one under the user's application data.
 */
#include "app/mainwindow/StrokesFile.h"

#include "app/core/QorvaApplication.h"
#include "app/mainwindow/MainWindowSupport.h"
#include "pixels/identity/AppVars.h"
#include "pixels/identity/Locations.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QSettings>

namespace StrokesFile {

namespace {
const QString kSuffix = QStringLiteral(".larkfen");
}

QVector<QRgb> colourTable()
{
    // Index 0 is transparent, 1 opaque red, 2 opaque green.
    return {0x00000000u, 0xFFFF0000u, 0xFF00FF00u};
}

QImage toImage(const Qorva::DataStorage::DataChannel& map)
{
    if (map.width() < 1 || map.height() < 1) return QImage();
    QImage image(map.width(), map.height(), QImage::Format_Indexed8);
    if (image.isNull()) return image;
    image.setColorTable(colourTable());
    // QImage pads rows to four bytes, so a width of 5 has a stride of 8; hence bytesPerLine, not
    // the width.
    Qorva::DataStorage::getData(map, map.bounds(), image.bits(), unsigned(image.bytesPerLine()));
    return image;
}

bool write(const QString& path, const Qorva::DataStorage::DataChannel& map)
{
    const QImage image = toImage(map);
    if (image.isNull()) return false;
    // QSaveFile replaces the target only at commit(), so a failed export leaves an existing file
    // intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!image.save(&file, "PNG")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString proposedPath(const QString& documentTitle)
{
    const int dot = documentTitle.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? QString() : documentTitle.left(dot);
    return folderForSettingsKey(QStringLiteral("strokeFilePath")) + QLatin1Char('/') + base + kSuffix;
}

QString dialogFilter()
{
    return QCoreApplication::translate("Larkfen", "Strokes") + QStringLiteral(" (*.larkfen)");
}

QString withSuffix(const QString& chosen)
{
    // Any suffix the user typed is kept: "a.png" stays, "a" becomes "a.larkfen".
    if (chosen.isEmpty() || !QFileInfo(chosen).suffix().isEmpty()) return chosen;
    return chosen + kSuffix;
}

} // namespace StrokesFile

QString folderForSettingsKey(const QString& key)
{
    QString stored;
    if (qobject_cast<QorvaApplication*>(QCoreApplication::instance()))
        stored = MainWindowSupport::settings().value(key).toString();
    if (!stored.isEmpty()) {
        const QFileInfo info(stored);
        // A path that no longer exists still gives its folder: "C:/work/a.larkfen" gives
        // "C:/work".
        if (!info.exists()) return stored.left(std::max(stored.lastIndexOf(QLatin1Char('/')), 0));
        if (info.isFile()) return info.absoluteDir().canonicalPath();
        return stored;
    }
    QString folder = Qorva::Locations::currentUserAppDataFolder();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    folder += QStringLiteral("QORVA/") + Qorva::AppVars::applicationName();
    QDir().mkpath(folder);
    return folder;
}
