// The two-input arithmetic processors over every triple with 16-bit results.
#include "pixels/processing/tests/ArithmeticTriplesTests.h"

namespace ArithmeticTriplesTest {

using Triples = ::testing::Types<TRIPLES_R(-2)>;
INSTANTIATE_TYPED_TEST_SUITE_P(U16, ArithmeticTriples, Triples);

} // namespace ArithmeticTriplesTest
