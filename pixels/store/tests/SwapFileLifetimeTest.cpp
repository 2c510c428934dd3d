// The swap file seen from outside a process that uses it: nothing is left in
// its folder when the process is killed or ends on a full disk, and an
// unusable TMPDIR sends it to /tmp instead of the file-system root.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// One run of the swap child with TMPDIR set; its standard output and error
// arrive together through one pipe.
class SwapChild
{
public:
    SwapChild(const QStringList& args, const QString& tmpdir)
    {
        std::vector<std::string> argStrings{LARKFEN_SWAP_CHILD};
        for (const QString& a : args)
            argStrings.push_back(a.toStdString());
        std::vector<std::string> envStrings{"TMPDIR=" + QFile::encodeName(tmpdir).toStdString()};
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "TMPDIR=", 7) != 0) envStrings.emplace_back(*e);
        // Everything the child needs is prepared before the fork.
        std::vector<char*> argv, envp;
        for (std::string& s : argStrings)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        for (std::string& s : envStrings)
            envp.push_back(s.data());
        envp.push_back(nullptr);

        int fds[2];
        if (::pipe(fds) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::dup2(fds[1], STDERR_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        m_out = fds[0];
    }

    ~SwapChild()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            wait();
        }
        if (m_out >= 0) ::close(m_out);
    }

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    const std::string& output() const { return m_output; }

    // Reads until the output holds text or the child closes it; false when two
    // minutes pass without either.
    bool readUntil(const char* text)
    {
        while (text == nullptr || m_output.find(text) == std::string::npos) {
            pollfd p{m_out, POLLIN, 0};
            const int ready = ::poll(&p, 1, 120000);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return false;
            char buffer[4096];
            const ssize_t n = ::read(m_out, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return text == nullptr;
            m_output.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }

    // The wait status once the child has ended, its output read to the end.
    int wait()
    {
        readUntil(nullptr);
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
        return status;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_output;
};

QStringList entries(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Targets of the descriptors of process pid that lie in folder.
QStringList descriptorsInto(pid_t pid, const QString& folder)
{
    QStringList found;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t n =
            ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target - 1);
        const QString path = n > 0 ? QFile::decodeName(QByteArray(target, static_cast<int>(n))) : QString();
        if (path.startsWith(folder + QLatin1Char('/'))) found << path;
    }
    return found;
}

TEST(SwapFileLifetime, ChildKilledMidEvictionLeavesNoSwapFile)
{
    // Limit 32 MiB, channel 64 MiB rewritten without end; SIGKILL once blocks are written.
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).canonicalPath();
    SwapChild child({QStringLiteral("evict")}, folder);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.readUntil("evicting")) << child.output();

    // The child evicts into this folder through a descriptor whose name is already gone.
    const QStringList open = descriptorsInto(child.pid(), folder);
    ASSERT_EQ(open.size(), 1) << open.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(open.first().endsWith(QStringLiteral(".swap (deleted)"))) << open.first().toStdString();
    EXPECT_EQ(entries(dir), QStringList());

    ASSERT_EQ(::kill(child.pid(), SIGKILL), 0);
    const int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(entries(dir), QStringList());
}

TEST(SwapFileLifetime, FullDiskEndsWithTheFatalMessageAndLeavesNoSwapFile)
{
    // File-size limit 8 MiB standing in for a full disk; limit 32 MiB, channel 64 MiB.
    QTemporaryDir dir;
    SwapChild child({QStringLiteral("fill"), QString::number(8 << 20)}, dir.path());
    ASSERT_TRUE(child.started());
    const int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << child.output();
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    const QRegularExpression fatal(QStringLiteral(
        "SwapFile::saveBlock, error saving 4096 bytes at offset [0-9]+: error = File too large"));
    EXPECT_TRUE(fatal.match(QString::fromStdString(child.output())).hasMatch()) << child.output();
    EXPECT_EQ(entries(dir), QStringList());
}

TEST(SwapFileLifetime, MissingTmpdirPutsTheSwapFileInTmpAndRoundTrips)
{
    // TMPDIR names a folder that does not exist; limit 32 MiB, channel 64 MiB read back.
    QTemporaryDir dir;
    const QString missing = dir.path() + QStringLiteral("/missing");
    SwapChild child({QStringLiteral("roundtrip")}, missing);
    ASSERT_TRUE(child.started());
    const int status = child.wait();
    const QString out = QString::fromStdString(child.output());
    ASSERT_TRUE(WIFEXITED(status)) << child.output();
    EXPECT_EQ(WEXITSTATUS(status), 0) << child.output();
    EXPECT_TRUE(out.contains(
        QStringLiteral("TMPDIR \"%1\" is not a writable folder; the swap file goes to /tmp\n").arg(missing)))
        << child.output();
    const QRegularExpression descriptor(
        QStringLiteral("descriptor: /tmp/Qorva-[0-9a-f]+\\.swap \\(deleted\\)\n"));
    EXPECT_TRUE(descriptor.match(out).hasMatch()) << child.output();
    EXPECT_FALSE(out.contains(QStringLiteral("blocks written: 0\n"))) << child.output();
    EXPECT_TRUE(out.contains(QStringLiteral("wrong: 0\n"))) << child.output();
    EXPECT_FALSE(QFile::exists(missing));
}

} // namespace
