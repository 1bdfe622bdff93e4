/*
 * Holds the table of simulator faults, one entry per Fault value before kCount and in enum order,
 * each with the name given to --fault and a text saying what the receiver then does. AllFaults
 * exposes the whole table for listing, and ParseFault maps a command-line name back to its value.
 */
#include "fault.hpp"

#include <array>

namespace kestravin::stbsim {
namespace {

// Sized by kCount, so a table with more entries than the enum does not compile; ParseFault returns
// the first match, so each name must be unique.
constexpr std::array<FaultInfo, static_cast<std::size_t>(Fault::kCount)> kFaults{{
    {Fault::kNoEcho, "no-echo",
     "echoes nothing at all, so every identification fails; commands are still carried out"},
    {Fault::kBadEcho, "bad-echo",
     "after a successful identification, echoes the first character of every command line "
     "with its 0x20 bit flipped (v comes back as V); the rest of the line echoes as usual"},
    {Fault::kGarbage, "garbage",
     "once per run: when the first byte arrives, sends 40 bytes of line noise before echoing "
     "it, so the first identification fails and the PC's retry has to drain the noise"},
    {Fault::kBlockErrorOnce, "block-error-once",
     "answers E to the first delivery of the first block of every transfer, whatever its CRC; "
     "the resent block is checked as usual"},
    {Fault::kBlockErrorTwice, "block-error-twice",
     "answers E to every delivery of the first block of the first transfer"},
    {Fault::kBadInfoCrc, "bad-info-crc",
     "sends the information block with the lowest bit of its CRC flipped"},
    {Fault::kBadDumpCrc, "bad-dump-crc", "sends the dump with the lowest bit of its CRC flipped"},
    {Fault::kUnknownFlashType, "unknown-flash-type",
     "reports flash type code 0 in the information block, whatever --flash-type says"},
    {Fault::kBurnError, "burn-error",
     "after O and the B reports of the first half of the image, sends E and eight bytes whose "
     "second to seventh are the failing flash address as six hex digits; the flash file is "
     "left as it was"},
    {Fault::kStall, "stall",
     "once per run: in the first transfer, stops answering when the second block (or the "
     "only one) has arrived; in a dump, stops after half of the flash bytes. Every byte after "
     "that is read and dropped, nothing is sent, the line stays open, until the PC closes "
     "the line; the exit sequence still ends the session"},
    {Fault::kHangUp, "hangup",
     "in the first transfer, when the second block (or the only one) has arrived, closes the "
     "line without answering and ends the simulator; the flash file is left as it was"},
    {Fault::kFlippedByte, "flipped-byte",
     "every burn reports success, but the middle byte of the contents of the first chunk that "
     "came over the line is stored with its lowest bit flipped, in the flash file too; a dump "
     "sends the flash as stored"},
    {Fault::kSilentAfterReboot, "silent-after-reboot",
     "after a reboot, keeps the line open but never answers again, as a receiver that does "
     "not start up; every byte is read and dropped, the exit sequence still ends the session"},
}};

}  // namespace

// A view over the static table, valid for the whole run, with entries in enum order.
std::span<const FaultInfo> AllFaults() {
  return kFaults;
}

// Linear search by exact, case-sensitive name: "hangup" gives kHangUp, while "HangUp" or "hang-up"
// gives nothing.
std::optional<Fault> ParseFault(std::string_view name) {
  for (const auto& info : kFaults) {
    if (info.name == name) return info.fault;
  }
  // An unknown name ends here with no value, and so does an empty one, since no entry has an empty
  // name.
  return std::nullopt;
}

}  // namespace kestravin::stbsim
