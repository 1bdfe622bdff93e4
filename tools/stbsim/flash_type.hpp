// Flash type codes the receiver reports in its information block, and their flash sizes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kestravin::stbsim {

inline constexpr std::uint32_t kLargestFlashSize = 0x200000;

// The size of a known code (1 to 16); nothing for 0 and 17 and above.
std::optional<std::uint32_t> FlashSizeOfType(unsigned code);

// The smallest code whose flash holds `bytes`; nothing when no flash is that large.
std::optional<unsigned> SmallestFlashTypeFor(std::size_t bytes);

}  // namespace kestravin::stbsim
