// The model on real trees: links of every kind, a named pipe, many files,
// names in many scripts, changes while shown, and a folder it may not read.
#include "filedialog/model/QorvaFileSystemModel.h"
#include "filedialog/model/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qorva::Document::FileFormat;
using Testing::rowNames;
using Testing::showFolder;

namespace {

// Every row once, with a name, a size text and a kind.
void expectRowsComplete(QorvaFileSystemModel& model, const QString& path, const QStringList& names)
{
    const QModelIndex root = model.index(path);
    QStringList got = rowNames(model, root);
    QStringList sortedGot = got, sortedNames = names;
    sortedGot.sort();
    sortedNames.sort();
    EXPECT_EQ(sortedGot, sortedNames);
    for (int row = 0; row < model.rowCount(root); ++row) {
        EXPECT_FALSE(model.index(row, 1, root).data().toString().isEmpty()) << row;
        EXPECT_EQ(model.index(row, 0, root).data(33).toString(), path + "/" + got.at(row));
    }
}

} // namespace

TEST(RealTree, LinksPipeAndScriptsEachShownOnce)
{
    QTemporaryDir dir;
    QDir d(dir.path());
    d.mkdir("folder");
    d.mkpath("loop/a");
    d.mkpath("loop/b");
    Testing::makeFile(dir.filePath("file.txt"), 4);
    QFile::link(dir.filePath("folder"), dir.filePath("to-folder"));
    QFile::link(dir.filePath("file.txt"), dir.filePath("to-file"));
    QFile::link(dir.filePath("nowhere"), dir.filePath("broken"));
    QFile::link(dir.filePath("loop/b"), dir.filePath("loop/a/to-b"));
    QFile::link(dir.filePath("loop/a"), dir.filePath("loop/b/to-a"));
    ASSERT_EQ(::mkfifo(dir.filePath("pipe.jpg").toLocal8Bit().constData(), 0644), 0);
    const QStringList scripts = {QString::fromUtf8("café-è.jpg"),   QString::fromUtf8("Привет.png"),
                                 QString::fromUtf8("Ελληνικά.tif"), QString::fromUtf8("日本語の写真.jpg"),
                                 QString::fromUtf8("صورة.jpg"),     QString(251, QLatin1Char('n')) + ".jpg"};
    for (const QString& name : scripts)
        Testing::makeFile(dir.filePath(name), 1);
    ASSERT_EQ(scripts.last().toUtf8().size(), 255);

    QorvaFileSystemModel model;
    model.setFilter(model.filter() | QDir::System); // shows the broken link
    QStringList expected =
        QStringList{"folder", "loop", "file.txt", "to-folder", "to-file", "broken", "pipe.jpg"} + scripts;
    ASSERT_TRUE(showFolder(model, dir.path(), expected.size()));
    expectRowsComplete(model, dir.path(), expected);
    EXPECT_TRUE(model.isDir(model.index(dir.filePath("to-folder"))));
    EXPECT_EQ(model.index(dir.filePath("pipe.jpg"), 4).data().toString(), "");

    // Round the loop a -> b -> a: each level lists without hanging.
    ASSERT_TRUE(showFolder(model, dir.filePath("loop/a/to-b/to-a/to-b"), 1));
    EXPECT_EQ(rowNames(model, model.index(dir.filePath("loop/a/to-b/to-a/to-b"))), QStringList{"to-a"});

    model.setFilter(model.filter() & ~QDir::System);
    ASSERT_TRUE(showFolder(model, dir.path(), expected.size() - 1));
    EXPECT_FALSE(rowNames(model, model.index(dir.path())).contains("broken"));
}

TEST(RealTree, FiveThousandFilesFollowDeletesAndAdds)
{
    QTemporaryDir dir;
    QStringList names;
    for (int i = 0; i < 5000; ++i) {
        names << QStringLiteral("img%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        Testing::makeFile(dir.filePath(names.last()));
    }
    QorvaFileSystemModel model;
    ASSERT_TRUE(showFolder(model, dir.path(), 5000, 60000));
    const QStringList rows = rowNames(model, model.index(dir.path()));
    EXPECT_EQ(rows, names); // sorted by name

    for (int i = 0; i < 10; ++i)
        QFile::remove(dir.filePath(names.at(i * 7)));
    Testing::makeFile(dir.filePath("added-1.jpg"));
    Testing::makeFile(dir.filePath("added-2.jpg"));
    ASSERT_EVENTUALLY(model.rowCount(model.index(dir.path())) == 4992, 60000);
    QTest::qWait(300);
    ASSERT_EVENTUALLY(model.rowCount(model.index(dir.path())) == 4992, 60000);
    const QStringList after = rowNames(model, model.index(dir.path()));
    EXPECT_TRUE(after.contains("added-1.jpg"));
    EXPECT_FALSE(after.contains(names.at(7)));
    EXPECT_EQ(QSet<QString>(after.begin(), after.end()).size(), after.size());
}

namespace {

// What an ordinary user sees of a folder it may not read: the folder listed,
// nothing inside it.
void expectLockedFolderEmpty(const QString& path)
{
    QorvaFileSystemModel model;
    ASSERT_TRUE(showFolder(model, path, 2));
    ASSERT_TRUE(showFolder(model, path + "/locked", 0));
    QTest::qWait(200);
    EXPECT_EQ(model.rowCount(model.index(path + "/locked")), 0);
}

// The program and the shared objects it loaded from outside the system's
// folders, linked (or, across file systems, copied) into folder: the build
// may lie in a folder that only its owner may enter, where another user
// could load neither. False when one could not be placed.
bool placeProgramFor(const QString& folder, QString& program)
{
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly)) return false;
    QStringList files = {QCoreApplication::applicationFilePath()};
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int slash = line.indexOf('/');
        if (slash < 0) continue;
        const QString path = QString::fromLocal8Bit(line.mid(slash));
        const bool system = path.startsWith("/usr/") || path.startsWith("/lib") || path.startsWith("/etc/");
        if (!system && path.contains(".so") && !files.contains(path)) files << path;
    }
    const QFileDevice::Permissions anyone = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::ExeOther;
    for (const QString& file : files) {
        const QString placed = folder + "/" + QFileInfo(file).fileName();
        // A link shares the file's mode: taken only where anyone may already
        // load the file, so that the build's own files keep theirs.
        const bool open = (QFileInfo(file).permissions() & anyone) == anyone;
        if (open && ::link(file.toLocal8Bit().constData(), placed.toLocal8Bit().constData()) == 0) continue;
        if (!QFile::copy(file, placed) || !QFile::setPermissions(placed, anyone)) return false;
    }
    program = folder + "/" + QFileInfo(files.first()).fileName();
    return true;
}

// The files the sanitizers' options name (their suppressions), copied into
// folder for the same reason, and the options pointed at the copies: a
// runtime that cannot read its suppressions stops the program.
bool placeSanitizerFilesFor(const QString& folder, QProcessEnvironment& env)
{
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
        if (!env.contains(name)) continue;
        const QString key = QStringLiteral("suppressions=");
        QStringList options = env.value(name).split(':');
        for (QString& option : options) {
            if (!option.startsWith(key)) continue;
            const QString file = option.mid(key.size());
            const QString placed = folder + "/" + name + "-" + QFileInfo(file).fileName();
            if (!QFile::exists(placed) &&
                (!QFile::copy(file, placed) ||
                 !QFile::setPermissions(placed, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                    QFileDevice::ReadOther)))
                return false;
            option = key + placed;
        }
        env.insert(name, options.join(':'));
    }
    return true;
}

} // namespace

// Root reads every folder: under root the case runs in a child under an
// unprivileged id, from a copy of the program that id can load.
TEST(RealTree, UnreadableFolderListsEmpty)
{
    const QByteArray given = qgetenv("LARKFEN_UNREADABLE_FOLDER");
    if (!given.isEmpty()) {
        ASSERT_NE(::getuid(), 0u);
        expectLockedFolderEmpty(QString::fromLocal8Bit(given));
        return;
    }
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0755), 0);
    QDir(dir.path()).mkdir("locked");
    QDir(dir.path()).mkdir("open");
    Testing::makeFile(dir.filePath("locked/secret"));
    ASSERT_EQ(::chmod(dir.filePath("locked").toLocal8Bit().constData(), 0), 0);
    if (::geteuid() != 0) {
        expectLockedFolderEmpty(dir.path());
        return;
    }
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (setpriv.isEmpty()) GTEST_SKIP() << "root reads every folder and setpriv, to drop root, is missing";
    QTemporaryDir programs;
    ASSERT_EQ(::chmod(programs.path().toLocal8Bit().constData(), 0755), 0);
    QString program;
    ASSERT_TRUE(placeProgramFor(programs.path(), program))
        << "the program could not be placed for another user";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LARKFEN_UNREADABLE_FOLDER", dir.path());
    env.insert("HOME", dir.path());
    env.insert("XDG_RUNTIME_DIR", dir.path());
    env.insert("LD_LIBRARY_PATH", programs.path());
    ASSERT_TRUE(placeSanitizerFilesFor(programs.path(), env))
        << "the sanitizers' suppressions could not be placed for another user";
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(dir.path());
    child.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", program,
                          "--gtest_filter=RealTree.UnreadableFolderListsEmpty"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray out = child.readAllStandardOutput() + child.readAllStandardError();
    EXPECT_EQ(child.exitCode(), 0) << out.constData();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.constData();
}
