/*
 * Checks that CPasswordHash::Verify refuses a stored hash whose iteration count is below 1000 or
 * 1000001 and up before it derives any key. Counts inside that range are derived and compared. The
 * DerivedKeys counter shows whether a derivation ran.
 */
#include "common/common_passwordhash.h"

#include <QPasswordDigestor>

#include <string>

#include <gtest/gtest.h>

namespace {

std::string StoredHash(int iterations, const QByteArray& salt, const QByteArray& key)
{
    // Builds PREFIX, the count, "$", the base64 salt, "$" and the base64 key.
    return std::string(CPasswordHash::PREFIX) + std::to_string(iterations) + "$" + salt.toBase64().toStdString() + "$" +
           key.toBase64().toStdString();
}

}  // namespace

TEST(PasswordHash, StoredIterationCountsOutsideTheSaneRangeAreRefusedWithoutDeriving)
{
    const QByteArray salt("0123456789abcdef");
    const struct {
        int iterations;
        bool matches;
    } cases[] = {
        {1, false}, {999, false}, {1000, true}, {CPasswordHash::ITERATIONS, true}, {1000001, false}, {10000000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iterations);
        // The right key where deriving it is cheap; a larger count must be refused before any work.
        const QByteArray key =
            c.iterations <= CPasswordHash::ITERATIONS
                ? QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "pw", salt, c.iterations, 32)
                : QByteArray(32, 'k');
        const unsigned long long before = CPasswordHash::DerivedKeys();
        EXPECT_EQ(CPasswordHash::Verify("pw", StoredHash(c.iterations, salt, key)), c.matches);
        // A match costs exactly one derivation; a refused count costs none, even for 1 and 999
        // whose keys are right.
        EXPECT_EQ(CPasswordHash::DerivedKeys() - before, c.matches ? 1u : 0u);
    }
}
