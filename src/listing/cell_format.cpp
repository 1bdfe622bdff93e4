/*
 * Turns a raw service field text into the cell the list shows, with the column position choosing
 * the form. Type and scramble become choice words, favourites become a group mask, and the
 * transponder becomes a name built from the TP and satellite records read through the database.
 * Any other position passes the text through unchanged.
 */
#include "listing/cell_format.hpp"

#include <charconv>
#include <cstdint>

namespace kestravin {
namespace {

constexpr int kTypePos = 2;
constexpr int kFavouritesPos = 9;
constexpr int kScramblePos = 10;
constexpr int kTransponderPos = 11;
constexpr int kFavouriteGroups = 8;

// Field texts are "%d" decimal; anything else counts as 0, as with the receiver's tools.
std::int32_t LeadingNumber(std::string_view text) {
  std::int32_t value = 0;
  // from_chars stops at the first non-digit and leaves value at 0 when no number starts the text:
  // "12ab" gives 12, while " 12" and "" give 0.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The cell for the values "0" and "1"; empty for any other value.
std::string ZeroOrOne(std::string_view value, const char* zero, const char* one) {
  if (value == "0") return zero;
  if (value == "1") return one;
  return {};
}

std::string FavouriteGroups(std::int32_t bits) {
  std::string cell;
  for (int group = 0; group < kFavouriteGroups; ++group) {
    // Bit n set shows digit n + 1, and a clear bit shows '_', each followed by a space: 5 gives "1
    // _ 3 _ _ _ _ _ ".
    cell += (bits >> group & 1) != 0 ? static_cast<char>('1' + group) : '_';
    cell += ' ';
  }
  return cell;
}

// The service's "Transponder" is a TP slot, and that TP's "sat_id" a satellite slot.
std::string TransponderCell(ChannelDatabase& db, std::int32_t tp_slot) {
  const auto frq = db.ReadNumberByName(NodeKind::Transponder, tp_slot, "frq");
  const auto pol = db.ReadNumberByName(NodeKind::Transponder, tp_slot, "pol");
  const auto sym = db.ReadNumberByName(NodeKind::Transponder, tp_slot, "sym");
  const auto sat_slot =
      db.ReadNumber(NodeKind::Transponder, tp_slot, db.CachedIndex(CachedField::TpSatelliteId));
  // Any unreadable part, or a missing satellite name column, gives an empty cell.
  if (!frq || !pol || !sym || !sat_slot) return {};
  const int name_column = db.CachedIndex(CachedField::SatelliteName);
  if (name_column < 0) return {};
  const auto name = db.Fields().ReadColumn(NodeKind::Satellite, *sat_slot, name_column);
  if (!name) return {};
  // A nonzero pol is shown as V: frq 11778, pol 1 and sym 27500 give "TP_11778_V_27500 (name)".
  return "TP_" + std::to_string(*frq) + (*pol != 0 ? "_V_" : "_H_") + std::to_string(*sym) + " (" +
         *name + ")";
}

}  // namespace

std::string FormatCell(ChannelDatabase& db, std::string_view value, int pos) {
  switch (pos) {
    case kTypePos:
      return ZeroOrOne(value, "Radio", "TV");
    case kFavouritesPos:
      return FavouriteGroups(LeadingNumber(value));
    case kScramblePos:
      return ZeroOrOne(value, "No", "Yes");
    case kTransponderPos:
      return TransponderCell(db, LeadingNumber(value));
    default:
      return std::string(value);
  }
}

bool ShowsChoiceWord(int pos) {
  // Only type and scramble qualify; the favourites and transponder cells count as data.
  return pos == kTypePos || pos == kScramblePos;
}

}  // namespace kestravin
