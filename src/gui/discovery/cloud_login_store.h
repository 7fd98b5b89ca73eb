#pragma once

#include <QString>

// The remembered cloud login, group "DevCloudUser" of "config.ini" (owner-only, through GuiSettings):
// the username of the last successful login, whether "Auto Login" was ticked, and only then its
// password, scrambled. A stored password the scrambler refuses reads as empty.
class CloudLoginStore
{
public:
    static constexpr int kOk = 0;
    // GuiSettings' codes (kErrOpen, kErrWrite) pass through; this one is our own.
    static constexpr int kPasswordNotKept = 20;  // the scrambler could not keep it: stored without it
                                                 // and without "Auto Login"

    struct Login {
        QString user;
        QString password;
        bool remember = false;
    };

    // Missing keys read as empty texts and false.
    static int Load(Login& login);
    // The username always; the flag with the password scrambled, else both cleared.
    static int Save(const Login& login);

    static QString GroupName() { return QStringLiteral("DevCloudUser"); }
};
