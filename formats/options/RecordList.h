// The working list of records that a writing format attaches to its save
// options (layer records, document versions) and that the options only hold.
#pragma once

#include <memory>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

// The record type belongs to the writing format, which sits above the
// options; the list is therefore made where the type is complete (the first
// Records() call, in the format's code) and the shared pointer carries the
// matching deleter, so the options release the records without knowing them.
template <class Record> class RecordList
{
public:
    // The records, made empty on first use.
    std::vector<Record>& Records()
    {
        if (!m_records) m_records = std::make_shared<std::vector<Record>>();
        return *m_records;
    }
    // True until a format has filled the list.
    bool IsEmpty() const { return !m_records || m_records->empty(); }
    void Release() { m_records.reset(); }

private:
    std::shared_ptr<std::vector<Record>> m_records;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
