// Fixtures of the model tests.
#include "filedialog/model/tests/ModelTestSupport.h"

#include "filedialog/model/QorvaFileSystemModel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTest>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Testing {

void makeFile(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size)) qFatal("cannot make %s", qPrintable(path));
}

void makeImage(const QString& path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::darkCyan);
    if (!image.save(path, "PNG")) qFatal("cannot save %s", qPrintable(path));
}

QStringList rowNames(const QAbstractItemModel& model, const QModelIndex& parent)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(parent); ++row)
        names << model.index(row, 0, parent).data().toString();
    return names;
}

bool showFolder(QorvaFileSystemModel& model, const QString& path, int count, int timeoutMs)
{
    const QModelIndex root = model.setRootPath(path);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        QTest::qWait(5);
        const QModelIndex current = model.index(path);
        if (current.isValid() && model.rowCount(current) == count && current == root) {
            // One more pass, so that a pending delayed sort has run.
            QTest::qWait(20);
            return model.rowCount(model.index(path)) == count;
        }
    }
    return false;
}

} // namespace Testing
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
