/*
 * Tests ChannelDatabase's record area. The tests cover slot allocation and its growth in steps of
 * 64, compaction through Rearrange and PackForImage, id and order-number bookkeeping, writes that
 * mark the view modified, and the service lists built per satellite and transponder. Each test
 * starts from a TestDatabase, either empty or built from SmallLineup. It checks the area's bytes
 * and slot tables as well as the messages the prompter recorded.
 */
#include "database/channel_database.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/database_snapshot.hpp"
#include "support/database_fixture.hpp"
#include "support/image_builder.hpp"

namespace kestravin {
namespace {

using testing::MakeRecord;
using testing::SmallLineup;
using testing::TestDatabase;

constexpr std::size_t kServiceNode = 58;  // a 56-byte service record and its order word

// Gives the order number of each slot in turn, with -99 for a slot that has none.
std::vector<int> Orders(const ChannelDatabase& db, const std::vector<int>& slots) {
  std::vector<int> orders;
  for (int slot : slots)
    orders.push_back(db.OrderOf(NodeKind::Service, slot).value_or(-99));
  return orders;
}

// Services in the given slots with the given order numbers, in an otherwise empty database.
void AddServices(ChannelDatabase& db, const std::vector<int>& orders) {
  // Relies on an empty database handing out slots 0, 1, 2 in turn, so slot i gets orders[i]. A
  // failing ASSERT leaves only this helper, and the calling test goes on.
  for (std::size_t i = 0; i < orders.size(); ++i) {
    const int slot = db.AllocNode(NodeKind::Service);
    ASSERT_EQ(slot, static_cast<int>(i));
    db.SetOrder(NodeKind::Service, slot, static_cast<std::int16_t>(orders[i]));
  }
}

TEST(ChannelDatabase, SlotTablesGrowBy64AndNeverReuseAHole) {
  TestDatabase t({});
  ChannelDatabase& db = t.db;
  const SlotTable& table = db.Area().tables[KindIndex(NodeKind::Transponder)];
  EXPECT_EQ(db.AllocNode(NodeKind::Transponder), 0);
  // The first allocation makes room for 64 slots. The 65th allocation, slot 64, grows the table to
  // 128.
  EXPECT_EQ(table.Capacity(), 64);
  for (int i = 1; i < 64; ++i)
    db.AllocNode(NodeKind::Transponder);
  EXPECT_EQ(db.AllocNode(NodeKind::Transponder), 64);
  EXPECT_EQ(table.Capacity(), 128);

  db.FreeNode(NodeKind::Transponder, 10);
  EXPECT_EQ(db.AllocNode(NodeKind::Transponder), 65);  // the hole at 10 stays
  db.FreeNode(NodeKind::Transponder, 65);
  EXPECT_EQ(db.AllocNode(NodeKind::Transponder), 65);  // the last slot comes back
  // Slots 0 to 65 are taken apart from the hole at 10, so 65 are counted as used.
  EXPECT_EQ(table.usedCount, 65);
  // A kind outside the known ones gets -1 and no slot.
  EXPECT_EQ(db.AllocNode(static_cast<NodeKind>(7)), -1);
}

// The end of the used slots is remembered between allocations; a cleared table, an undone step
// and a compaction must still give the slot after the last used one.
TEST(ChannelDatabase, ANewSlotFollowsTheLastUsedOneAfterClearUndoAndCompaction) {
  TestDatabase t({});
  ChannelDatabase& db = t.db;
  constexpr NodeKind kTp = NodeKind::Transponder;
  // 200 slots need four steps of 64, so the capacity reaches 256. Once all of them are freed,
  // allocation starts again at slot 0.
  for (int i = 0; i < 200; ++i)
    db.AllocNode(kTp);
  for (int slot = 0; slot < 200; ++slot)
    db.FreeNode(kTp, slot);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(db.AllocNode(kTp), i);
  EXPECT_EQ(db.Area().tables[KindIndex(kTp)].Capacity(), 256);

  // The snapshot holds slots 0 to 9. Freeing 9 and 8 lets the next allocation take 8, the slot
  // after the last one still used.
  const DatabaseSnapshot ten = TakeSnapshot(db, nullptr);
  db.FreeNode(kTp, 9);
  db.FreeNode(kTp, 8);
  EXPECT_EQ(db.AllocNode(kTp), 8);
  RestoreSnapshot(db, ten);  // slot 9 is used again
  // After the restore the remembered end must be 10 again, not the 9 it had just before.
  EXPECT_EQ(db.AllocNode(kTp), 10);

  // Freeing 10 and 9 leaves 0 to 8 in use, so after compaction the next slot is 9.
  db.FreeNode(kTp, 10);
  db.FreeNode(kTp, 9);
  ASSERT_TRUE(db.Rearrange());
  EXPECT_EQ(db.AllocNode(kTp), 9);
}

TEST(ChannelDatabase, FreeingBelowZeroSaysSo) {
  TestDatabase t({});
  const int slot = t.db.AllocNode(NodeKind::Satellite);
  // Forcing the count to zero makes the following free go below zero. It reports that, keeps the
  // count at 0 and still marks the slot free.
  t.db.Area().tables[KindIndex(NodeKind::Satellite)].usedCount = 0;
  t.db.FreeNode(NodeKind::Satellite, slot);
  EXPECT_EQ(t.prompter.Texts(), std::vector<std::string>{"Record Num < 0"});
  EXPECT_EQ(t.db.Area().tables[KindIndex(NodeKind::Satellite)].usedCount, 0);
  EXPECT_EQ(t.db.Area().tables[KindIndex(NodeKind::Satellite)].offsets[0], kFreeSlot);
}

TEST(ChannelDatabase, AFullAreaIsCompactedBeforeItRefuses) {
  // Room for three satellite nodes of 50 bytes, but a node may never take the last byte.
  TestDatabase t({}, 3 * 50);
  ChannelDatabase& db = t.db;
  ASSERT_EQ(db.AllocNode(NodeKind::Satellite), 0);
  ASSERT_EQ(db.AllocNode(NodeKind::Satellite), 1);
  // used + size reaches the capacity exactly: compaction drops the two spare bytes of each
  // satellite, and then there is room.
  EXPECT_EQ(db.AllocNode(NodeKind::Satellite), 2);
  // Compaction left two 48-byte satellites, 96 bytes, and the new 50-byte node brings the total to
  // 146.
  EXPECT_EQ(db.Area().used, 2 * 48 + 50u);
  // A fourth node needs 146 + 50 = 196 bytes. Compacting again to 3 * 48 = 144 still needs 194,
  // more than 150, so it is refused and the area stays compacted.
  EXPECT_EQ(db.AllocNode(NodeKind::Satellite), -1);
  EXPECT_EQ(db.Area().used, 3 * 48u);
}

TEST(ChannelDatabase, RearrangePacksRecordsAndLeavesTheTailUnused) {
  TestDatabase t(SmallLineup());
  ChannelDatabase& db = t.db;
  // A copy of satellite 1's bytes, kept to show that moving the record keeps its contents.
  const std::vector<std::uint8_t> name_before(db.RecordBytes(NodeKind::Satellite, 1).begin(),
                                              db.RecordBytes(NodeKind::Satellite, 1).end());
  // Freeing service 0 leaves a hole that the compaction closes.
  db.FreeNode(NodeKind::Service, 0);
  ASSERT_TRUE(db.Rearrange());
  const RecordArea& area = db.Area();
  // Two satellites at 48 bytes, three transponders at 12 and the four remaining services at 58
  // give 96 + 36 + 232 = 364 bytes.
  EXPECT_EQ(area.used, 2 * 48 + 3 * 12 + 4 * kServiceNode);
  EXPECT_TRUE(std::all_of(area.bytes.begin() + static_cast<std::ptrdiff_t>(area.used),
                          area.bytes.end(), [](std::uint8_t b) { return b == 0xFF; }));
  // Records are packed by kind: satellites from 0, transponders from 96, and services from 96 + 36
  // = 132. The first remaining service, slot 1, now lies at 132.
  EXPECT_EQ(area.tables[KindIndex(NodeKind::Satellite)].offsets[1], 48);
  EXPECT_EQ(area.tables[KindIndex(NodeKind::Transponder)].offsets[0], 96);
  EXPECT_EQ(area.tables[KindIndex(NodeKind::Service)].offsets[1], 132);
  EXPECT_TRUE(std::equal(name_before.begin(), name_before.end(),
                         db.RecordBytes(NodeKind::Satellite, 1).begin()));
  EXPECT_EQ(Orders(db, {1, 2, 3, 4}), (std::vector<int>{1, 2, 3, 4}));  // kept
  // With renumberOnRearrange set, compaction also numbers the remaining services 0 to 3 in their
  // existing order.
  db.view.renumberOnRearrange = true;
  ASSERT_TRUE(db.Rearrange());
  EXPECT_EQ(Orders(db, {1, 2, 3, 4}), (std::vector<int>{0, 1, 2, 3}));
}

TEST(ChannelDatabase, ACompactionThatDoesNotFitChangesNothing) {
  // A parsed region whose service table lists one record nine times: packed, it would need
  // nine records and their order words, more than the region holds.
  testing::RegionBuilder region(512);
  TestDatabase t({});
  // The record goes at the cursor, and its offset is what the table lists nine times.
  const auto service = region.AddRecord(MakeRecord(t.db.Template(), NodeKind::Service, {}));
  region.AddHeaders({}, {}, std::vector<std::int32_t>(9, service));
  // The region has to parse with a result of 0 before compaction can be tried on it.
  ASSERT_EQ(t.db.Image().parserdb(region.Bytes(), 0, 512, t.prompter), 0);
  const RecordArea before = t.db.Area();
  // Nine packed services of kServiceNode bytes need 522 bytes, more than the 512 of the region.
  // The bytes and tables are then compared with the copy taken before.
  EXPECT_FALSE(t.db.Rearrange());
  EXPECT_EQ(t.prompter.Texts(), std::vector<std::string>{"Rearrage : Out of Range"});
  EXPECT_EQ(t.db.Area().bytes, before.bytes);
  EXPECT_EQ(t.db.Area().tables, before.tables);

  // A record that lies outside the area is refused the same way, never read.
  region.AddHeaders({}, {}, {service, 500});
  // The second header lists a record at 500, whose 56 bytes would reach past 512.
  ASSERT_EQ(t.db.Image().parserdb(region.Bytes(), 0, 512, t.prompter), 0);
  EXPECT_FALSE(t.db.Rearrange());
}

TEST(ChannelDatabase, PackForImageIndexesServicesByOrderNumber) {
  TestDatabase t({});
  // Slots 0, 1 and 2 get orders 2, 0 and 1.
  AddServices(t.db, {2, 0, 1});
  std::vector<int> slot_map;
  ASSERT_TRUE(t.db.PackForImage(&slot_map));
  const auto& offsets = t.db.Area().tables[KindIndex(NodeKind::Service)].offsets;
  // New slot k holds the service of order k: the former slots 1, 2, 0.
  EXPECT_EQ(offsets[0], 56);
  EXPECT_EQ(offsets[1], 112);
  EXPECT_EQ(offsets[2], 0);
  // slot_map is indexed by former slot and gives the new slot. Former slot 0 (order 2) became slot
  // 2, and former slot 1 (order 0) became slot 0.
  EXPECT_EQ(slot_map[0], 2);
  EXPECT_EQ(slot_map[1], 0);
  // Three 56-byte records without order words make 168 bytes.
  EXPECT_EQ(t.db.Area().used, 168u);

  TestDatabase twice({});
  // Two services with the same order number cannot both take slot 1, so packing is refused with a
  // message.
  AddServices(twice.db, {1, 1});
  EXPECT_FALSE(twice.db.PackForImage());
  EXPECT_EQ(twice.prompter.Texts(), std::vector<std::string>{"Order Error!"});
}

TEST(ChannelDatabase, IdsAreTheLowestFree) {
  TestDatabase t({});
  ChannelDatabase& db = t.db;
  // Nothing is marked yet, so the lowest free satellite id is 0.
  EXPECT_EQ(db.AllocateId(NodeKind::Satellite), 0);
  db.MarkId(NodeKind::Transponder, 0);
  db.MarkId(NodeKind::Transponder, 1);
  db.MarkId(NodeKind::Transponder, 3);
  // Ids 0, 1 and 3 are taken, so the gap at 2 is handed out before any id above the highest.
  EXPECT_EQ(db.AllocateId(NodeKind::Transponder), 2);
  for (int id = 0; id < 65536; ++id)
    db.MarkId(NodeKind::Satellite, id);
  // With 0 to 65535 all taken, the next id is 65536, beyond 16 bits.
  EXPECT_EQ(db.AllocateId(NodeKind::Satellite), 65536);
  // Service ids are not handed out here, so the result is -1.
  EXPECT_EQ(db.AllocateId(NodeKind::Service), -1);
  db.MarkId(NodeKind::Satellite, 70000);  // ignored
}

TEST(ChannelDatabase, OrderNumbers) {
  struct Case {
    std::vector<int> orders;
    FreeOrder first_free;
    std::vector<int> closed;
  };
  // Each case gives the orders of slots 0, 1, 2, the {free, max} pair FirstFreeOrder must return,
  // and the orders after CloseOrderGaps. For {0, 2, 5} the lowest gap is 1 and the highest order
  // is 5. Closing gaps keeps the relative order, so {5, 2, 0} becomes {2, 1, 0}. With no gap, as
  // in {0, 1, 2}, free is -1.
  for (const Case& c : {Case{{}, {0, 0}, {}}, Case{{0, 1, 3}, {2, 3}, {0, 1, 2}},
                        Case{{0, 2, 5}, {1, 5}, {0, 1, 2}}, Case{{5, 2, 0}, {1, 5}, {2, 1, 0}},
                        Case{{0, 1, 2}, {-1, 2}, {0, 1, 2}}}) {
    TestDatabase t({});
    AddServices(t.db, c.orders);
    const FreeOrder free = t.db.FirstFreeOrder();
    EXPECT_EQ(free.free, c.first_free.free);
    EXPECT_EQ(free.max, c.first_free.max);
    t.db.CloseOrderGaps();
    std::vector<int> slots(c.orders.size());
    for (std::size_t i = 0; i < slots.size(); ++i)
      slots[i] = static_cast<int>(i);
    EXPECT_EQ(Orders(t.db, slots), c.closed);
  }
}

TEST(ChannelDatabase, SortByOrderRefusesTwins) {
  TestDatabase t({});
  // Slots 0 to 3 get orders 3, 1, 2 and 1, so slots 1 and 3 share order 1.
  AddServices(t.db, {3, 1, 2, 1});
  NodeServiceList list = {0, 1, 2};
  ASSERT_TRUE(t.db.SortByOrder(list));
  // Orders 3, 1, 2 sort to slots 1, 2, 0.
  EXPECT_EQ(list, (NodeServiceList{1, 2, 0}));
  list = {0, 1, 3};
  // Slots 1 and 3 both have order 1, so the sort fails with a message.
  EXPECT_FALSE(t.db.SortByOrder(list));
  EXPECT_EQ(t.prompter.Texts(), std::vector<std::string>{"Order Error!"});
  t.db.FreeNode(NodeKind::Service, 2);
  list = {0, 2};
  // A freed slot in the list is refused as well.
  EXPECT_FALSE(t.db.SortByOrder(list));
}

TEST(ChannelDatabase, TheAudioCountClearsThePidsBeyondIt) {
  TestDatabase t(SmallLineup());
  ChannelDatabase& db = t.db;
  // The field's index among the service's columns, the index SetFieldIfChanged takes.
  const int count = FindField(db.Template(), NodeKind::Service, FieldList::Columns, "audio_count");
  const auto pids = [&](int slot) {
    std::vector<std::string> out;
    for (const char* name : {"Audio Pid1", "Audio Pid2", "Audio Pid3"}) {
      out.push_back(db.ReadColumnByName(NodeKind::Service, slot, name).value_or("?"));
    }
    return out;
  };
  // Slot 0 has three PIDs; claim only one of them is valid.
  ASSERT_TRUE(db.SetFieldIfChanged(NodeKind::Service, 0, count, "1"));
  // Cleared so that the check after the build sees only what the build itself changed.
  db.view.modified = false;
  EXPECT_EQ(db.BuildAllServicesList(), (NodeServiceList{0, 1, 2, 3, 4}));
  // With a count of 1, the build zeroes the second and third PIDs and marks the view modified.
  EXPECT_EQ(pids(0), (std::vector<std::string>{"5102", "0", "0"}));
  EXPECT_TRUE(db.view.modified);

  db.view.modified = false;
  ASSERT_TRUE(db.SetFieldIfChanged(NodeKind::Service, 3, count, "3"));
  db.BuildAllServicesList();
  // A count of 3 keeps all three PIDs of slot 3.
  EXPECT_EQ(pids(3), (std::vector<std::string>{"650", "651", "652"}));

  // Without an "audio_count" field nothing changes.
  const int declared =
      FindField(db.Template(), NodeKind::Service, FieldList::Declarations, "audio_count");
  db.Template().ChangeLayout(NodeKind::Service, [&](NodeLayout& layout) {
    layout.fields[static_cast<std::size_t>(declared)].name = "spare";
  });
  db.view.modified = false;
  db.BuildAllServicesList();
  EXPECT_FALSE(db.view.modified);
}

TEST(ChannelDatabase, SetFieldIfChangedWritesOnlyADifference) {
  TestDatabase t(SmallLineup());
  ChannelDatabase& db = t.db;
  const int name = FindField(db.Template(), NodeKind::Service, FieldList::Columns, "Service Name");
  // Slot 0 already holds this name, so the call succeeds without marking the view modified.
  EXPECT_TRUE(db.SetFieldIfChanged(NodeKind::Service, 0, name, "Das Erste HD"));
  EXPECT_FALSE(db.view.modified);
  EXPECT_TRUE(db.SetFieldIfChanged(NodeKind::Service, 0, name, "Das Erste"));
  EXPECT_TRUE(db.view.modified);
  // A slot with no service gives false.
  EXPECT_FALSE(db.SetFieldIfChanged(NodeKind::Service, 99, name, "x"));

  // A number: a Number field without its text, another field through it.
  const int sid = FindField(db.Template(), NodeKind::Service, FieldList::Columns, "Service ID");
  const std::int32_t current = db.ReadNumber(NodeKind::Service, 0, sid).value_or(-1);
  db.view.modified = false;
  EXPECT_TRUE(db.SetNumberIfChanged(NodeKind::Service, 0, sid, current));
  EXPECT_FALSE(db.view.modified);
  EXPECT_TRUE(db.SetNumberIfChanged(NodeKind::Service, 0, sid, 0x1234));
  EXPECT_TRUE(db.view.modified);
  EXPECT_EQ(db.ReadNumber(NodeKind::Service, 0, sid), 0x1234);
  EXPECT_TRUE(db.SetNumberIfChanged(NodeKind::Service, 0, sid, -5));  // as the text "-5" reads
  EXPECT_EQ(db.ReadNumber(NodeKind::Service, 0, sid), 0);
  // A number written to a text field is stored as its decimal text.
  EXPECT_TRUE(db.SetNumberIfChanged(NodeKind::Service, 0, name, 42));
  EXPECT_EQ(db.Fields().ReadColumn(NodeKind::Service, 0, name), "42");
  EXPECT_FALSE(db.SetNumberIfChanged(NodeKind::Service, 99, sid, 1));
}

TEST(ChannelDatabase, ServicesOfASatelliteAndItsTransponders) {
  std::vector<testing::SatelliteSpec> lineup = SmallLineup();
  lineup[0].transponders[0].services[0].order = 4;  // Das Erste HD last
  lineup[1].transponders[0].services[1].order = 0;  // Rai Radio 1 first
  TestDatabase t(lineup);
  ChannelDatabase& db = t.db;
  // Astra holds three services. Listed by order number they are slots 1, 2, 0, since slot 0 now
  // has order 4.
  EXPECT_EQ(db.CountServicesOfSatellite(0), 3);
  const NodeServiceList astra = db.ServicesOfSatellite(0);
  EXPECT_EQ(astra, (NodeServiceList{1, 2, 0}));
  // For each transponder the given list is filtered, and its order is kept.
  EXPECT_EQ(db.ServicesOfTransponder(0, astra), (NodeServiceList{1, 0}));
  EXPECT_EQ(db.ServicesOfTransponder(1, astra), (NodeServiceList{2}));
  // All at once, from one pass; an id no service has gets an empty list.
  const std::vector<std::int32_t> ids = {1, 0, 7, 0};
  // Each id gets its own list. A repeated id gets the same list again, and an unknown id an empty
  // one.
  EXPECT_EQ(db.ServicesOfTransponders(ids, astra),
            (std::vector<NodeServiceList>{{2}, {1, 0}, {}, {1, 0}}));
  // A -1 ends the list, so slot 1 after it is never looked at and transponder 0 gets nothing.
  EXPECT_EQ(db.ServicesOfTransponders(ids, NodeServiceList{2, -1, 1}),
            (std::vector<NodeServiceList>{{2}, {}, {}, {}}));
  EXPECT_EQ(db.ServicesOfSatellite(1), (NodeServiceList{4, 3}));
  // All services by order number, ended by -1: slot 4 (order 0) comes first and slot 0 (order 4)
  // last.
  EXPECT_EQ(db.AllServicesByOrder(), (NodeServiceList{4, 1, 2, 3, 0, -1}));
}

TEST(ChannelDatabase, NodesFromDefaultRecordsAreLinkedAndLabelled) {
  TestDatabase t(SmallLineup());
  ChannelDatabase& db = t.db;
  const NavigatorTree& tree = db.Navigator();
  // The second child of the satellite root is Hotbird, whose id is 1.
  const ItemId hotbird = tree.NthChild(tree.FindRoot(TreeItemKind::SatelliteRoot), 1);
  ASSERT_NE(hotbird, kNoItem);
  EXPECT_EQ(tree.Data(hotbird)->label, "Hotbird 13E");
  EXPECT_EQ(tree.Data(hotbird)->satelliteId, 1);
  const ItemId tp = tree.NthChild(hotbird, 0);
  EXPECT_EQ(tree.Data(tp)->label, "[ 1 ]  TP_10992_V_27500");
  // Transponder ids continue across satellites: Astra's two take 0 and 1, so Hotbird's first is 2.
  EXPECT_EQ(tree.Data(tp)->tpId, 2);
  EXPECT_EQ(tree.Data(tp)->services, (NodeServiceList{3, 4}));
  // Linking writes the ids into the records. Service 4 points at transponder 2 and satellite 1,
  // and the transponder points at satellite 1 too.
  EXPECT_EQ(db.ReadNumberByName(NodeKind::Service, 4, "Transponder"), 2);
  EXPECT_EQ(db.ReadNumberByName(NodeKind::Service, 4, "sat_id"), 1);
  EXPECT_EQ(db.ReadNumberByName(NodeKind::Transponder, 2, "sat_id"), 1);
  EXPECT_EQ(db.ReadColumnByName(NodeKind::Service, 4, "Service Name"), "Rai Radio 1");
  EXPECT_TRUE(db.IdTaken(NodeKind::Satellite, 1));
  EXPECT_FALSE(db.IdTaken(NodeKind::Satellite, 2));
}

TEST(ChannelDatabase, AFullAreaRefusesNewNodesWithAMessage) {
  // The area has 90 bytes. One 50-byte satellite fits, but a second needs 100, and even after
  // compaction to 48 it needs 98.
  TestDatabase t({}, 90);
  EXPECT_NE(t.db.AddSatelliteNode(MakeRecord(t.db.Template(), NodeKind::Satellite, {})), kNoItem);
  EXPECT_EQ(t.db.AddSatelliteNode(MakeRecord(t.db.Template(), NodeKind::Satellite, {})), kNoItem);
  EXPECT_EQ(t.prompter.Texts(), std::vector<std::string>{"AllocNode for Satellite failed"});
}

}  // namespace
}  // namespace kestravin
