// The factories: every operation for every combination of the codes -1, -2
// and -3 is the class instantiated for exactly those codes, holding one
// reference and its start values; any other code gives a null processor and
// the critical message naming the codes.
#pragma once

#include "pixels/operations/DataProcessingFactory.h"
#include "pixels/operations/DataProcessing_add.h"
#include "pixels/operations/DataProcessing_alpha_dissolve.h"
#include "pixels/operations/DataProcessing_copy_not_zero.h"
#include "pixels/operations/DataProcessing_invert.h"
#include "pixels/operations/DataProcessing_ipol.h"
#include "pixels/operations/DataProcessing_ipol3.h"
#include "pixels/operations/DataProcessing_mul3.h"
#include "pixels/operations/DataProcessing_sub.h"
#include "pixels/operations/DataProcessing_sub_sat.h"
#include "pixels/operations/tests/SampleTypeCombinations.h"
#include "pixels/processing/DataProcessing_add_sat.h"
#include "pixels/processing/DataProcessing_alpha_blend.h"
#include "pixels/processing/DataProcessing_invert_mul.h"
#include "pixels/processing/DataProcessing_max.h"
#include "pixels/processing/DataProcessing_min.h"
#include "pixels/processing/DataProcessing_mul.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;

namespace {

using Qorva::TestSupport::MessageCapture;

// The processor is the instantiation for the codes, counted once, and answers
// the codes as its argument types.
template <class Expected> void expectInstance(const DataProcessingPtr& p, std::initializer_list<int> codes)
{
    // Guards the dereference below. A fatal failure returns from this helper only, and the test
    // body that called it goes on.
    ASSERT_TRUE(p);
    // Through a reference to a polymorphic object, typeid names the dynamic type, so a failure
    // shows the class that was really built.
    const auto& processor = *p;
    // Each set of template arguments is an unrelated class, so codes passed on in the wrong order
    // fail here: an invert for -1, -2 is not an invert for -2, -1.
    EXPECT_NE(dynamic_cast<const Expected*>(&processor), nullptr) << typeid(processor).name();
    // Holds only if the caller has the sole handle. The parameter is a reference for that reason:
    // a handle passed by value would make the count 2.
    EXPECT_EQ(p->refCount(), 1);
    int index = 0;
    for (int code : codes)
        EXPECT_EQ(p->ArgumentType(index++), code);
    // After the loop index is one past the last input, so for three codes this asks for position
    // 3. Together with -1 it checks both ends of the range.
    EXPECT_EQ(p->ArgumentType(index), 0);
    EXPECT_EQ(p->ArgumentType(-1), 0);
}

// The fixture is empty because the type parameter carries the codes. The _P form leaves the type
// list to a later instantiation, so a translation unit can take just a part of the combinations.
template <class T> class OneInputFactories : public ::testing::Test
{
};
TYPED_TEST_SUITE_P(OneInputFactories);

TYPED_TEST_P(OneInputFactories, GiveTheInstanceForTheCodes)
{
    // These must be constant expressions, since they serve both as template arguments and as
    // run-time arguments of the factories.
    constexpr int R = TypeParam::at(0), A = TypeParam::at(1);
    // Created before the first factory call, so that the check at the end covers every call in the
    // test.
    MessageCapture log;
    expectInstance<DataProcessing_invert<R, A>>(GetDataProcessing_invert(R, A), {R, A});
    const DataProcessingPtr noSeed = GetDataProcessing_alpha_dissolve(R, A, 0);
    expectInstance<DataProcessing_alpha_dissolve<R, A>>(noSeed, {R, A});
    // The cast is unchecked and relies on the dynamic_cast made just before. The raw pointer is
    // valid only while noSeed holds the object.
    const auto* d = static_cast<const DataProcessing_alpha_dissolve<R, A>*>(noSeed.get());
    EXPECT_EQ(d->seed, 0);
    EXPECT_EQ(d->alphaCoeff, SampleT<A>(0));
    EXPECT_EQ(d->masterCoeff, 0.0f);
    const DataProcessingPtr seeded = GetDataProcessing_alpha_dissolve(R, A, 12);
    EXPECT_EQ((static_cast<const DataProcessing_alpha_dissolve<R, A>*>(seeded.get())->seed), 12);
    EXPECT_TRUE(log.criticalStrings().empty());
}

template <class T> class TwoInputFactories : public ::testing::Test
{
};
TYPED_TEST_SUITE_P(TwoInputFactories);

TYPED_TEST_P(TwoInputFactories, GiveTheInstanceForTheCodesWithItsStartValues)
{
    constexpr int R = TypeParam::at(0), A = TypeParam::at(1), B = TypeParam::at(2);
    // The result code R takes no part in the working type, so the expected coefficients below
    // depend on A and B alone.
    constexpr int K = workingType(A, B);
    MessageCapture log;
    // The temporary handle lives until the end of the full expression, so the helper still sees a
    // count of 1.
    expectInstance<DataProcessing_add<R, A, B>>(GetDataProcessing_add(R, A, B), {R, A, B});
    expectInstance<DataProcessing_sub<R, A, B>>(GetDataProcessing_sub(R, A, B), {R, A, B});
    expectInstance<DataProcessing_sub_sat<R, A, B>>(GetDataProcessing_sub_sat(R, A, B), {R, A, B});
    expectInstance<DataProcessing_mul<R, A, B>>(GetDataProcessing_mul(R, A, B), {R, A, B});
    expectInstance<DataProcessing_invert_mul<R, A, B>>(GetDataProcessing_invert_mul(R, A, B), {R, A, B});
    expectInstance<DataProcessing_min<R, A, B>>(GetDataProcessing_min(R, A, B), {R, A, B});
    expectInstance<DataProcessing_max<R, A, B>>(GetDataProcessing_max(R, A, B), {R, A, B});
    expectInstance<DataProcessing_copy_not_zero<R, A, B>>(GetDataProcessing_copy_not_zero(R, A, B),
                                                          {R, A, B});
    // These two start at 0, while the blend and the saturating sum below start at 1.
    EXPECT_EQ(GetDataProcessing_add(R, A, B)->masterCoeff, 0.0f);
    EXPECT_EQ(GetDataProcessing_copy_not_zero(R, A, B)->masterCoeff, 0.0f);

    const DataProcessingPtr blend = GetDataProcessing_alpha_blend(R, A, B);
    expectInstance<DataProcessing_alpha_blend<R, A, B>>(blend, {R, A, B});
    const auto* b = static_cast<const DataProcessing_alpha_blend<R, A, B>*>(blend.get());
    // The coefficient is held twice, as a float and in the scale of K. Both forms have to mean
    // full strength from the start, before any SetMasterCoeff.
    EXPECT_EQ(b->masterCoeff, 1.0f);
    EXPECT_EQ(b->workingCoeff, Sample<K>::full);
    EXPECT_EQ(b->selector, 0);

    const DataProcessingPtr sat = GetDataProcessing_add_sat(R, A, B);
    expectInstance<DataProcessing_add_sat<R, A, B>>(sat, {R, A, B});
    const auto* s = static_cast<const DataProcessing_add_sat<R, A, B>*>(sat.get());
    EXPECT_EQ(s->masterCoeff, 1.0f);
    EXPECT_EQ(s->workingCoeff, Sample<K>::full);
    EXPECT_EQ(s->selector, 0);

    const DataProcessingPtr ipol = GetDataProcessing_ipol(R, A, B);
    expectInstance<DataProcessing_ipol<R, A, B>>(ipol, {R, A, B});
    EXPECT_EQ(ipol->masterCoeff, 0.5f);
    // One half in the scale of K: 128, 32768 or 0.5. All three arms compile for every K; for an
    // integer K the last would cut 0.5 down to 0, but it is not chosen.
    const SampleT<K> half = K == -1 ? 128 : K == -2 ? 32768 : SampleT<K>(0.5f);
    EXPECT_EQ((static_cast<const DataProcessing_ipol<R, A, B>*>(ipol.get())->workingCoeff), half);
    EXPECT_TRUE(log.criticalStrings().empty());
}

template <class T> class ThreeInputFactories : public ::testing::Test
{
};
TYPED_TEST_SUITE_P(ThreeInputFactories);

TYPED_TEST_P(ThreeInputFactories, GiveTheInstanceForTheCodesWithItsStartValues)
{
    // The result comes first, then the three inputs, in the order that ArgumentType reports them.
    constexpr int R = TypeParam::at(0), A = TypeParam::at(1), B = TypeParam::at(2), C = TypeParam::at(3);
    using Ipol = DataProcessing_ipol3<R, A, B, C>;
    MessageCapture log;
    const DataProcessingPtr ipol = GetDataProcessing_ipol3(R, A, B, C);
    expectInstance<Ipol>(ipol, {R, A, B, C});
    const auto* i = static_cast<const Ipol*>(ipol.get());
    EXPECT_EQ(i->masterCoeff, 1.0f);
    EXPECT_EQ(i->workingCoeff, Sample<Ipol::K>::full);
    EXPECT_EQ(i->fastPath, 0);
    EXPECT_FALSE(i->invertColors);
    // Unlike the base class, the interpolation wants MonotoneHint asked for every piece, even
    // where no input tile is monotone.
    EXPECT_TRUE(i->ForceMonotoneHint());

    // The number of codes selects the class: four give the three-input DataProcessing_mul3, three
    // give DataProcessing_mul.
    const DataProcessingPtr mul = GetDataProcessing_mul(R, A, B, C);
    expectInstance<DataProcessing_mul3<R, A, B, C>>(mul, {R, A, B, C});
    EXPECT_EQ(mul->masterCoeff, 0.0f);
    // The hint below is therefore checked at a coefficient between 0 and 1, not at the start
    // value.
    mul->SetMasterCoeff(0.5f);
    EXPECT_FALSE(mul->ForceMonotoneHint());
    EXPECT_TRUE(log.criticalStrings().empty());
}

// Registration must follow the definitions and name each test of its suite, so a TYPED_TEST_P
// added above has to be added here too.
REGISTER_TYPED_TEST_SUITE_P(OneInputFactories, GiveTheInstanceForTheCodes);
REGISTER_TYPED_TEST_SUITE_P(TwoInputFactories, GiveTheInstanceForTheCodesWithItsStartValues);
REGISTER_TYPED_TEST_SUITE_P(ThreeInputFactories, GiveTheInstanceForTheCodesWithItsStartValues);

} // namespace
