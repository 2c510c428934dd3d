// Fixtures of the model tests: files made in a temporary folder, and waits
// that keep the event loop running so the worker's blocking signals arrive.
#pragma once

#include <QString>
#include <QTest>

// Waits with events handled until the condition holds, and stops the test
// with a failure when it never does. QtTest's QTRY macros report to a log
// that a GoogleTest program never reads and then return as if all was well.
#define ASSERT_EVENTUALLY(condition, timeoutMs)                                                              \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, timeoutMs)) << #condition

class QAbstractItemModel;
class QModelIndex;

namespace Qorva {
namespace Document {
namespace FileFormat {

class QorvaFileSystemModel;

namespace Testing {

// A file of the given size; sparse, so terabytes cost nothing.
void makeFile(const QString& path, qint64 size = 0);
// A PNG of the given size, 8-bit RGB.
void makeImage(const QString& path, int width, int height);
// The display texts of column 0 below parent, in row order.
QStringList rowNames(const QAbstractItemModel& model, const QModelIndex& parent);
// Sets the root folder and waits until it lists count rows and the sort ran.
bool showFolder(QorvaFileSystemModel& model, const QString& path, int count, int timeoutMs = 20000);

} // namespace Testing
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
