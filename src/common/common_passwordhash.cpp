/*
 * Makes and checks PBKDF2-SHA256 password hashes stored as "prefix$iterations$salt$key". Make
 * draws a 16-byte salt from the system generator and derives a 32-byte key at ITERATIONS rounds.
 * Verify parses the stored text, refuses counts outside 1000..1000000 and any bad salt or key
 * length, then compares keys without stopping early. Every derivation increments one shared atomic
 * counter, which DerivedKeys reads.
 */
#include "common/common_passwordhash.h"

#include "common/api_log.h"

#include <QByteArray>
#include <QList>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <atomic>
#include <cstring>

#ifndef VYM_DEFAULT_ADMIN_PASSWORD
#error "VYM_DEFAULT_ADMIN_PASSWORD comes from the build settings"
#endif

const char* const CPasswordHash::PREFIX = "pbkdf2-sha256$";

namespace {

constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// A stored count outside this range is no hash we made: far too weak, or a way to make every
// login attempt hang.
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 1000000;

// Atomic because keys may be derived on several threads at once.
std::atomic<unsigned long long> g_derivedKeys{0};

QByteArray DeriveKey(const std::string& password, const QByteArray& salt, int iterations)
{
    // Counted before deriving, so every PBKDF2 run is included.
    ++g_derivedKeys;
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256,
                                              QByteArray(password.data(), static_cast<int>(password.size())), salt,
                                              iterations, kKeyBytes);
}

// Compares without stopping at the first difference.
bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    // Keys of different lengths are refused before any byte is compared.
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i) {
        // Any differing bit survives the OR, so one mismatch anywhere makes the result nonzero.
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

}  // namespace

std::string CPasswordHash::Make(const std::string& password)
{
    QByteArray salt(kSaltBytes, '\0');
    // The 16 bytes are filled as four 32-bit words.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(salt.data()),
                                         reinterpret_cast<quint32*>(salt.data() + salt.size()));
    const QByteArray key = DeriveKey(password, salt, ITERATIONS);
    // With the 16-byte salt and 32-byte key this gives "pbkdf2-sha256$100000$" plus 24 base64
    // characters, "$", and 44 base64 characters.
    return std::string(PREFIX) + std::to_string(ITERATIONS) + "$" + salt.toBase64().toStdString() + "$" +
           key.toBase64().toStdString();
}

bool CPasswordHash::IsHash(const std::string& stored)
{
    // rfind starting at position 0 only matches at the start, so this is a prefix test.
    return stored.rfind(PREFIX, 0) == 0;
}

bool CPasswordHash::Verify(const std::string& password, const std::string& stored)
{
    if (!IsHash(stored)) {
        return false;
    }
    // A field containing an extra '$' yields more than three parts and is refused.
    const QList<QByteArray> parts = QByteArray::fromStdString(stored.substr(std::strlen(PREFIX))).split('$');
    if (parts.size() != 3) {
        return false;
    }
    bool ok = false;
    // Non-digit text leaves ok false.
    const int iterations = parts[0].toInt(&ok);
    if (!ok || iterations < kMinIterations || iterations > kMaxIterations) {
        VYM_ERROR("stored password hash refused: iteration count %s outside %d..%d", parts[0].constData(),
                  kMinIterations, kMaxIterations);
        return false;
    }
    const QByteArray salt = QByteArray::fromBase64(parts[1]);
    const QByteArray key = QByteArray::fromBase64(parts[2]);
    // Malformed salt or key is refused before any derivation, so DerivedKeys does not count it.
    if (salt.isEmpty() || key.size() != kKeyBytes) {
        return false;
    }
    return SameBytes(DeriveKey(password, salt, iterations), key);
}

unsigned long long CPasswordHash::DerivedKeys()
{
    return g_derivedKeys.load();
}

std::string CPasswordHash::InitialAdminPassword()
{
    // qgetenv is empty both when the variable is unset and when it is set to empty text; either
    // way the build default is used.
    const QByteArray configured = qgetenv("VYM_ADMIN_PASSWORD");
    return configured.isEmpty() ? std::string(VYM_DEFAULT_ADMIN_PASSWORD) : configured.toStdString();
}
