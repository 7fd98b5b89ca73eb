#pragma once

#include "common/common_export.h"

#include <string>

// Operator passwords are stored as salted PBKDF2-SHA256 hashes:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>". The prefix holds characters that no
// scrambled password text holds, so the two stored forms are told apart.
class VYM_SVC_EXPORT CPasswordHash
{
public:
    static const char* const PREFIX;
    static const int ITERATIONS = 100000;

    // A new salted hash of the password.
    static std::string Make(const std::string& password);
    // True when the password matches a stored hash (false for any other stored text, and for a
    // stored iteration count outside 1,000 to 1,000,000, which is logged).
    static bool Verify(const std::string& password, const std::string& stored);
    static bool IsHash(const std::string& stored);
    // How many keys this process has derived: tests see through it which checks did the work.
    static unsigned long long DerivedKeys();

    // The password the administrator account starts with: the environment variable
    // VYM_ADMIN_PASSWORD, or the build's default when it is unset.
    static std::string InitialAdminPassword();
};
