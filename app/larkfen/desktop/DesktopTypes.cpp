// Writes the media types of every format the open dialog offers, one per
// line, for the desktop entry: the desktop registers the program for those
// types from its entry alone. Run at build time; fails on an extension that
// has no type here, so that a new format cannot be left out of the entry.
#include "formats/manager/FileFormatManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

using Qorva::Document::FileFormat::FileFormatManager;

namespace {

// The shared MIME database's names where it has one; the others are declared
// by the program's own MIME package (larkfen-mime.xml), which must name the
// same types.
const QHash<QString, QString>& typeOfExtension()
{
    static const QHash<QString, QString> types{
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"png", "image/png"},
        {"bmp", "image/bmp"},
        {"tif", "image/tiff"},
        {"tiff", "image/tiff"},
        {"psd", "image/vnd.adobe.photoshop"},
        {"psb", "image/x-photoshop-large-document"},
        {"hdr", "image/vnd.radiance"},
        {"qorva", "application/x-qorva-document"},
        {"crw", "image/x-canon-crw"},
        {"cr2", "image/x-canon-cr2"},
        {"rw2", "image/x-panasonic-rw2"},
        {"raw", "image/x-panasonic-rw"},
        {"orf", "image/x-olympus-orf"},
        {"nef", "image/x-nikon-nef"},
        {"nrw", "image/x-nikon-nrw"},
        {"arw", "image/x-sony-arw"},
        {"srw", "image/x-samsung-srw"},
        {"pef", "image/x-pentax-pef"},
        {"raf", "image/x-fuji-raf"},
        {"dng", "image/x-adobe-dng"},
        {"kdc", "image/x-kodak-kdc"},
        {"mos", "image/x-mamiya-mos"},
    };
    return types;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    FileFormatManager manager;
    manager.SetSilentMode(true);
    QStringList types;
    for (const QString& patterns : manager.SupportedExtensions(FileFormatManager::LoadAction)) {
        for (QString pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!pattern.startsWith(QLatin1String("*."))) continue;
            const QString extension = pattern.mid(2).toLower();
            const auto found = typeOfExtension().constFind(extension);
            if (found == typeOfExtension().constEnd()) {
                std::fprintf(stderr, "no media type for the extension \"%s\"\n", qPrintable(extension));
                return 1;
            }
            if (!types.contains(*found)) types << *found;
        }
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream(&out) << types.join(QLatin1Char(';')) << QLatin1Char(';');
    return out.error() == QFileDevice::NoError ? 0 : 1;
}
