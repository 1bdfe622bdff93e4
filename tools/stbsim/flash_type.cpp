/*
 * Maps receiver flash type codes to flash sizes in three groups of 512 KiB, 1 MiB and 2 MiB, and
 * picks the smallest code whose size holds a given byte count.
 */
#include "flash_type.hpp"

namespace kestravin::stbsim {

std::optional<std::uint32_t> FlashSizeOfType(unsigned code) {
  switch (code) {
    case 1:
    case 2:
    case 7:
    case 10:
      return 0x80000;
    case 3:
    case 4:
    case 8:
    case 9:
    case 11:
    case 13:
      return 0x100000;
    case 5:
    case 6:
    case 12:
    case 14:
    case 15:
    case 16:
      return 0x200000;
    default:
      return std::nullopt;
  }
}

std::optional<unsigned> SmallestFlashTypeFor(std::size_t bytes) {
  // 1, 3 and 5 are the first codes of each size.
  for (const unsigned code : {1u, 3u, 5u}) {
    // For 0x90000 bytes, code 1 is too small and 3 is returned; above 0x200000 no code fits.
    if (bytes <= *FlashSizeOfType(code)) return code;
  }
  return std::nullopt;
}

}  // namespace kestravin::stbsim
