// The factories' contracts that do not run over the combinations: the
// working type of the interpolation, unsupported codes and their critical
// message, a new object per call. The combinations are in the
// ProcessorFactories*Test.cpp files.
#include "pixels/operations/tests/ProcessorFactoryTests.h"

namespace {

// K follows the widest of the three inputs and leaves out the first code. A float result over
// 8-bit inputs still works in -1, and a single 16-bit input, here the last one, is enough to raise
// K to -2.
TEST(ProcessorFactories, WorkingTypeOfTheInterpolationIgnoresTheResult)
{
    // The inner parentheses keep the commas of the template argument list from splitting the
    // macro's arguments.
    EXPECT_EQ((DataProcessing_ipol3<-3, -1, -1, -1>::K), -1);
    EXPECT_EQ((DataProcessing_ipol3<-1, -1, -1, -2>::K), -2);
    EXPECT_EQ((DataProcessing_ipol3<-3, -2, -2, -3>::K), -3);
    // The same case checked on a live object: with K at -3 the full coefficient is 1.0f. The codes
    // here must match those of the alias below, because the static_cast does not check the type.
    const DataProcessingPtr p = GetDataProcessing_ipol3(-3, -2, -2, -3);
    using Float = DataProcessing_ipol3<-3, -2, -2, -3>;
    EXPECT_EQ(static_cast<const Float*>(p.get())->workingCoeff, 1.0f);
}

TEST(ProcessorFactories, UnsupportedCodesGiveNullAndTheCriticalMessage)
{
    // One row per refused call. The message is compared whole, with its spaces and final newline,
    // and it lists type codes only: the dissolve row passes the seed 12, which does not appear in
    // its text.
    struct Case
    {
        const char* what;
        // Held as a callable so that the factory runs inside the loop, once the capture of that
        // case exists.
        std::function<DataProcessingPtr()> make;
        std::string message;
    } cases[] = {
        {"invert -4", [] { return GetDataProcessing_invert(-4, -1); },
         "( -4, -1 ) unsupported parameters type\n"},
        {"invert 1", [] { return GetDataProcessing_invert(-1, 1); },
         "( -1, 1 ) unsupported parameters type\n"},
        {"dissolve -4", [] { return GetDataProcessing_alpha_dissolve(-4, -1, 12); },
         "( -4, -1 ) unsupported parameters type\n"},
        {"add 7", [] { return GetDataProcessing_add(-1, -1, 7); },
         "( -1, -1, 7 ) unsupported parameters type\n"},
        {"sub 0", [] { return GetDataProcessing_sub(0, -1, -1); },
         "( 0, -1, -1 ) unsupported parameters type\n"},
        {"sub_sat -4", [] { return GetDataProcessing_sub_sat(-1, -4, -2); },
         "( -1, -4, -2 ) unsupported parameters type\n"},
        {"mul -4", [] { return GetDataProcessing_mul(-2, -1, -4); },
         "( -2, -1, -4 ) unsupported parameters type\n"},
        {"invert_mul", [] { return GetDataProcessing_invert_mul(2, -1, -1); },
         "( 2, -1, -1 ) unsupported parameters type\n"},
        {"min", [] { return GetDataProcessing_min(-1, -5, -1); },
         "( -1, -5, -1 ) unsupported parameters type\n"},
        {"max", [] { return GetDataProcessing_max(-1, -1, -4); },
         "( -1, -1, -4 ) unsupported parameters type\n"},
        {"add_sat", [] { return GetDataProcessing_add_sat(-4, -4, -4); },
         "( -4, -4, -4 ) unsupported parameters type\n"},
        {"alpha_blend", [] { return GetDataProcessing_alpha_blend(-1, 8, -1); },
         "( -1, 8, -1 ) unsupported parameters type\n"},
        {"ipol", [] { return GetDataProcessing_ipol(-1, -1, 0); },
         "( -1, -1, 0 ) unsupported parameters type\n"},
        {"copy_not_zero", [] { return GetDataProcessing_copy_not_zero(-4, -1, -1); },
         "( -4, -1, -1 ) unsupported parameters type\n"},
        // The three-input forms show the first three codes only.
        {"ipol3 fourth 0", [] { return GetDataProcessing_ipol3(-1, -1, -1, 0); },
         "( -1, -1, -1 ) unsupported parameters type\n"},
        {"ipol3 first -4", [] { return GetDataProcessing_ipol3(-4, -1, -2, -3); },
         "( -4, -1, -2 ) unsupported parameters type\n"},
        {"mul3 fourth 3", [] { return GetDataProcessing_mul(-2, -1, -3, 3); },
         "( -2, -1, -3 ) unsupported parameters type\n"},
        {"mul3 second 0", [] { return GetDataProcessing_mul(-2, 0, -3, -1); },
         "( -2, 0, -3 ) unsupported parameters type\n"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that the count below belongs to one factory call.
        MessageCapture log;
        EXPECT_FALSE(c.make()) << c.what;
        // The fatal form is needed because the next line reads element 0, which an empty list does
        // not have. It ends the whole test, so the cases after a failing one do not run.
        ASSERT_EQ(log.criticalStrings().size(), 1u) << c.what;
        EXPECT_EQ(log.criticalStrings()[0], c.message) << c.what;
    }
}

TEST(ProcessorFactories, EveryCallCreatesANewObject)
{
    // Both handles stay alive together, so different addresses prove two objects; a released first
    // object could have its address used again.
    const DataProcessingPtr first = GetDataProcessing_mul(-1, -2, -3);
    const DataProcessingPtr second = GetDataProcessing_mul(-1, -2, -3);
    EXPECT_NE(first.get(), second.get());
    // A count of 1 also shows that the factory keeps no counted reference of its own, as a cache
    // of processors would.
    EXPECT_EQ(first->refCount(), 1);
    EXPECT_EQ(second->refCount(), 1);
    // Copying the handle shares the object and raises its count from 1 to 2; no second processor
    // is made.
    DataProcessingPtr shared = first;
    EXPECT_EQ(first->refCount(), 2);
}

} // namespace
