// The warning icon of the format code's resource bundle.
#include "formats/options/FormatResources.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

TEST(FormatResourcesTest, WarningIconIsATwelvePixelPng)
{
    InitFormatResources();
    InitFormatResources();
    QFile icon(QStringLiteral(":/png/Warning.png"));
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    const QByteArray data = icon.readAll();
    ASSERT_GE(data.size(), 24);
    EXPECT_EQ(data.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(data.mid(12, 4), QByteArray("IHDR"));
    EXPECT_EQ(qFromBigEndian<quint32>(data.constData() + 16), 12u) << "width";
    EXPECT_EQ(qFromBigEndian<quint32>(data.constData() + 20), 12u) << "height";
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
