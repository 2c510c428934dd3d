// The allowance of one read: charges up to it pass, the one past it is
// refused and leaves the budget spent, and outside a read nothing is charged.
#include "formats/stream/ReadBudget.h"

#include <gtest/gtest.h>

using Qorva::Document::FileFormat::ReadBudget;

namespace {

TEST(ReadBudget, ChargesUpToTheAllowancePassAndThePastOneSpendsIt)
{
    ReadBudget budget;
    // Not started: unbounded.
    EXPECT_TRUE(budget.Charge(quint64(1) << 62, quint64(1) << 62));

    budget.Start(100, 10);
    EXPECT_TRUE(budget.Charge(60, 4));
    EXPECT_TRUE(budget.Charge(40, 6));
    EXPECT_FALSE(budget.Spent());
    EXPECT_FALSE(budget.Charge(1));
    EXPECT_TRUE(budget.Spent());

    // Past the numbers alone; then even a charge that fitted before is refused.
    budget.Start(100, 10);
    EXPECT_FALSE(budget.Charge(10, 11));
    EXPECT_FALSE(budget.Charge(10));

    // A new read starts afresh, and a stopped one charges nothing.
    budget.Start(100, 10);
    EXPECT_TRUE(budget.Charge(100, 10));
    budget.Stop();
    EXPECT_FALSE(budget.Spent());
    EXPECT_TRUE(budget.Charge(1000, 1000));
}

} // namespace
