// A satellites.xml list from arbitrary bytes, imported into a database with one satellite at
// 19.2E that holds one transponder, DVB-S2 entries included.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editing/transponder_import.hpp"
#include "sample_template.hpp"
#include "silent_prompter.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestravin;
  const RecordTemplate& tmpl = fuzz::SampleTemplate();
  std::string error;
  const auto list =
      ReadSatellitesXml(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", error);
  // Input that the reader does not accept as a satellites.xml list stops here, before any database
  // is built, so only lists it accepts reach the import.
  if (!list) return 0;

  fuzz::SilentPrompter prompter;
  ChannelDatabase db(prompter);
  db.Template() = tmpl;
  db.ResetDatabase();
  db.Image().create_empty_header(0x10000);
  db.EnsureRoots();
  const ItemId satellite =
      db.AddSatelliteNode(std::vector<std::uint8_t>(tmpl.RecordSize(NodeKind::Satellite), 0));
  // A failed add gives kNoItem, and the slot lookup, field write and transponder add below all
  // need a real item.
  if (satellite == kNoItem) return 0;
  const int slot = db.Navigator().Data(satellite)->slot;
  // sat_orbit counts tenths of a degree, so the text 192 is 19.2 degrees East; West would be
  // stored as 3600 minus the tenths.
  db.SetFieldIfChanged(NodeKind::Satellite, slot,
                       FindField(tmpl, NodeKind::Satellite, FieldList::Columns, "sat_orbit"),
                       "192");
  db.AddTransponderNode(satellite,
                        std::vector<std::uint8_t>(tmpl.RecordSize(NodeKind::Transponder), 0));
  ImportTransponders(db, list->satellites, true);
  return 0;
}
