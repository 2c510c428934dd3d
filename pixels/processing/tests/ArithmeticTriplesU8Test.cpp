// The two-input arithmetic processors over every triple with 8-bit results.
#include "pixels/processing/tests/ArithmeticTriplesTests.h"

namespace ArithmeticTriplesTest {

using Triples = ::testing::Types<TRIPLES_R(-1)>;
INSTANTIATE_TYPED_TEST_SUITE_P(U8, ArithmeticTriples, Triples);

} // namespace ArithmeticTriplesTest
