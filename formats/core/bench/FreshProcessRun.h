// Timing one run of some work in a new process of the running benchmark
// program. A load repeated in one process reuses the tile memory the previous
// load gave back; in a new process its tiles fault fresh memory, as a peer
// program's image and a loop's newly allocated image do. Only the work itself
// is timed, not the process's start, nor any setup the work asks for first.
// A program with several kinds of work names the one a run is for.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace FreshProcessRun {

// The arguments that make the program run the work once on a file and print
// the seconds it took: the flag, the file and, optionally, the work's name.
constexpr char kFlag[] = "--fresh-run";

inline bool IsChild(int argc, char** argv)
{
    return (argc == 3 || argc == 4) && std::strcmp(argv[1], kFlag) == 0;
}

// The work to time, made ready by an untimed setup; empty when the setup failed.
using Work = std::function<bool()>;

// The child's side for work with a setup: prepare gets the path of argv[2]
// and the work's name (empty when none was given) and gives back the work,
// whose seconds are printed; the exit status says whether both succeeded.
inline int RunPreparedChild(char** argv,
                            const std::function<Work(const QString& path, const QString& name)>& prepare)
{
    const QString path = QFile::decodeName(argv[2]);
    const QString name = argv[3] ? QString::fromLocal8Bit(argv[3]) : QString();
    const Work work = prepare(path, name);
    if (!work) return 1;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = work();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) return 1;
    std::printf("%.9f\n", seconds);
    return 0;
}

// Work on the bytes of the file at path, read by the untimed setup, as an
// in-process loop has its bytes before it starts; empty when unreadable.
inline Work OnBytes(const QString& path, const std::function<bool(const QByteArray&)>& work)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return [work, bytes] { return work(bytes); };
}

// The child's side: runs work on the path of argv[2] and prints its seconds.
inline int RunChild(char** argv, const std::function<bool(const QString&)>& work)
{
    return RunPreparedChild(argv, [&](const QString& path, const QString&) -> Work {
        return [&work, path] { return work(path); };
    });
}

// The seconds the work named name (none when empty) took on path in a new
// process of this program, or a negative value when the process failed.
inline double Seconds(const QString& path, const QByteArray& name = QByteArray())
{
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    QByteArray local = QFile::encodeName(path);
    char self[] = "/proc/self/exe";
    char flag[sizeof kFlag];
    std::memcpy(flag, kFlag, sizeof kFlag);
    QByteArray work = name;
    char* argv[] = {self, flag, local.data(), name.isEmpty() ? nullptr : work.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buffer[64];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, size_t(n));
    close(fds[0]);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::strtod(out.c_str(), nullptr);
}

// A benchmark loop whose iterations are runs in new processes (register it with UseManualTime).
inline void Loop(benchmark::State& state, const QString& path, const QByteArray& name = QByteArray())
{
    for (auto _ : state) {
        const double seconds = Seconds(path, name);
        if (seconds < 0) {
            state.SkipWithError("the run in a new process failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// The same loop on bytes written once to a private file named fileName.
inline void Loop(benchmark::State& state, const QByteArray& bytes, const QString& fileName,
                 const QByteArray& name = QByteArray())
{
    QTemporaryDir dir;
    QFile file(dir.filePath(fileName));
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    file.close();
    Loop(state, file.fileName(), name);
}

// The main of a benchmark program whose new processes get their work from prepare.
inline int Main(int argc, char** argv,
                const std::function<Work(const QString& path, const QString& name)>& prepare)
{
    if (IsChild(argc, argv)) return RunPreparedChild(argv, prepare);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace FreshProcessRun
