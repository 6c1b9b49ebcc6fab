/*
 * Checks and decrypts single pages of a keyed file with OpenSSL. The constructor derives the AES
 * key from the password's key text, and an HMAC key from that key and the file's salt. authentic
 * recomputes the page's HMAC-SHA1 over its encrypted bytes, IV and number. decrypted runs
 * AES-256-CBC over the encrypted bytes only after that check holds. The last kReserveSize bytes of
 * each page hold the 16-byte IV and then the 20-byte HMAC.
 */
#include "PageCipher.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstring>

#include "KeyDerivation.h"

namespace jet {

namespace {

constexpr int kIvSize = 16;
constexpr int kHmacSize = 20;
// The IV and the HMAC, rounded up to whole cipher blocks.
constexpr int kReserveSize = 48;
constexpr int kHmacKeyIterations = 2;
constexpr unsigned char kHmacSaltMask = 0x3a;

// Where the encrypted bytes of page pgno begin: the salt stays plain on page 1.
int dataOffset(uint32_t pgno) {
    return pgno == 1 ? PageCipher::kSaltSize : 0;
}

}  // namespace

PageCipher::PageCipher(const QString& password, const QByteArray& salt) {
    const QByteArray text = rawKeyText(password);
    // The first two characters and the last one of the key text are dropped, and the rest is read
    // as hex bytes.
    key_ = QByteArray::fromHex(text.mid(2, text.size() - 3));
    QByteArray hmacSalt = salt.left(kSaltSize);
    for (char& byte : hmacSalt) {
        byte = static_cast<char>(static_cast<unsigned char>(byte) ^ kHmacSaltMask);
    }
    // hmacKey_ is sized to key_, so the PBKDF2 run, with the masked salt and two rounds, yields
    // exactly as many bytes as the key has.
    hmacKey_.resize(key_.size());
    PKCS5_PBKDF2_HMAC_SHA1(key_.constData(), static_cast<int>(key_.size()),
                           reinterpret_cast<const unsigned char*>(hmacSalt.constData()),
                           static_cast<int>(hmacSalt.size()), kHmacKeyIterations,
                           static_cast<int>(hmacKey_.size()),
                           reinterpret_cast<unsigned char*>(hmacKey_.data()));
}

bool PageCipher::authentic(const char* page, uint32_t pgno) const {
    // On page 1 the signed bytes run from 16 to 991, on other pages from 0 to 991, and the stored
    // HMAC starts at byte 992.
    const int offset = dataOffset(pgno);
    // The encrypted bytes and the IV, then the page number in little-endian order.
    QByteArray signedBytes(page + offset, kPageSize - kReserveSize - offset + kIvSize);
    for (int shift = 0; shift < 32; shift += 8) {
        signedBytes.append(static_cast<char>((pgno >> shift) & 0xff));
    }
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macSize = 0;
    return HMAC(EVP_sha1(), hmacKey_.constData(), static_cast<int>(hmacKey_.size()),
                reinterpret_cast<const unsigned char*>(signedBytes.constData()),
                static_cast<size_t>(signedBytes.size()), mac, &macSize) != nullptr &&
           macSize >= kHmacSize &&
           std::memcmp(mac, page + kPageSize - kReserveSize + kIvSize, kHmacSize) == 0;
}

QByteArray PageCipher::decrypted(const char* page, uint32_t pgno) const {
    if (!authentic(page, pgno)) {
        return {};
    }
    const int offset = dataOffset(pgno);
    // This is 960 bytes on page 1 and 976 on other pages, both whole AES blocks, which is why
    // padding can be turned off.
    const int size = kPageSize - kReserveSize - offset;
    QByteArray plain(kPageSize, '\0');
    // The 16 bytes include the closing NUL. On pages other than 1 the decryption writes over them.
    std::memcpy(plain.data(), "SQLite format 3", 16);
    const auto* iv = reinterpret_cast<const unsigned char*>(page + kPageSize - kReserveSize);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int written = 0;
    int last = 0;
    const bool done =
        context != nullptr &&
        EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(key_.constData()), iv) == 1 &&
        EVP_CIPHER_CTX_set_padding(context, 0) == 1 &&
        EVP_DecryptUpdate(context, reinterpret_cast<unsigned char*>(plain.data() + offset),
                          &written, reinterpret_cast<const unsigned char*>(page + offset),
                          size) == 1 &&
        EVP_DecryptFinal_ex(
            context, reinterpret_cast<unsigned char*>(plain.data()) + offset + written, &last) == 1;
    EVP_CIPHER_CTX_free(context);
    // A failed cipher step gives an empty result, as a failed check does.
    return done ? plain : QByteArray();
}

}  // namespace jet
