// kivara-update-sign: makes the Ed25519 key pair that Kivara's updates are signed with, and signs
// release files for the update feed. The public key is built into Kivara
// (-DKIVARA_UPDATE_PUBLIC_KEY=…); the secret key stays with whoever publishes releases.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <sodium.h>

namespace {

// Printed to stdout for -h or --help, and to stderr for any other command line that matches no
// command.
const char* const usage =
    "Usage: kivara-update-sign generate-key SECRET_KEY_FILE\n"
    "       kivara-update-sign public-key SECRET_KEY_FILE\n"
    "       kivara-update-sign sign SECRET_KEY_FILE FILE\n"
    "\n"
    "generate-key  writes a new secret key to SECRET_KEY_FILE (readable by you only; an existing\n"
    "              file is never replaced) and prints the public key to build Kivara with\n"
    "public-key    prints the public key of SECRET_KEY_FILE\n"
    "sign          prints the enclosure attributes of FILE for the update feed: its signature\n"
    "              (sparkle:edSignature) and its length\n";

// Writes the message after the program's name on stderr and returns 1, so a caller can end with
// `return fail(...)` as its exit status.
int fail(const QString& message) {
    std::fprintf(stderr, "kivara-update-sign: %s\n", qPrintable(message));
    return 1;
}

// Reads the base64 text that generateKey writes. Trimming drops the trailing newline. With
// AbortOnBase64DecodingErrors a malformed file decodes to nothing, so it fails the size check just
// as a key of the wrong length does.
bool readSecretKey(const QString& path, QByteArray& key, QString& problem) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    key = QByteArray::fromBase64(file.readAll().trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (key.size() != crypto_sign_SECRETKEYBYTES) {
        problem = path + QStringLiteral(" is not a secret key made by kivara-update-sign.");
        return false;
    }
    return true;
}

// A libsodium Ed25519 secret key holds the public key in its second half, and sk_to_pk copies it
// out, so no public key file is needed. secretKey must be crypto_sign_SECRETKEYBYTES long, as
// readSecretKey ensures.
QByteArray publicKeyOf(const QByteArray& secretKey) {
    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, '\0');
    crypto_sign_ed25519_sk_to_pk(reinterpret_cast<unsigned char*>(publicKey.data()),
                                 reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return publicKey;
}

int generateKey(const QString& path) {
    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey(crypto_sign_SECRETKEYBYTES, '\0');
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                        reinterpret_cast<unsigned char*>(secretKey.data()));
    QFile file(path);
    // NewOnly makes open fail when the path already exists. The owner-only permissions are set
    // before any byte of the key is written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) {
        return fail(path + QStringLiteral(": ") + file.errorString());
    }
    const QByteArray text = secretKey.toBase64() + '\n';
    // The raw key bytes are wiped as soon as their base64 text exists.
    sodium_memzero(secretKey.data(), static_cast<size_t>(secretKey.size()));
    // A short write or a failed flush removes the file, so a later generate-key on the same path
    // is not refused by NewOnly.
    if (file.write(text) != text.size() || !file.flush()) {
        const QString problem = file.errorString();
        file.remove();
        return fail(path + QStringLiteral(": ") + problem);
    }
    // The public key is printed only once the secret key is saved.
    std::printf("%s\n", publicKey.toBase64().constData());
    return 0;
}

int printPublicKey(const QString& path) {
    QByteArray secretKey;
    QString problem;
    if (!readSecretKey(path, secretKey, problem)) {
        return fail(problem);
    }
    std::printf("%s\n", publicKeyOf(secretKey).toBase64().constData());
    return 0;
}

int sign(const QString& keyPath, const QString& path) {
    QByteArray secretKey;
    QString problem;
    if (!readSecretKey(keyPath, secretKey, problem)) {
        return fail(problem);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(path + QStringLiteral(": ") + file.errorString());
    }
    const qint64 size = file.size();
    // The whole file is mapped rather than read. A zero-length file cannot be mapped, so size 0
    // skips the map and is reported like a failed map.
    const uchar* data = size > 0 ? file.map(0, size) : nullptr;
    if (data == nullptr) {
        return fail(path + QStringLiteral(" is empty or cannot be read."));
    }
    QByteArray signature(crypto_sign_BYTES, '\0');
    // The detached signature is crypto_sign_BYTES long and covers the file's exact bytes. The
    // signed-length output is null because that length is fixed.
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr, data,
                         static_cast<unsigned long long>(size),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    sodium_memzero(secretKey.data(), static_cast<size_t>(secretKey.size()));
    // For a 1048576-byte file this prints sparkle:edSignature="…" length="1048576", ready to paste
    // into the feed's enclosure.
    std::printf("sparkle:edSignature=\"%s\" length=\"%lld\"\n", signature.toBase64().constData(),
                static_cast<long long>(size));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // sodium_init must come before any other libsodium call. It returns 1 when libsodium is
    // already set up, so only a negative result is a failure.
    if (sodium_init() < 0) {
        return fail(QStringLiteral("libsodium could not start."));
    }
    // Each command needs an exact argument count. A known command with the wrong count falls
    // through to the usage text and exit status 2, which is kept apart from 1 for failures.
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (command == QLatin1String("generate-key") && argc == 3) {
        return generateKey(QFile::decodeName(argv[2]));
    }
    if (command == QLatin1String("public-key") && argc == 3) {
        return printPublicKey(QFile::decodeName(argv[2]));
    }
    if (command == QLatin1String("sign") && argc == 4) {
        return sign(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));
    }
    if (command == QLatin1String("-h") || command == QLatin1String("--help")) {
        std::fputs(usage, stdout);
        return 0;
    }
    std::fputs(usage, stderr);
    return 2;
}
