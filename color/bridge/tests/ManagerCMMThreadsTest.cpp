// The profile registry and the transform cache used from several threads at
// once, as the converters of the work threads use them: one object per name
// and per set of arguments, whoever asks first.
#include "color/bridge/cManagerCMM_Profile.h"
#include "color/bridge/cManagerCMM_XForm.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace Qorva {
namespace DataStorage {
namespace {

using CMM::cProfile;
using CMM::cXForm;

TEST(ManagerCMMThreads, FourThreadsLookUpProfilesAndTransformsWhileFilesAreCleanedUp)
{
    // Four threads, 40 rounds each: built-in names, one profile file, and
    // transforms with 8 flag sets, while the unused files and transforms are cleaned up.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("srgb.icc"));
    ASSERT_TRUE(cProfile::Create_sRGB()->Save(path));
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    cManagerCMM_XForm* cache = ManagerCMM_XForm();
    const cProfile::ptr_t srgb = registry->Get(QStringLiteral("*sRGB"));
    const cProfile::ptr_t lab = registry->Get(QStringLiteral("*Lab"));
    ASSERT_TRUE(srgb && lab);

    constexpr int Threads = 4, Rounds = 40, FlagSets = 8;
    std::vector<std::vector<cXForm::ptr_t>> seen(Threads, std::vector<cXForm::ptr_t>(FlagSets));
    std::vector<int> failures(Threads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < Rounds; ++round) {
                failures[t] += registry->Get(QStringLiteral("*sRGB")) != srgb;
                failures[t] += !registry->Get(path);
                const int k = (round + t) % FlagSets;
                // Each thread holds one transform per flag set, so the cache keeps them.
                const cXForm::ptr_t x = cache->Get(srgb, 0x60019, lab, 0x4001A, cProfile::ptr_t(), -1, -1,
                                                   CMM::eXForm_Flags(QFlag(0x40 | (k << 16))));
                failures[t] += !x;
                if (!seen[t][k]) seen[t][k] = x;
                failures[t] += seen[t][k] != x;
                if (round % 8 == t) {
                    registry->Cleanup();
                    cache->Cleanup();
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (int t = 0; t < Threads; ++t) {
        EXPECT_EQ(failures[t], 0) << "thread " << t;
        for (int k = 0; k < FlagSets; ++k)
            EXPECT_EQ(seen[t][k], seen[0][k]) << "thread " << t << ", flag set " << k;
    }
}

} // namespace
} // namespace DataStorage
} // namespace Qorva
