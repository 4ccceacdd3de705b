/*
 * Hashes a string of bytes in one pass with Nettle and returns the digest as hex text.
 */
#include "frontend/common/sha256.h"

#include <nettle/sha2.h>

#include <array>

namespace seaward {

std::string sha256Hex(std::string_view bytes) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t b : digest) {
        // High half first: 0x3f gives "3" and then "f".
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

}  // namespace seaward
