#pragma once

#include <QByteArray>
#include <QString>

// Detached Ed25519 signatures of the files an update downloads, checked
// against the institution's public key with OpenSSL's libcrypto. The library
// is loaded the first time a key or a signature is checked, not when the
// program starts: most sessions never update.
class UpdateSignature {
public:
    // What `openssl pkeyutl -sign -rawin` writes for an Ed25519 key.
    static constexpr int kSignatureBytes = 64;

    enum class Result {
        Valid,
        Invalid,   // not the key's signature of these bytes
        BadKey,    // the key is not an Ed25519 public key in PEM
        NoLibrary, // libcrypto could not be loaded
    };

    // Whether signature is the key's signature of data. For BadKey and
    // NoLibrary, error (when given) says why, in Portuguese.
    static Result verify(const QByteArray& publicKeyPem, const QByteArray& data, const QByteArray& signature,
                         QString* error = nullptr);

    // Whether publicKeyPem is an Ed25519 public key libcrypto can use; when
    // not, error says why (BadKey or NoLibrary).
    static Result checkKey(const QByteArray& publicKeyPem, QString* error = nullptr);
};
