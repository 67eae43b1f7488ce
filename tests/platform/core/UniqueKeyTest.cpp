/*
 * Checks the 22-character text form of a GUID, first against known values and then over a thousand
 * new ones.
 */
#include "platform/core/UniqueKey.h"

#include <gtest/gtest.h>
#include <QSet>

TEST(UniqueKey, EncodesKnownGuids) {
    // The 128 bits are taken from the front, two for the first character and six for each of the
    // other 21: bytes 01 23 start with the values 0, 1 and 8.
    EXPECT_EQ(
        core::EncodeUniqueKey(QUuid(QStringLiteral("{01234567-89AB-CDEF-0123-456789ABCDEF}"))),
        QStringLiteral("018qLdYQlDxm4ZHMU9gytl"));
    EXPECT_EQ(core::EncodeUniqueKey(QUuid()), QString(22, u'0'));
    EXPECT_EQ(
        core::EncodeUniqueKey(QUuid(QStringLiteral("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"))),
        QStringLiteral("3|") + QStringLiteral("||").repeated(10));
}

TEST(UniqueKey, NewKeysAreDistinctAndWellFormed) {
    const QString alphabet = QString::fromLatin1(core::UniqueKeyAlphabet);
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString key = core::EncodeUniqueKey(QUuid::createUuid());
        ASSERT_EQ(key.size(), 22);
        for (QChar c : key)
            ASSERT_TRUE(alphabet.contains(c)) << key.toStdString();
        // Two bits allow only the values 0 to 3 here.
        ASSERT_TRUE(QStringLiteral("0123").contains(key[0])) << key.toStdString();
        seen.insert(key);
    }
    EXPECT_EQ(seen.size(), 1000);
}
