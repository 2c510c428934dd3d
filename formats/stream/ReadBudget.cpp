// The byte and number allowance of one read of a block.
#include "formats/stream/ReadBudget.h"

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Limits what nested reads may take in total: the outermost Scope starts the allowance, Charge
// draws on it, and the last Scope to close lifts it.
void ReadBudget::Start(qint64 bytes, qint64 numbers)
{
    m_bounded = true;
    m_spent = false;
    m_bytesLeft = std::max<qint64>(bytes, 0);
    m_numbersLeft = std::max<qint64>(numbers, 0);
}

void ReadBudget::Stop()
{
    m_bounded = false;
    m_spent = false;
}

bool ReadBudget::Charge(quint64 bytes, quint64 numbers)
{
    if (!m_bounded) return true;
    if (bytes > quint64(m_bytesLeft) || numbers > quint64(m_numbersLeft)) {
        // With 100 bytes left, a charge of 150 is refused, and so is a later charge of 1.
        m_bytesLeft = 0;
        m_spent = true;
        return false;
    }
    m_bytesLeft -= qint64(bytes);
    m_numbersLeft -= qint64(numbers);
    return true;
}

ReadBudget::Scope::Scope(ReadBudget& budget, qint64 bytes, qint64 numbers) : m_budget(budget)
{
    // The amounts an inner Scope names are ignored.
    if (m_budget.m_reads++ == 0) m_budget.Start(bytes, numbers);
}

ReadBudget::Scope::~Scope()
{
    if (--m_budget.m_reads == 0) m_budget.Stop();
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
