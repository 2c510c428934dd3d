// What one read of a block may still decode, for readers whose records name
// their bytes by offset: records that name the same bytes again would
// otherwise cost the block's worth once per record.
#pragma once

#include <QtGlobal>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Bytes and numbers (values that each become a node's value of their own)
// left to one read. Unbounded until Start and after Stop, so that calls
// outside a read are not charged. Made for one reader on one thread.
class ReadBudget
{
public:
    // What a budget gives beyond the bytes of its block: small blocks whose
    // records overlap a little still read whole.
    static constexpr qint64 Slack = 64 * 1024;

    // The bytes of a block that two directories may each name once, with
    // the slack: what a pass over such a block may read.
    static qint64 NamedTwice(qint64 bytes) { return 2 * (bytes > 0 ? bytes : 0) + Slack; }

    void Start(qint64 bytes, qint64 numbers);
    void Stop();
    // Takes bytes and numbers from what is left. False once a charge would
    // go past it, and from then on for every charge of bytes until the next
    // Start: the read stops taking records instead of taking smaller ones.
    bool Charge(quint64 bytes, quint64 numbers = 0);
    // Whether a charge has been refused since Start.
    bool Spent() const { return m_spent; }

    // One read in a nesting of reads (a metadata pass, or a directory read
    // on its own): the outermost starts the budget and stops it as it ends,
    // and every read inside it shares what is left.
    class Scope
    {
    public:
        Scope(ReadBudget& budget, qint64 bytes, qint64 numbers);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadBudget& m_budget;
    };

private:
    int m_reads = 0; // the Scopes open on this budget
    bool m_bounded = false;
    bool m_spent = false;
    qint64 m_bytesLeft = 0;
    qint64 m_numbersLeft = 0;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
