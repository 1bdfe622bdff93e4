// The logic of the "Program Information" dialog: one service of a navigator item's list, or a
// new one put into a transponder's list. The dialog shows `values`, hands back what the user
// typed, and shows the form's refusals; a script fills the same values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "database/audio_pids.hpp"
#include "database/channel_database.hpp"
#include "editing/form_input.hpp"

namespace kestravin {

enum class ServiceEditMode { Append = 0, Edit = 1, Insert = 2 };

inline constexpr int kChannelNameLimit = 17;
inline constexpr ComboRow kChannelTypes[] = {{1, "TV"}, {0, "Radio"}};
inline constexpr ComboRow kScrambleChoices[] = {{0, "No"}, {1, "Yes"}};

// The boxes a refusal can put the focus into.
enum ServiceBox {
  kChannelNameBox,
  kServiceIdBox,
  kVideoPidBox,
  kAudio1Box,
  kAudio2Box,
  kAudio3Box,
  kPcrPidBox
};

// What the dialog's controls hold; the number boxes keep the text as typed.
struct ServiceValues {
  std::string name;
  int typeRow = 0;  // row of kChannelTypes, -1 for none
  std::string serviceId;
  std::string videoPid;
  std::string audio1;
  std::string audio2;
  std::string audio3;
  std::string pcrPid;
  std::uint8_t favorites = 0;  // button k sets bit k - 1
  int scrambleRow = 0;         // row of kScrambleChoices, -1 for none
  bool typeEnabled = true;
  bool videoPidEnabled = true;
};

// Creates a service in `owner`'s list at `position` from the built-in default service record,
// with the first free order number and the links of the owner; its slot, or -1 when the area
// has no room.
int InsertService(ChannelDatabase& db, ItemId owner, int position);

class ServiceForm {
 public:
  // `selected_position` is the list position of the selected row (Edit and Insert).
  ServiceForm(ChannelDatabase& db, ItemId owner, int selected_position, ServiceEditMode mode);

  ServiceValues values;

  ServiceEditMode Mode() const { return mode_; }
  int Position() const { return position_; }
  // Edit reloads the record; Append and Insert restore the new-service defaults.
  void Reset();
  // The user picked a "Channel Type" row.
  void ChooseType(int row);
  // The user changed the service ID text.
  void ServiceIdEdited();
  // The checks of OK in their order; nothing when the dialog may close.
  std::optional<FormMessage> Accept();
  // Writes the accepted values (creating the service first in Append and Insert); false when
  // there is no record to write to.
  bool Write();
  // The service the last Write created (Append and Insert); -1 before, or in Edit.
  int CreatedSlot() const { return created_; }

 private:
  struct Numbers {
    std::uint32_t serviceId = 0;
    std::int32_t videoPid = 0, audio1 = 0, audio2 = 0, audio3 = 0, pcrPid = 0;
  };

  void SetDefaults();
  void Load();
  void ApplyFilter();
  int Slot() const;
  int Column(const char* name) const;
  std::optional<std::string> Read(const char* name) const;
  std::optional<std::int32_t> ReadNumber(const char* name) const;
  std::optional<FormMessage> TakeNumbers();
  std::optional<FormMessage> CheckPids() const;
  std::optional<FormMessage> CheckAudioGap() const;
  std::optional<FormMessage> CheckFieldRanges() const;
  void WriteField(int slot, const char* name, const std::string& text);
  void WriteAudioCount(int slot, const AudioPresence& present);

  ChannelDatabase& db_;
  ItemId owner_;
  ServiceEditMode mode_;
  int position_ = 0;
  Numbers numbers_;
  int created_ = -1;
};

}  // namespace kestravin
