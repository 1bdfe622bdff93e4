// The editor's in-memory channel database: the records of satellites, transponders and
// services in one record area addressed by slot tables, the id maps, the service order, and
// the navigator tree whose items refer to the records.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/navigator_tree.hpp"
#include "database/undo_history.hpp"
#include "image/database_image.hpp"
#include "support/prompter.hpp"
#include "template/field_access.hpp"
#include "template/field_codec.hpp"
#include "template/record_template.hpp"

namespace kestravin {

inline constexpr const char* kAllServicesLabel = "All Services";
inline constexpr const char* kSatelliteRootLabel = "Satellite Information";

// The fields the database looks up by name in the column lists, cached until a file is opened.
enum class CachedField {
  SatelliteName,
  SatelliteId,
  TpSatelliteId,
  TpId,
  ServiceSatelliteId,
  ServiceTpId
};

struct FreeOrder {
  int free = -1;  // lowest order number in 0..max that no service holds, or -1
  int max = 0;    // highest order number held, 0 when there are no services
};

// What the open view of the database remembers besides the records.
struct ViewState {
  bool modified = false;
  bool withoutOrder = true;          // services carry no stored order number
  bool renumberOnRearrange = false;  // Rearrange numbers services 0..n-1 in slot order
  bool userChunkLoaded = false;
  int serviceTypeFilter = 2;  // 0 radio, 1 TV, 2 both
};

class ChannelDatabase {
 public:
  explicit ChannelDatabase(Prompter& prompter) : prompter_(prompter) {}

  RecordTemplate& Template() { return template_; }
  const RecordTemplate& Template() const { return template_; }
  DatabaseImage& Image() { return image_; }
  const DatabaseImage& Image() const { return image_; }
  RecordArea& Area() { return image_.Area(); }
  const RecordArea& Area() const { return image_.Area(); }
  NavigatorTree& Navigator() { return navigator_; }
  const NavigatorTree& Navigator() const { return navigator_; }
  Prompter& Messages() { return prompter_; }
  UndoHistory& History() { return history_; }
  const UndoHistory& History() const { return history_; }
  // Which transponder ids (0) and satellite ids (1) are taken, one byte an id.
  std::array<std::vector<std::uint8_t>, 2>& IdMaps() { return idMaps_; }
  const std::array<std::vector<std::uint8_t>, 2>& IdMaps() const { return idMaps_; }
  FieldAccess Fields() const;

  ViewState view;

  // Clears the per-view state, the id maps, the field cache, the used bytes and the undo
  // history; the record area itself is re-created by the open flows.
  void ResetDatabase();
  // Deletes every navigator item (freeing their slots) and the id maps.
  void ClearNavigator();

  // A zeroed node of record size + 2 bytes placed at the used end; its slot, or -1.
  int AllocNode(NodeKind kind);
  void FreeNode(NodeKind kind, int slot);
  // To be called after the slot tables were written other than through AllocNode, FreeNode
  // and the compaction (a restored snapshot): AllocNode looks for their free tails again.
  void TablesReplaced();
  // The record bytes of a used slot (without the order word), empty when there is none.
  std::span<std::uint8_t> RecordBytes(NodeKind kind, int slot);
  std::span<const std::uint8_t> RecordBytes(NodeKind kind, int slot) const;

  // Compacts the area: satellites, transponders, then services with their order words.
  bool Rearrange();
  // Compacts into image form: no order words, the service table indexed by order number.
  // `slot_map`, when given, receives for each former service slot its new slot (or -1).
  bool PackForImage(std::vector<int>* slot_map = nullptr);

  int AllocateId(NodeKind kind);
  void MarkId(NodeKind kind, int id);
  void RebuildIdMaps();
  bool IdTaken(NodeKind kind, int id) const;

  std::optional<std::int16_t> OrderOf(NodeKind kind, int slot) const;
  bool SetOrder(NodeKind kind, int slot, std::int16_t order);
  bool SwapOrder(NodeKind kind, int a, int b);
  FreeOrder FirstFreeOrder() const;
  void CloseOrderGaps();
  // Sorts service slots by order number; false on two equal numbers ("Order Error!") or a
  // free slot.
  bool SortByOrder(NodeServiceList& list);

  // Every used service slot in slot order, audio PIDs normalised by "audio_count" and order
  // gaps closed on the way.
  NodeServiceList BuildAllServicesList();
  // The same list placed by order number, as "All Services" shows it.
  NodeServiceList AllServicesByOrder();
  int CountServicesOfSatellite(int satellite_id);
  NodeServiceList ServicesOfSatellite(int satellite_id);
  // For each id what ServicesOfSatellite gives, from one pass over the service table.
  std::vector<NodeServiceList> ServicesOfSatellites(std::span<const std::int32_t> satellite_ids);
  int CountServicesOfTransponder(int tp_id, const NodeServiceList& satellite_list);
  NodeServiceList ServicesOfTransponder(int tp_id, const NodeServiceList& satellite_list);
  // For each id what ServicesOfTransponder gives, from one pass over the satellite's list.
  std::vector<NodeServiceList> ServicesOfTransponders(std::span<const std::int32_t> tp_ids,
                                                      const NodeServiceList& satellite_list);

  // Writes the value when it differs from the stored one and then sets `modified`. False when
  // the field cannot be read or written.
  bool SetFieldIfChanged(NodeKind kind, int slot, int field, std::string_view text, int element = 0,
                         FieldList list = FieldList::Columns);
  // SetFieldIfChanged with the decimal text of `value`; a Number field goes without the text.
  bool SetNumberIfChanged(NodeKind kind, int slot, int field, std::int32_t value,
                          FieldList list = FieldList::Columns);

  // Nodes and navigator items built from default-database records.
  ItemId AddSatelliteNode(std::span<const std::uint8_t> record);
  ItemId AddTransponderNode(ItemId satellite, std::span<const std::uint8_t> record);
  // `data` is the service record, preceded by its order number unless `withoutOrder`.
  bool AddServiceNode(ItemId transponder, std::span<const std::uint8_t> data);
  // The same for many services, with the fields looked up once.
  struct ServiceNodeFields {
    // From each default-service field to the service field of its name, up to the first
    // that the service record lacks.
    std::vector<FieldCopy> copies;
    int tp = -1;         // "Transponder" in the service declarations
    int satellite = -1;  // "sat_id"
  };
  ServiceNodeFields FindServiceNodeFields() const;
  bool AddServiceNode(ItemId transponder, std::span<const std::uint8_t> data,
                      const ServiceNodeFields& fields);
  // The two roots, when they are not there yet; returns "Satellite Information".
  ItemId EnsureRoots();

  // The column-list index of a cached field, or -1.
  int CachedIndex(CachedField field);
  // A field of the column list by name, read as text or as a number.
  std::optional<std::string> ReadColumnByName(NodeKind kind, int slot, std::string_view name) const;
  std::optional<std::int32_t> ReadNumberByName(NodeKind kind, int slot,
                                               std::string_view name) const;
  std::optional<std::int32_t> ReadNumber(NodeKind kind, int slot, int column) const;

  // The transponder label "TP_f_V_s" or "TP_f_H_s" of a slot, with "[ n ]  " in front.
  std::string TransponderLabel(int slot, int number) const;

 private:
  bool Compact(bool for_image, std::vector<int>* slot_map);
  // A new node holding a copy of `record`; its slot, or -1 after `failure` was shown.
  int NewNode(NodeKind kind, std::span<const std::uint8_t> record, const char* failure);
  // OrderOf with the record size of the kind already known, for walks over many services.
  std::optional<std::int16_t> OrderOf(NodeKind kind, int slot, int size) const;
  // Writes a number into a field of the declaration list, when the template has the field.
  void WriteNamed(NodeKind kind, int slot, const char* name, int value);

  Prompter& prompter_;
  RecordTemplate template_;
  DatabaseImage image_;
  NavigatorTree navigator_;
  std::array<std::vector<std::uint8_t>, 2> idMaps_{};  // transponder ids, satellite ids
  std::array<int, 6> fieldCache_{-1, -1, -1, -1, -1, -1};
  // Per slot table: no slot at or above `from` is used, known while the table keeps the
  // buffer `offsets`. Refilling a table after the tree was cleared would otherwise walk the
  // whole free tail for every node.
  struct FreeTail {
    const std::int32_t* offsets = nullptr;
    int from = -1;
  };
  std::array<FreeTail, 3> freeTails_{};
  UndoHistory history_;
};

}  // namespace kestravin
