// Timing one run of some work in a new process of the running benchmark
// program. A load repeated in one process reuses the tile memory the previous
// load gave back; in a new process its tiles fault fresh memory, as a peer
// program's image and a loop's newly allocated image do. Only the work itself
// is timed, not the process's start.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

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

// The arguments that make the program run the work once on a file and print the seconds it took.
constexpr char kFlag[] = "--fresh-run";

inline bool IsChild(int argc, char** argv)
{
    return argc == 3 && std::strcmp(argv[1], kFlag) == 0;
}

// The child's side: runs work on the path of argv[2] and prints its seconds;
// the exit status says whether it succeeded.
inline int RunChild(char** argv, const std::function<bool(const QString&)>& work)
{
    const QString path = QFile::decodeName(argv[2]);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = work(path);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) return 1;
    std::printf("%.9f\n", seconds);
    return 0;
}

// The seconds the work took on path in a new process of this program, or a
// negative value when the process failed.
inline double Seconds(const QString& path)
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
    char* argv[] = {self, flag, local.data(), nullptr};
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
inline void Loop(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        const double seconds = Seconds(path);
        if (seconds < 0) {
            state.SkipWithError("the run in a new process failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

} // namespace FreshProcessRun
