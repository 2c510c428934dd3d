// The two-input arithmetic processors over every triple with float results.
#include "pixels/processing/tests/ArithmeticTriplesTests.h"

namespace ArithmeticTriplesTest {

using Triples = ::testing::Types<TRIPLES_R(-3)>;
INSTANTIATE_TYPED_TEST_SUITE_P(F32, ArithmeticTriples, Triples);

} // namespace ArithmeticTriplesTest
