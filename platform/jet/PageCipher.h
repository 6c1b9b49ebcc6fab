#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace jet {

// The pages of a keyed database file as openKeyed has the engine write them (the SQLCipher
// 3 layout): each page encrypted with the key, then its IV and a HMAC whose key comes from
// the key and the file's salt, the first 16 bytes of the file. A page image from a journal
// or a log authenticates only under the key and salt of the file it was written for.
class PageCipher {
  public:
    static constexpr int kPageSize = 1024;
    static constexpr int kSaltSize = 16;

    // The cipher of the file keyed with password whose first bytes are salt.
    PageCipher(const QString& password, const QByteArray& salt);

    // Whether the image of kPageSize bytes authenticates as page pgno of the file.
    bool authentic(const char* page, uint32_t pgno) const;
    // The page's plain bytes (on page 1 the salt's place holds the engine's header text);
    // empty when it does not authenticate.
    QByteArray decrypted(const char* page, uint32_t pgno) const;

  private:
    QByteArray key_;
    QByteArray hmacKey_;
};

}  // namespace jet
