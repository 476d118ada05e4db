/*
 * Checks a downloaded file against a detached Ed25519 signature with libsodium, reading the file
 * through a memory mapping instead of into a buffer.
 */
#include "UpdateSignature.h"

#include <QFile>

#include <sodium.h>

bool verifyUpdateSignature(const QString& path, const QByteArray& signature, const QByteArray& publicKey) {
    // sodium_init returns 1 when libsodium was started before, so only a negative result counts as
    // failure.
    if (signature.size() != updateSignatureBytes || publicKey.size() != updatePublicKeyBytes ||
        sodium_init() < 0) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0) {
        return false;
    }
    // Ed25519 signs the whole message in one piece; mapping the file spares a copy of a large image.
    const qint64 size = file.size();
    const uchar* data = file.map(0, size);
    if (data == nullptr) {
        return false;
    }
    const bool valid =
        crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()), data,
                                    static_cast<unsigned long long>(size),
                                    reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
    file.unmap(const_cast<uchar*>(data));
    return valid;
}
