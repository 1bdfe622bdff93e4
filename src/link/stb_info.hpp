// What the receiver says about itself in its reply to "version\r": the flash type and the
// chunk table of its flash.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestravin {

inline constexpr std::size_t kMaxInfoPayload = 6400;

// One chunk of the receiver's flash; the texts are cut to 15 characters.
struct ChunkRecord {
  std::uint32_t id = 0;
  std::uint32_t length = 0;
  std::uint32_t next = 0;
  std::uint32_t crc = 0;
  std::string name;
  std::string text2;
  std::string text3;
};

struct StbInfo {
  std::uint8_t flashType = 0;
  std::uint8_t secondCode = 0;
  std::uint32_t flashSize = 0;
  std::vector<ChunkRecord> chunks;  // in receiver order
};

// The flash size of a type code; nothing for 0 and for 17 and above.
std::optional<std::uint32_t> FlashSizeOfType(std::uint8_t code);

// The payload of the information reply: type, second code, then whole 128-byte chunk
// headers (trailing bytes ignored). Nothing when the payload is shorter than its two codes
// or the type is unknown.
std::optional<StbInfo> ParseStbInfo(std::span<const std::uint8_t> payload);

}  // namespace kestravin
