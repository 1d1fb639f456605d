/*
 * Checks Ed25519 public keys and detached signatures through libcrypto, loaded at run time with
 * its functions looked up by name rather than linked. libCrypto loads the library and resolves the
 * whole function table on its first call. checkKey and verify both go through readKey, report
 * NoLibrary or BadKey with a Portuguese reason, and clear libcrypto's error queue after their key
 * and signature calls. Keys and digest contexts live in unique_ptrs whose deleters call back into
 * the same table.
 */
#include "UpdateSignature.h"
#include "framework/platform/LibrarySymbol.h"

#include <QLibrary>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

// The functions used, listed once: each is a member, resolved by name.
#define VARNEL_CRYPTO_FUNCTIONS(X) \
    X(BIO_new_mem_buf) \
    X(BIO_free) \
    X(PEM_read_bio_PUBKEY) \
    X(EVP_PKEY_get_id) \
    X(EVP_PKEY_free) \
    X(EVP_MD_CTX_new) \
    X(EVP_MD_CTX_free) \
    X(EVP_DigestVerifyInit) \
    X(EVP_DigestVerify) \
    X(ERR_clear_error)

// Each member is a function pointer typed after the libcrypto function of the same name, and stays
// null until it is resolved.
struct LibCrypto {
#define VARNEL_CRYPTO_MEMBER(name) decltype(&::name) name = nullptr;
    VARNEL_CRYPTO_FUNCTIONS(VARNEL_CRYPTO_MEMBER)
#undef VARNEL_CRYPTO_MEMBER
    QString error; // why it could not be loaded; empty once loaded
};

// tried makes the load and lookup happen once, even when they fail, so later calls get the same
// error without retrying.
const LibCrypto& libCrypto() {
#ifdef Q_OS_WIN
    static QLibrary library(QStringLiteral("libcrypto-3-x64"));
#else
    // Major version 3 makes QLibrary look for libcrypto.so.3 on Unix.
    static QLibrary library(QStringLiteral("crypto"), 3);
#endif
    static LibCrypto api;
    static bool tried = false;
    if (!tried) {
        tried = true;
        bool missing = false;
// missing is shared by every lookup; once any reports it, error is set and both public calls stop
// at NoLibrary.
#define VARNEL_CRYPTO_RESOLVE(name) fw::resolveSymbol(library, #name, api.name, missing);
        VARNEL_CRYPTO_FUNCTIONS(VARNEL_CRYPTO_RESOLVE)
#undef VARNEL_CRYPTO_RESOLVE
        if (missing)
            api.error = QStringLiteral("a biblioteca de criptografia (libcrypto) não pôde ser carregada: %1")
                            .arg(library.errorString());
    }
    return api;
}

// libcrypto's objects, freed by its own functions.
struct KeyFree {
    const LibCrypto* api;
    void operator()(EVP_PKEY* key) const { api->EVP_PKEY_free(key); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

struct ContextFree {
    const LibCrypto* api;
    void operator()(EVP_MD_CTX* context) const { api->EVP_MD_CTX_free(context); }
};

// The key in PEM, when it is an Ed25519 public key.
Key readKey(const LibCrypto& api, const QByteArray& pem) {
    // Starts null with the deleter already bound, so the early returns free nothing.
    Key key(nullptr, KeyFree{&api});
    // The cap also keeps the int cast below in range.
    if (pem.isEmpty() || pem.size() > 64 * 1024)
        return key;
    BIO* bio = api.BIO_new_mem_buf(pem.constData(), int(pem.size()));
    if (!bio)
        return key;
    // No password callback or passphrase: only an unencrypted public key is read.
    key.reset(api.PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr));
    api.BIO_free(bio);
    // Keys of any other type are freed here, so callers see them as BadKey.
    if (key && api.EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        key.reset();
    return key;
}

// Writes the reason only when the caller asked for one.
UpdateSignature::Result failure(UpdateSignature::Result result, const QString& why, QString* error) {
    if (error)
        *error = why;
    return result;
}

const QString kNotAKey = QStringLiteral("não é uma chave pública Ed25519 em PEM");

} // namespace

UpdateSignature::Result UpdateSignature::checkKey(const QByteArray& publicKeyPem, QString* error) {
    const LibCrypto& api = libCrypto();
    if (!api.error.isEmpty())
        return failure(Result::NoLibrary, api.error, error);
    // The key is built only to be tested and is freed at once.
    const bool usable = readKey(api, publicKeyPem) != nullptr;
    // Leave nothing in the thread's error queue for Qt's own TLS code to find.
    api.ERR_clear_error();
    return usable ? Result::Valid : failure(Result::BadKey, kNotAKey, error);
}

UpdateSignature::Result UpdateSignature::verify(const QByteArray& publicKeyPem, const QByteArray& data,
                                                const QByteArray& signature, QString* error) {
    const LibCrypto& api = libCrypto();
    if (!api.error.isEmpty())
        return failure(Result::NoLibrary, api.error, error);
    const Key key = readKey(api, publicKeyPem);
    if (!key) {
        api.ERR_clear_error();
        return failure(Result::BadKey, kNotAKey, error);
    }
    // A wrong length is Invalid without calling libcrypto, and error is left untouched.
    if (signature.size() != kSignatureBytes)
        return Result::Invalid;
    // Ed25519 signs the message itself, with no digest chosen by the caller.
    const std::unique_ptr<EVP_MD_CTX, ContextFree> context(api.EVP_MD_CTX_new(), ContextFree{&api});
    // Short-circuits: a failed context or init also ends as Invalid, with no message. The one-shot
    // EVP_DigestVerify is used because Ed25519 cannot be fed in pieces.
    const bool valid =
        context && api.EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
        api.EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                             size_t(signature.size()), reinterpret_cast<const unsigned char*>(data.constData()),
                             size_t(data.size())) == 1;
    api.ERR_clear_error();
    return valid ? Result::Valid : Result::Invalid;
}
