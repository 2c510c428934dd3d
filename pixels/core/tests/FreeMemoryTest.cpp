// Giving a pool's freed memory back: what a thread freed among blocks it
// still holds leaves the process's resident memory.
#include "pixels/core/FreeMemory.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// Resident megabytes of the process.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return double(line.mid(6).trimmed().split(' ').front().toLongLong()) / 1024.0;
    return -1;
}

TEST(FreeMemory, WhatAThreadFreedAmongItsBlocksLeavesTheResidentMemory)
{
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the sanitizer's allocator, or a C library without the call, keeps its own heap";
#endif
    // 256 MB in small blocks, of which one in 64 stays: the heap's top never
    // comes free, so only a trim gives the pages between them back.
    std::vector<std::unique_ptr<char[]>> kept;
    std::thread([&] {
        std::vector<std::unique_ptr<char[]>> blocks(1 << 20);
        for (auto& block : blocks) {
            block.reset(new char[240]);
            block[0] = 1;
        }
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (i % 64 == 0) kept.push_back(std::move(blocks[i]));
    }).join();
    const double held = residentMegabytes();
    Qorva::DataStorage::returnFreeMemory();
    const double after = residentMegabytes();
    EXPECT_LT(after, held - 128) << held << " MB before, " << after << " MB after";
}

} // namespace
