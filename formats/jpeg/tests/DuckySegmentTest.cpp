// The records of a web-export segment that a save writes again.
#include "formats/jpeg/DuckySegment.h"

#include <gtest/gtest.h>

using namespace Qorva::Document::FileFormat;

namespace {

// Builds one record: two bytes of tag and two of length, high byte first, then the data. Four data
// bytes under tag 1 give 00 01 00 04 and the data; data over 65535 bytes would lose the top of its
// length.
QByteArray Record(int tag, const QByteArray& data)
{
    // The chain must start from a QByteArray, or the chars would be summed as integers.
    return QByteArray(1, char(tag >> 8)) + char(tag) + char(data.size() >> 8) + char(data.size()) + data;
}

TEST(DuckySegment, SaveKeepsCopyrightAndCommentButNotTheQuality)
{
    const QByteArray quality = Record(1, QByteArray("\0\0\0P", 4));
    // A count of 2, then two characters of two bytes each; the explicit 8 is needed because the
    // literal holds zero bytes.
    const QByteArray comment = Record(2, QByteArray("\0\0\0\2\0H\0i", 8));
    const QByteArray copyright = Record(3, QByteArray("\0\0\0\1\0A", 6));
    const QByteArray end(2, '\0');
    const struct
    {
        const char* name;
        QByteArray records;
        // The end record closes the output even where the input had none, but with no record kept
        // the result is empty.
        QByteArray written;
    } cases[] = {
        {"all three", copyright + comment + quality + end, copyright + comment + end},
        {"no end record", comment + copyright, comment + copyright + end},
        {"what follows the end is no record", comment + end + copyright, comment + end},
        {"a record cut short ends them", comment + copyright.left(7), comment + end},
        {"the quality alone", quality + end, QByteArray()},
        {"nothing", QByteArray(), QByteArray()},
        {"a length past the end", QByteArray("\0\2\xFF\xFF", 4), QByteArray()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DuckyRecordsToWrite(c.records), c.written) << c.name;
}

} // namespace
