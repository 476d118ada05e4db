#pragma once

#include <QByteArray>
#include <QString>

// Ed25519 signatures of update downloads (libsodium). Any thread.

inline constexpr qsizetype updatePublicKeyBytes = 32;
inline constexpr qsizetype updateSignatureBytes = 64;

// True only when `signature` is a valid Ed25519 signature by `publicKey` of the whole file at
// `path`. A key or signature of the wrong size, an unreadable or empty file, or a failure to start
// libsodium all give false.
bool verifyUpdateSignature(const QString& path, const QByteArray& signature, const QByteArray& publicKey);
