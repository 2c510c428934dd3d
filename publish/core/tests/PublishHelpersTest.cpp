// HMAC-SHA1 against RFC 2202, the "\u" unescaping and the scrambled settings values.
#include "publish/core/PublishHelpers.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace Qorva::Publish;

// hmacSha1() returns the digest as Base64 text, so each result is decoded before it is compared
// with the hex digest of the RFC.
TEST(HmacSha1, Rfc2202VectorsAsBase64)
{
    struct Case
    {
        QByteArray key, message, hexDigest;
    };
    // The keys run from 4 to 80 bytes. Those of 80 exceed SHA-1's block of 64 bytes and take the
    // path that hashes the key first.
    const Case cases[] = {
        {QByteArray(20, char(0x0b)), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {QByteArray(20, char(0xaa)), QByteArray(50, char(0xdd)), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"),
         QByteArray(50, char(0xcd)), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {QByteArray(20, char(0x0c)), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {QByteArray(80, char(0xaa)), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {QByteArray(80, char(0xaa)),
         "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    for (const Case& c : cases) {
        const QByteArray mac = hmacSha1(c.key, c.message);
        // A SHA-1 digest has 20 bytes, and Base64 writes 4 characters for each started group of 3:
        // 7 groups, 28 characters with the padding.
        EXPECT_EQ(mac.size(), 28) << c.message.constData();
        EXPECT_EQ(QByteArray::fromBase64(mac).toHex(), c.hexDigest) << c.message.constData();
    }
}

TEST(HmacSha1, KeyLongerThanBlockIsHashedAndEmptyKeyAllowed)
{
    // One byte over the block, the shortest key that must be replaced by its hash.
    const QByteArray key65(65, 'k');
    EXPECT_EQ(hmacSha1(key65, "msg"),
              hmacSha1(QCryptographicHash::hash(key65, QCryptographicHash::Sha1), "msg"));
    // A key of exactly one block is used as it stands.
    const QByteArray key64(64, 'k');
    // If the limit were off by one and a 64-byte key were hashed too, both sides would be equal.
    EXPECT_NE(hmacSha1(key64, "msg"),
              hmacSha1(QCryptographicHash::hash(key64, QCryptographicHash::Sha1), "msg"));
    // RFC 2104 with an empty key: HMAC-SHA1("", "") = fbdb1d1b18aa6c08324b7d64b71fb76370690e1d.
    EXPECT_EQ(QByteArray::fromBase64(hmacSha1(QByteArray(), QByteArray())).toHex(),
              "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d");
}

TEST(UnescapeUtf8, EscapesAndWhatStaysAlone)
{
    struct Case
    {
        QString in, out;
    };
    const Case cases[] = {
        {"Caf\\u00e9", QString::fromUtf8("Café")},
        {"Caf\\u00E9", QString::fromUtf8("Café")},
        {"a\\u00zz", "a\\u00zz"},
        {"\\U00e9", "\\U00e9"},
        {"\\\\u0041", "\\A"},
        {"line\\nnext \\/ \\\"", "line\\nnext \\/ \\\""},
        {"\\ud83d\\ude00!", QString::fromUtf8("\xF0\x9F\x98\x80!")},
        {"\\u005cu0041", "\\u0041"}, // the search resumes after the inserted character
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnescapeUtf8(c.in), c.out) << c.in.toStdString();
    // Each escape yields one UTF-16 unit, so the emoji's surrogate pair has size 2, not 1.
    EXPECT_EQ(UnescapeUtf8("\\ud83d\\ude00").size(), 2);
}

TEST(EncryptXOR, LengthsAndRoundTrip)
{
    EXPECT_EQ(EncryptXOR(QString()), QString());
    // Three bytes fill one Base64 group of 4 characters, and the four bytes below need two groups,
    // the second padded with "==". The lengths show that nothing is added to the text before
    // encoding.
    EXPECT_EQ(EncryptXOR("abc").size(), 4);
    const QString four = EncryptXOR("abcd");
    EXPECT_EQ(four.size(), 8);
    EXPECT_TRUE(four.endsWith("=="));
    EXPECT_NE(four, QString::fromLatin1(QByteArray("abcd").toBase64()))
        << "the value must not be plain Base64";
    // The second text mixes accented Latin, Chinese characters and an emoji, so the round trip
    // must hold beyond ASCII and for surrogate pairs.
    for (const QString& text : {QString("token-123"), QString::fromUtf8("Ålbum — 写真 😀"), QString("x")})
        EXPECT_EQ(DecryptXOR(EncryptXOR(text)), text);
    // Everything after a zero character is dropped.
    EXPECT_EQ(DecryptXOR(EncryptXOR(QString("ab") + QChar(0) + "cd")), "ab");
    EXPECT_EQ(DecryptXOR(QString()), QString());
}
