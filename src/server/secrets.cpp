/*
 * Makes random tokens and move codes, hashes and compares secrets, and seals text with AES-256-GCM
 * through OpenSSL. seal() and open_sealed() derive the same key from the secret and agree on one
 * layout: 12 bytes of IV, the ciphertext, as long as the plain text, then 16 bytes of tag. A
 * failure to draw random bytes or to seal throws, while a failure to open gives none.
 */
#include "server/secrets.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace {

constexpr std::size_t kIvBytes = 12, kTagBytes = 16;

void random_bytes(unsigned char* out, std::size_t n) {
    if (RAND_bytes(out, static_cast<int>(n)) != 1) throw std::runtime_error("no random bytes from OpenSSL");
}

// The fixed prefix keeps the key apart from the plain sha256() of the secret; the 32 bytes are
// what AES-256 takes.
std::string sealing_key(std::string_view secret) { return sha256("stackwell kept answer\n" + std::string(secret)); }

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

}  // namespace

std::string new_token() {
    std::array<unsigned char, 32> bytes{};
    random_bytes(bytes.data(), bytes.size());
    // 32 bytes make 44 characters of base64, and one more holds the zero byte EVP_EncodeBlock
    // writes at the end. The resize drops that byte and the loop one '=', leaving 43.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(n));
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (char& c : text) c = c == '+' ? '-' : c == '/' ? '_' : c;
    return text;
}

std::string new_move_code() {
    std::string code;
    // A byte past the last whole multiple of the alphabet's size is drawn again, so that
    // every letter is as likely as every other.
    constexpr unsigned kFair = 256 / kMoveCodeLetters.size() * kMoveCodeLetters.size();
    while (code.size() < kMoveCodeLength) {
        unsigned char byte = 0;
        random_bytes(&byte, 1);
        // With 31 letters kFair is 248: bytes 248 to 255 are dropped, and 40 gives index 40 - 31 =
        // 9, a B.
        if (byte < kFair) code += kMoveCodeLetters[byte % kMoveCodeLetters.size()];
    }
    return code;
}

std::string sha256(std::string_view bytes) {
    std::string digest(SHA256_DIGEST_LENGTH, '\0');
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
           reinterpret_cast<unsigned char*>(digest.data()));
    return digest;
}

bool same_secret(std::string_view a, std::string_view b) {
    // Only a difference in length returns early.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string seal(std::string_view secret, std::string_view plain) {
    const std::string key = sealing_key(secret);
    std::string out(kIvBytes + plain.size() + kTagBytes, '\0');
    auto* iv = reinterpret_cast<unsigned char*>(out.data());
    // GCM breaks if an IV is used twice with one key, so each sealing draws its own and stores it
    // in front.
    random_bytes(iv, kIvBytes);
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int n = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                                   reinterpret_cast<const unsigned char*>(key.data()), iv) != 1 ||
        EVP_EncryptUpdate(ctx.get(), iv + kIvBytes, &n, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), iv + kIvBytes + n, &n) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, iv + kIvBytes + plain.size()) != 1)
        throw std::runtime_error("OpenSSL could not seal an answer");
    return out;
}

std::optional<std::string> open_sealed(std::string_view secret, std::string_view sealed) {
    // Guards the subtraction below, which is unsigned and would wrap.
    if (sealed.size() < kIvBytes + kTagBytes) return std::nullopt;
    const std::string key = sealing_key(secret);
    const auto* iv = reinterpret_cast<const unsigned char*>(sealed.data());
    const std::size_t length = sealed.size() - kIvBytes - kTagBytes;
    std::string plain(length, '\0');
    std::array<unsigned char, kTagBytes> tag{};
    std::copy_n(iv + kIvBytes + length, kTagBytes, tag.begin());
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int n = 0;
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    // The tag has to be set before the final call, which checks it; until that passes, `plain` is
    // unproven and is not returned.
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                           iv) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out, &n, iv + kIvBytes, static_cast<int>(length)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + n, &n) != 1)
        return std::nullopt;
    return plain;
}
