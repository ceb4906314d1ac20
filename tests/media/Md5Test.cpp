/*
 * Checks the MD5 helpers against fixed hex digests, compared as text. Md5OfBytes hashes only the
 * first count bytes of an array and throws InternalError for a count below zero or above the size.
 * Md5OfString hashes the text's GBK bytes, cut to as many bytes as the string has characters, and
 * returns an empty string for a null string. Md5OfFile treats a missing or empty file as zero
 * bytes.
 */
#include "media/Md5.h"
#include "platform/Error.h"
#include "platform/Gbk.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cpq;

namespace {
// Digest of zero bytes, expected for a count of 0 and for missing or empty files.
const QString EmptyDigest = QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Md5, Rfc1321TestSuite)
{
    struct Case {
        const char* input;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        const QByteArray in(c.input);
        EXPECT_EQ(Md5OfBytes(in.size(), in), QLatin1String(c.digest)) << c.input;
        // Empty input is left to the string test below, where a null string yields an empty result
        // instead of this digest.
        if (!in.isEmpty())
            EXPECT_EQ(Md5OfString(QString::fromLatin1(in)), QLatin1String(c.digest)) << c.input;
    }
}

TEST(Md5, PaddingAtTheBlockBoundaries)
{
    // 55 bytes: padding and length fit the block; 56: they spill into a second block;
    // 64: they fill a block of their own.
    const struct {
        int length;
        const char* digest;
    } cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"},
        {56, "3b0c8ac703f828b04c6c197006d17218"},
        {64, "014842d480b571495a4a0363793f7367"},
    };
    for (const auto& c : cases) {
        // Every byte is 'a', so only the length decides where the padding and length field fall.
        const QByteArray in(c.length, 'a');
        EXPECT_EQ(Md5OfBytes(in.size(), in), QLatin1String(c.digest)) << c.length;
    }
}

TEST(Md5, BytesTakesOnlyTheCountAndChecksIt)
{
    const QByteArray in("abcdef");
    // A count of 3 hashes just "abc", so the result matches that case above.
    EXPECT_EQ(Md5OfBytes(3, in), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(Md5OfBytes(0, in), EmptyDigest);
    // 7 is one past the array's 6 bytes.
    EXPECT_THROW(Md5OfBytes(7, in), InternalError);
    EXPECT_THROW(Md5OfBytes(-1, in), InternalError);
}

TEST(Md5, StringHashesAsManyGbkBytesAsItHasCharacters)
{
    EXPECT_EQ(Md5OfString(QString()), QString()); // not the digest of empty input

    // Two double-byte characters and three letters: 7 GBK bytes, 5 characters.
    const QString text = QStringLiteral("翠屏abc");
    const QByteArray bytes = gbk::encode(text);
    ASSERT_EQ(bytes.size(), 7);
    EXPECT_EQ(Md5OfString(text), QStringLiteral("3905af6f5b56375c849895de141eb197"));
    // With 5 characters only the first 5 of the 7 bytes are hashed, so the digest differs from the
    // one over all 7.
    EXPECT_NE(Md5OfString(text), Md5OfBytes(7, bytes));

    EXPECT_EQ(StringToAnsiBytes(text), bytes);
    EXPECT_EQ(AnsiByteLength(text), 7);
    // Each half of a pair GBK lacks is a '?' of its own, so the count rule never overreads.
    EXPECT_EQ(StringToAnsiBytes(QString::fromUtf8("a\xF0\x9F\x98\x80")), QByteArray("a??"));
    EXPECT_EQ(Md5OfString(QString::fromUtf8("a\xF0\x9F\x98\x80")), Md5OfBytes(3, QByteArray("a??")));
    EXPECT_THROW(AnsiByteLength(QStringLiteral("翠").repeated(16384)), InternalError); // 32,768 bytes
}

TEST(Md5, FilesMissingOrEmptyHashAsEmptyInput)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("match.xml");
    EXPECT_EQ(Md5OfFile(path), EmptyDigest);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(Md5OfFile(path), EmptyDigest);

    // Binary content, zero bytes and a length past one block included.
    QByteArray content;
    // 1000 bytes cycle through every byte value, zero included, and span several 64-byte blocks.
    for (int i = 0; i < 1000; ++i)
        content.append(static_cast<char>(i % 256));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    EXPECT_EQ(Md5OfFile(path), QStringLiteral("cbecbdb0fdd5cec1e242493b6008cc79"));
}
