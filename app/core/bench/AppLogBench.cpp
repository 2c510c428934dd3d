// The cost of a log entry: a written critical entry against a bare open,
// append and close of the same line, the same with eight threads at once, and
// the cost of a message the handler filters out.
#include "app/core/QorvaLogger.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

const char kLine[] = "FileFormatManager::LoadData() : exception caught Read error!";

bool smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

// One log file per process in a temporary folder; the error stream goes to
// /dev/null while a benchmark runs, since the bare append writes no copy there.
struct LogTarget
{
    LogTarget()
    {
        file = dir.filePath(QStringLiteral("Qorva_1.log"));
        QorvaLogger::SetLogFileName(file);
        savedStderr = ::dup(STDERR_FILENO);
    }
    void silenceStderr()
    {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
    void restoreStderr() { ::dup2(savedStderr, STDERR_FILENO); }

    QTemporaryDir dir;
    QString file;
    int savedStderr;
};

LogTarget& target()
{
    static LogTarget t;
    return t;
}

void BM_LoggedCriticalEntry(benchmark::State& state)
{
    LogTarget& t = target();
    const QString text = QString::fromLatin1(kLine);
    if (state.thread_index() == 0) t.silenceStderr();
    for (auto _ : state)
        QorvaLogger::qorvaMessageOutput(QtCriticalMsg, QMessageLogContext(), text);
    if (state.thread_index() == 0) t.restoreStderr();
    state.SetItemsProcessed(state.iterations());
}

void BM_BareOpenAppendClose(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(target().dir.filePath(QStringLiteral("bare.log")));
    const QByteArray line = QByteArray(" C: ") + kLine + '\n';
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(fd, line.constData(), size_t(line.size())));
        ::close(fd);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FilteredMessage(benchmark::State& state)
{
    const QtMsgType type = QtMsgType(state.range(0));
    const QString text = QString::fromLatin1(kLine);
    for (auto _ : state)
        QorvaLogger::qorvaMessageOutput(type, QMessageLogContext(), text);
    state.SetLabel(type == QtDebugMsg ? "debug" : "warning");
}

void Entries(benchmark::internal::Benchmark* b)
{
    b->Iterations(smoke() ? 50 : 20000);
}

} // namespace

BENCHMARK(BM_LoggedCriticalEntry)->Apply(Entries);
BENCHMARK(BM_BareOpenAppendClose)->Apply(Entries);
// Eight threads writing 1,000 entries each.
BENCHMARK(BM_LoggedCriticalEntry)->Threads(8)->Iterations(1000)->UseRealTime();
BENCHMARK(BM_BareOpenAppendClose)->Threads(8)->Iterations(1000)->UseRealTime();
BENCHMARK(BM_FilteredMessage)->Arg(QtDebugMsg)->Arg(QtWarningMsg);

BENCHMARK_MAIN();
