// A process that drives the store through its swap file, for the tests that
// must watch a whole process end: killed mid-run, ended by a full disk, or
// started with an unusable TMPDIR. The swap file is the process-wide one,
// created before main in the folder the environment gives.
//
//   SwapChild evict        evicts without end; prints "evicting" once blocks are written
//   SwapChild fill BYTES   evicts under a file-size limit of BYTES until a write fails
//   SwapChild roundtrip    64 MiB through a 32 MiB limit, read back; prints the
//                          swap file's descriptor path and the number of wrong elements
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/SwapFile.h"
#include "pixels/store/TileDataAllocator.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;

namespace {

unsigned char pattern(int x, int y, int round)
{
    return static_cast<unsigned char>(x * 3 + y * 5 + (x >> 6) * 7 + (y >> 6) * 11 + round);
}

void writeChannel(DataChannel& c, int round)
{
    std::vector<unsigned char> strip(static_cast<std::size_t>(c.width()) * 64);
    for (int top = 0; top < c.height(); top += 64) {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < c.width(); ++x)
                strip[static_cast<std::size_t>(y) * c.width() + x] = pattern(x, top + y, round);
        setData(c, RectT<int>(0, top, c.width(), top + 64), strip.data(),
                static_cast<unsigned int>(c.width()));
    }
}

long long countWrong(const DataChannel& c, int round)
{
    std::vector<unsigned char> strip(static_cast<std::size_t>(c.width()) * 64);
    long long wrong = 0;
    for (int top = 0; top < c.height(); top += 64) {
        getData(c, RectT<int>(0, top, c.width(), top + 64), strip.data(),
                static_cast<unsigned int>(c.width()));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < c.width(); ++x)
                wrong += strip[static_cast<std::size_t>(y) * c.width() + x] != pattern(x, top + y, round);
    }
    return wrong;
}

// The target of the descriptor that holds the swap file, as the kernel names
// it ("... (deleted)" once the name is gone); empty when none is open.
QString swapDescriptorTarget(const SwapFile& swap)
{
    const QString name = QFileInfo(swap.path()).fileName();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t n =
            ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target - 1);
        if (n <= 0) continue;
        const QString path = QFile::decodeName(QByteArray(target, static_cast<int>(n)));
        if (path.section(QLatin1Char('/'), -1).startsWith(name)) return path;
    }
    return QString();
}

int evictForever()
{
    // Limit 32 MiB, channel 64 MiB: every round evicts.
    DataChannel c(SizeT<int>(8192, 8192), ChannelTypeUInt8);
    bool told = false;
    for (int round = 0;; ++round) {
        writeChannel(c, round);
        if (!told && SwapFile::instance().blocksWritten() > 0) {
            std::puts("evicting");
            std::fflush(stdout);
            told = true;
        }
    }
}

int fill(long long bytes)
{
    // Past the limit a write fails with EFBIG; left at its default, the signal
    // would end the process before the store could report the failure.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        std::perror("setrlimit");
        return 2;
    }
    DataChannel c(SizeT<int>(8192, 8192), ChannelTypeUInt8);
    for (int round = 0; round < 4; ++round)
        writeChannel(c, round);
    std::puts("the swap file never filled up");
    return 1;
}

int roundTrip()
{
    // Limit 32 MiB, channel 64 MiB: forces eviction.
    DataChannel c(SizeT<int>(8192, 8192), ChannelTypeUInt8);
    writeChannel(c, 1);
    const long long wrong = countWrong(c, 1);
    std::printf("descriptor: %s\n", qUtf8Printable(swapDescriptorTarget(SwapFile::instance())));
    std::printf("blocks written: %llu\n",
                static_cast<unsigned long long>(SwapFile::instance().blocksWritten()));
    std::printf("wrong: %lld\n", wrong);
    return wrong == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    TileDataAllocator::setLimit(TileDataAllocator::MinChunks);
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "evict") == 0) return evictForever();
    if (std::strcmp(mode, "fill") == 0 && argc > 2) return fill(std::atoll(argv[2]));
    if (std::strcmp(mode, "roundtrip") == 0) return roundTrip();
    std::fprintf(stderr, "usage: %s evict | fill BYTES | roundtrip\n", argv[0]);
    return 2;
}
