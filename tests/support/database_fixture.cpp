/*
 * Builds test channel data from the spec structs in two ways. MakeRecord writes named fields into
 * a zeroed record sized by the template. TestDatabase passes such records through the database's
 * AddSatelliteNode, AddTransponderNode and AddServiceNode calls. BuildUserImage lays them out as
 * raw records with PT01, TT01 and ST01 offset tables in a region and wraps that region in a flash
 * image. Both count audio pids up to the first zero and use a running position when a service has
 * no order number.
 */
#include "support/database_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "database/favourite_groups.hpp"
#include "support/byte_order.hpp"
#include "support/image_builder.hpp"
#include "template/field_access.hpp"
#include "template/template_parser.hpp"

namespace kestravin::testing {

// Fields that are not named stay zero. A bad name or text is reported through EXPECT, so the
// record is still returned with the other fields set.
std::vector<std::uint8_t> MakeRecord(const RecordTemplate& tmpl, NodeKind kind,
                                     const FieldValues& values) {
  std::vector<std::uint8_t> record(static_cast<std::size_t>(tmpl.RecordSize(kind)), 0);
  for (const auto& [name, text] : values) {
    const int index = FindField(tmpl, kind, FieldList::Declarations, name);
    EXPECT_GE(index, 0) << name;
    EXPECT_TRUE(WriteRecordField(tmpl, kind, record, index, text)) << name;
  }
  return record;
}

// The recording prompter takes any question the parser raises, so no user is needed; reason
// carries the parser's explanation into the failure message.
void LoadSampleTemplate(RecordTemplate& tmpl) {
  RecordingPrompter prompter;
  std::string reason;
  ASSERT_TRUE(ParseTemplate(KESTRAVIN_SAMPLE_TEMPLATE, tmpl, prompter, &reason)) << reason;
}

std::vector<std::uint8_t> DefaultServiceRecord(const RecordTemplate& tmpl, const ServiceSpec& s) {
  // The count stops at the first zero pid: 5102, 5103, 0 gives 2, and apid1 0 gives 0 whatever the
  // other two hold.
  const int count = s.apid1 == 0 ? 0 : s.apid2 == 0 ? 1 : s.apid3 == 0 ? 2 : 3;
  // Unlike BuildUserImage's records, no sat_id, Transponder or Favorite Groups field is written;
  // the service's place in the tree ties it to its transponder.
  return MakeRecord(tmpl, NodeKind::DefaultService,
                    {{"Service Name", s.name},
                     {"Service Type", std::to_string(s.type)},
                     {"Service ID", std::to_string(s.sid)},
                     {"Video Pid", std::to_string(s.vpid)},
                     {"Audio Pid1", std::to_string(s.apid1)},
                     {"Audio Pid2", std::to_string(s.apid2)},
                     {"Audio Pid3", std::to_string(s.apid3)},
                     {"PCR Pid", std::to_string(s.pcr)},
                     {"Scramble", std::to_string(s.scramble)},
                     {"audio_count", std::to_string(count)}});
}

TestDatabase::TestDatabase(const std::vector<SatelliteSpec>& satellites, std::size_t capacity) {
  LoadSampleTemplate(db.Template());
  db.ResetDatabase();
  // A failed header is only reported, and construction goes on.
  EXPECT_TRUE(db.Image().create_empty_header(capacity));
  // With an order, each service's data starts with the two order bytes that the loop below puts
  // before the record.
  db.view.withoutOrder = false;
  db.RebuildIdMaps();
  // Counts services across all satellites and transponders: in SmallLineup, "Rai 1" gets position
  // 3.
  int position = 0;
  for (const SatelliteSpec& sat : satellites) {
    const ItemId sat_item = db.AddSatelliteNode(MakeRecord(
        db.Template(), NodeKind::Satellite,
        {{"satname", sat.name}, {"sat_orbit", std::to_string(sat.orbit)}, {"lnb_low", "9750"}}));
    EXPECT_NE(sat_item, kNoItem);
    for (const TransponderSpec& tp : sat.transponders) {
      const ItemId tp_item =
          db.AddTransponderNode(sat_item, MakeRecord(db.Template(), NodeKind::Transponder,
                                                     {{"frq", std::to_string(tp.frq)},
                                                      {"pol", std::to_string(tp.pol)},
                                                      {"sym", std::to_string(tp.sym)}}));
      EXPECT_NE(tp_item, kNoItem);
      for (const ServiceSpec& s : tp.services) {
        std::vector<std::uint8_t> data(2);
        // The order is stored as 16-bit little-endian; -1 takes the running position instead.
        StoreLe16(data.data(), static_cast<std::uint16_t>(s.order >= 0 ? s.order : position));
        const auto record = DefaultServiceRecord(db.Template(), s);
        data.insert(data.end(), record.begin(), record.end());
        EXPECT_TRUE(db.AddServiceNode(tp_item, data));
        // Favourites are no part of a default database; they are set on the service itself.
        const int slot = db.Navigator().Data(tp_item)->services.back();
        // Favourites are set as text through the Service column "Favorite Groups", not through the
        // default record.
        db.SetFieldIfChanged(
            NodeKind::Service, slot,
            FindField(db.Template(), NodeKind::Service, FieldList::Columns, "Favorite Groups"),
            std::to_string(s.fav));
        ++position;
      }
    }
    // Transponder labels are renumbered once per satellite, after all of its transponders are in.
    db.Navigator().RenumberTpLabels(sat_item);
  }
  // The groups' labels count the favourites set above, as an opened file's do.
  RecountFavouriteGroups(db);
  // The maps are rebuilt after the last node; the modified flag is cleared, so each test starts
  // from an unmodified database.
  db.RebuildIdMaps();
  db.view.modified = false;
}

std::vector<std::uint8_t> BuildUserImage(const RecordTemplate& tmpl,
                                         const std::vector<SatelliteSpec>& satellites,
                                         std::size_t region_size, std::size_t default_area) {
  RegionBuilder region(region_size);
  std::vector<std::int32_t> sats, tps;
  std::vector<std::pair<int, std::vector<std::uint8_t>>> services;  // order, record
  int tp_id = 0;
  // sat_id is the satellite's index s, while tp_id counts transponders across all satellites.
  for (std::size_t s = 0; s < satellites.size(); ++s) {
    const SatelliteSpec& sat = satellites[s];
    sats.push_back(region.AddRecord(MakeRecord(tmpl, NodeKind::Satellite,
                                               {{"satname", sat.name},
                                                {"sat_id", std::to_string(s)},
                                                {"sat_orbit", std::to_string(sat.orbit)},
                                                {"lnb_low", "9750"}})));
    for (const TransponderSpec& tp : sat.transponders) {
      for (const ServiceSpec& svc : tp.services) {
        const int count = svc.apid1 == 0 ? 0 : svc.apid2 == 0 ? 1 : svc.apid3 == 0 ? 2 : 3;
        // Without an order, a service takes its index among all services collected so far; the
        // fourth service gets 3.
        services.emplace_back(svc.order >= 0 ? svc.order : static_cast<int>(services.size()),
                              MakeRecord(tmpl, NodeKind::Service,
                                         {{"Service Name", svc.name},
                                          {"Service Type", std::to_string(svc.type)},
                                          {"Service ID", std::to_string(svc.sid)},
                                          {"Video Pid", std::to_string(svc.vpid)},
                                          {"Audio Pid1", std::to_string(svc.apid1)},
                                          {"Audio Pid2", std::to_string(svc.apid2)},
                                          {"Audio Pid3", std::to_string(svc.apid3)},
                                          {"PCR Pid", std::to_string(svc.pcr)},
                                          {"Favorite Groups", std::to_string(svc.fav)},
                                          {"Scramble", std::to_string(svc.scramble)},
                                          {"audio_count", std::to_string(count)},
                                          {"sat_id", std::to_string(s)},
                                          {"Transponder", std::to_string(tp_id)}}));
      }
      ++tp_id;
    }
  }
  // The second pass numbers transponders the same way, so each transponder record carries the
  // number its services got above.
  tp_id = 0;
  for (std::size_t s = 0; s < satellites.size(); ++s) {
    for (const TransponderSpec& tp : satellites[s].transponders) {
      tps.push_back(region.AddRecord(MakeRecord(tmpl, NodeKind::Transponder,
                                                {{"sat_id", std::to_string(s)},
                                                 {"Transponder", std::to_string(tp_id++)},
                                                 {"frq", std::to_string(tp.frq)},
                                                 {"pol", std::to_string(tp.pol)},
                                                 {"sym", std::to_string(tp.sym)}})));
    }
  }
  // The stable sort keeps services with equal order numbers in lineup order.
  std::stable_sort(services.begin(), services.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::int32_t> pts;
  for (const auto& [order, record] : services)
    pts.push_back(region.AddRecord(record));
  // The region holds the satellites, then the transponders, then the services by order, then the
  // three offset tables.
  region.AddHeaders(tps, sats, pts);
  // A default_area of 0 still yields 0x100 zero bytes, because BuildTypicalImage fills an empty
  // default database.
  return BuildTypicalImage(region.Bytes(), std::vector<std::uint8_t>(default_area, 0)).bytes;
}

// Fields follow ServiceSpec's order: name, type, sid, vpid, three audio pids, pcr, fav and
// scramble; the order stays -1. Favourite bits 0b101 on "Das Erste HD" and 0x80 on "Rai 1" appear
// in the navigator as one service each in groups 1, 3 and 8. "Sky Cinema" is the only scrambled
// service.
std::vector<SatelliteSpec> SmallLineup() {
  return {
      {"Astra 19.2E",
       192,
       {{11494,
         0,
         22000,
         {{"Das Erste HD", 1, 10301, 5101, 5102, 5103, 0, 5101, 0b101, 0},
          {"Bayern 3", 0, 10302, 8191, 5202, 0, 0, 5202, 0, 0}}},
        {12187, 1, 27500, {{"Sky Cinema", 1, 20, 511, 512, 0, 0, 511, 0, 1}}}}},
      {"Hotbird 13E",
       130,
       {{10992,
         1,
         27500,
         {{"Rai 1", 1, 3401, 512, 650, 651, 652, 512, 0x80, 0},
          {"Rai Radio 1", 0, 3411, 8191, 700, 0, 0, 700, 0, 0}}}}},
  };
}

}  // namespace kestravin::testing
