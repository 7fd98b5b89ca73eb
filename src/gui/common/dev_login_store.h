#pragma once

#include <QString>

// The login offered when devices are added: the last username and password used, one pair for
// encoding devices ("EncoderUserInfo") and one for decoders ("DecoderUserInfo") in "config.ini"
// (storage devices: "DevStoreInfo")
// (owner-only, through GuiSettings). The password is kept scrambled: one the scrambler cannot give
// back unchanged is not kept at all, and a stored text it refuses to unscramble reads as empty.
class DevLoginStore
{
public:
    enum Kind { kEncoder = 0, kDecoder = 1, kStorage = 2 };

    static constexpr int kOk = 0;
    // GuiSettings' codes (kErrOpen, kErrWrite) pass through; this one is our own.
    static constexpr int kPasswordNotKept = 20;  // the username was stored, the password removed
    static constexpr int kErrKind = 21;          // no such kind

    struct Login {
        QString user;
        QString password;
    };

    // Missing keys read as empty texts.
    static int Load(int kind, Login& login);
    static int Save(int kind, const Login& login);

    // "EncoderUserInfo" or "DecoderUserInfo"; empty for another kind.
    static QString GroupName(int kind);
};
