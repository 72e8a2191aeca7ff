/*
 * Turns a Ticket into signed text and back, and makes the seeds and nonces. sign_ticket writes the
 * fields as JSON, encodes them in base64url and appends a MAC over a label and that encoded body;
 * open_ticket goes the other way and checks the MAC before it decodes the body. Nothing is kept
 * between calls: the caller passes the secret, and a ticket opens only under the one it was signed
 * with.
 */
#include "server/tickets.hpp"

#include <cstring>
#include <stdexcept>

#include <nlohmann/json.hpp>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include "platform/json_text.hpp"
#include "server/secrets.hpp"

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Six bits come out for each letter; a last short group is filled up with zero bits and no '='
// follows, so "A" becomes "QQ". Old bits shift out of the top of acc unharmed, since they have
// been written already.
std::string base64url(std::string_view bytes) {
    std::string out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (unsigned char c : bytes) {
        acc = (acc << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kAlphabet[(acc >> bits) & 63]);
        }
    }
    if (bits > 0) out.push_back(kAlphabet[(acc << (6 - bits)) & 63]);
    return out;
}

// One letter outside the alphabet, '=' included, refuses the whole text. An empty text gives an
// empty string, not none.
std::optional<std::string> from_base64url(std::string_view text) {
    std::string out;
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const auto at = kAlphabet.find(c);
        if (at == std::string_view::npos) return std::nullopt;
        acc = (acc << 6) | static_cast<std::uint32_t>(at);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xff));
        }
    }
    return out;
}

// A label of its own for each use of the secret, so no MAC of one use stands for another.
constexpr std::string_view kTicketLabel = "stackwell ticket\n";
constexpr std::string_view kDailyLabel = "stackwell daily seed\n";

}  // namespace

std::string hmac_sha256(std::string_view key, std::string_view message) {
    unsigned char out[32];
    unsigned int n = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
              message.size(), out, &n))
        throw std::runtime_error("HMAC-SHA256 failed in OpenSSL");
    // The length is passed because the MAC is raw bytes and may hold zeros.
    return std::string(reinterpret_cast<const char*>(out), n);
}

std::string sign_ticket(const Ticket& t, std::string_view secret) {
    const nlohmann::json fields = {{"id", t.id},         {"seed", t.seed},       {"mode", t.mode},
                                   {"player", t.player}, {"expires", t.expires}, {"day", t.day}};
    const std::string body = base64url(fields.dump());
    // The alphabet has no '.', so open_ticket can split the two halves at the first one.
    return body + "." + base64url(hmac_sha256(secret, std::string(kTicketLabel) + body));
}

// Answers for the signature and the fields' types; it does not look at whether the ticket has
// expired, was spent or belongs to the player who sent it.
std::optional<Ticket> open_ticket(std::string_view text, std::string_view secret) {
    const auto dot = text.find('.');
    if (dot == std::string_view::npos || text.size() > 2048) return std::nullopt;
    const std::string_view body = text.substr(0, dot);
    const std::optional<std::string> mac = from_base64url(text.substr(dot + 1));
    if (!mac || !same_secret(*mac, hmac_sha256(secret, std::string(kTicketLabel) + std::string(body)))) return std::nullopt;
    const std::optional<std::string> json = from_base64url(body);
    std::string why;
    const std::optional<nlohmann::json> j = json ? parse_json(*json, why) : std::nullopt;
    // Signed by us, so well formed; looked at all the same.
    if (!j || !j->is_object()) return std::nullopt;
    // A missing field or one of the wrong type throws, and comes out as none.
    try {
        return Ticket{j->at("id").get<std::string>(),        j->at("seed").get<std::uint64_t>(),
                      j->at("mode").get<std::string>(),      j->at("player").get<std::int64_t>(),
                      j->at("expires").get<std::int64_t>(), j->at("day").get<std::string>()};
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::uint64_t random_seed() {
    std::uint64_t v = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&v), sizeof v) != 1) throw std::runtime_error("no random bytes from OpenSSL");
    // kMaxSeed is 53 one bits, so the mask leaves each seed as likely as another.
    return v & kMaxSeed;
}

std::string random_nonce() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes from OpenSSL");
    // 16 bytes make 22 letters.
    return base64url(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

std::uint64_t daily_seed(std::string_view day, std::string_view secret) {
    const std::string mac = hmac_sha256(secret, std::string(kDailyLabel) + std::string(day));
    std::uint64_t v = 0;
    // The first 8 of the MAC's 32 bytes: the same day and secret give the same seed, so none has
    // to be stored.
    std::memcpy(&v, mac.data(), sizeof v);
    return v & kMaxSeed;
}
