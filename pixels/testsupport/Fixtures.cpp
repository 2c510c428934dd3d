// The public suites' folder from the environment or the build's default.
#include "pixels/testsupport/Fixtures.h"

#include <QDir>
#include <QFileInfo>

namespace Qorva {
namespace TestSupport {

QString FixturesFolder()
{
    const QString set = qEnvironmentVariable("LARKFEN_FIXTURES");
    return QDir::cleanPath(set.isEmpty() ? QStringLiteral(LARKFEN_DEFAULT_FIXTURES) : set);
}

QString FixturePath(const QString& relative)
{
    return QDir::cleanPath(FixturesFolder() + QLatin1Char('/') + relative);
}

QString MissingFixtures(const QString& suite)
{
    const QString folder = suite.isEmpty() ? FixturesFolder() : FixturePath(suite);
    if (QFileInfo(folder).isDir()) return QString();
    return QStringLiteral("public test suites not found: %1 (set LARKFEN_FIXTURES)").arg(folder);
}

} // namespace TestSupport
} // namespace Qorva
