// Where the tests find the public image suites (PNG, TIFF, BMP, PSD): a
// folder beside the project that a clone may not have, so the tests that
// read it skip, naming the folder, where it is absent.
#pragma once

#include <QString>

#include <gtest/gtest.h>

namespace Qorva {
namespace TestSupport {

// The folder of the public suites: the LARKFEN_FIXTURES environment
// variable when it is set (CTest sets it), otherwise the build's default.
QString FixturesFolder();

// A file or folder below it, for example "pngsuite/png/basn0g01.png".
QString FixturePath(const QString& relative);

// Empty when the suite folder (FixturePath(suite), or the whole folder for
// an empty name) exists; otherwise the one line a skipped test prints.
QString MissingFixtures(const QString& suite = QString());

} // namespace TestSupport
} // namespace Qorva

// Skips the running test, with one line naming the folder, when the suite
// it reads is absent; in a test body or a fixture's SetUp().
#define LARKFEN_REQUIRE_FIXTURES(suite)                                                                      \
    do {                                                                                                     \
        const QString larkfenMissing = ::Qorva::TestSupport::MissingFixtures(suite);                         \
        if (!larkfenMissing.isEmpty()) GTEST_SKIP() << larkfenMissing.toStdString();                         \
    } while (false)
