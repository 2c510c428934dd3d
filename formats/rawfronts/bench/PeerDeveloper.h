#pragma once

#include "formats/core/bench/PeerThreads.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Times a system raw developer on the same file as ours: the bytes are
// written once under fileName in a private folder, and every run's output
// goes to the null device or, for tools that write beside the file, there.
inline void RunPeerDeveloper(benchmark::State& state, const QByteArray& bytes, const char* fileName,
                             const char* tool, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    QTemporaryDir dir;
    if (program.isEmpty() || !dir.isValid()) {
        state.SkipWithError("raw developer not installed");
        return;
    }
    const QString path = dir.filePath(fileName);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    out.close();
    // Held to one core, the developer runs one thread too.
    PeerThreads::PassOneCoreToChildren();
    for (auto _ : state) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, arguments + QStringList(path));
        process.waitForFinished(-1);
        if (process.exitCode() != 0) state.SkipWithError("raw developer failed");
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
