/*
 * Checks that RecordConverter carries service records from one template to another by field name
 * and reports what cannot be carried. Both templates are parsed from the same TP, SAT and default
 * layouts with a different service layout in between. A single converter is built from the pair;
 * its Dropped list is checked once. Each case then fills an old record, converts it with
 * truncation on or off, and checks the misfits, the cuts and the decoded values in the new record.
 */
#include "database/lineup_conversion.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_prompter.hpp"
#include "template/field_access.hpp"
#include "template/field_codec.hpp"
#include "template/template_parser.hpp"

namespace kestravin {
namespace {

using testing::RecordingPrompter;

constexpr const char* kTpAndSat = R"(
typedef struct /*#tp_node@*/ {
  UINT16 sat_id /*#pos:1@*/; UINT16 Transponder /*#pos:2@*/;
} TP;
typedef struct /*#sat_node@*/ {
  UINT16 sat_id /*#pos:1@*/; UINT16 satname[8] /*#type:string|pos:2@*/;
} SAT;
)";

constexpr const char* kDefault = R"(
typedef struct /*#def_prog_node@*/ {
  UINT16 Transponder;
} DEF;
)";

// Service ID in 16 bits, a Provider, names of 9 characters.
constexpr const char* kOldService = R"(
typedef struct /*#prog_node@*/ {
  UINT16 sat_id /*#pos:1@*/; UINT16 Transponder /*#pos:2@*/;
  UINT16 sid /*#name:Service ID|pos:3@*/; UINT16 provider /*#name:Provider|pos:4@*/;
  UINT16 name[10] /*#name:Service Name|type:string|pos:5@*/;
  UINT16 spare9; UINT16 spare10;
} PROG;
)";

// Service ID in 8 bits and spelt otherwise, an Extra, names of 5 characters.
constexpr const char* kNewService = R"(
typedef struct /*#prog_node@*/ {
  UINT16 sat_id /*#pos:1@*/; UINT16 Transponder /*#pos:2@*/;
  UINT32 sid:8 /*#name:SERVICE ID|pos:3@*/; UINT32 extra:24 /*#name:Extra|pos:4@*/;
  UINT16 name[6] /*#name:Service Name|type:string|pos:5@*/;
} PROG;
)";

// Concatenates the shared TP and SAT layouts, the given service layout and the default layout into
// one text. A failed parse records a test failure with its reason and still returns whatever tmpl
// holds.
RecordTemplate Parse(const char* service) {
  RecordingPrompter prompter;
  RecordTemplate tmpl;
  std::string reason;
  EXPECT_TRUE(
      ParseTemplateText(std::string(kTpAndSat) + service + kDefault, tmpl, prompter, &reason))
      << reason;
  return tmpl;
}

// The index from FindField is used without a check, so name must exist in the service
// declarations. "service id" is expected to find "SERVICE ID", so the lookup must ignore case. The
// field is decoded at offset 0, and "?" stands for a failed decode.
std::string Read(const RecordTemplate& tmpl, const std::vector<std::uint8_t>& record,
                 const char* name) {
  const int index = FindField(tmpl, NodeKind::Service, FieldList::Declarations, name);
  const FieldDef& field = tmpl.Layout(NodeKind::Service)->fields[static_cast<std::size_t>(index)];
  return DecodeField(field, record, 0, false).value_or("?");
}

TEST(RecordConverter, CopiesByNameAndListsWhatDoesNotFit) {
  const RecordTemplate old_tmpl = Parse(kOldService);
  const RecordTemplate new_tmpl = Parse(kNewService);
  const RecordConverter converter(old_tmpl, new_tmpl);
  // Provider has no counterpart in the new layout and is the only name listed; "(service)" names
  // the node kind it came from.
  EXPECT_EQ(converter.Dropped(), std::vector<std::string>{"Provider (service)"});
  EXPECT_EQ(DroppedLine(converter.Dropped()), "dropped: Provider (service)");

  struct Case {
    const char* sid;
    const char* name;
    bool cut;
    std::vector<std::string> misfits;
    std::vector<std::string> cuts;
    const char* new_sid;
    const char* new_name;
  };
  // 256 overflows the 8-bit SERVICE ID (0..255), so it is reported and the new value stays 0.
  // "Longer" has 6 characters against room for 5: without cut it is a misfit and the name stays
  // empty; with cut it becomes "Longe". "Straße 1" is cut to five characters, "Straß", not five
  // bytes. A single record can yield both a misfit and a cut.
  const Case cases[] = {
      {"200", "Short", false, {}, {}, "200", "Short"},
      {"255", "", false, {}, {}, "255", ""},
      {"256",
       "Short",
       false,
       {"SERVICE ID is 256, the new template holds 0..255"},
       {},
       "0",
       "Short"},
      {"5",
       "Longer",
       false,
       {"Service Name has 6 characters, the new template holds 5"},
       {},
       "5",
       ""},
      {"5", "Longer", true, {}, {"Service Name cut to \"Longe\""}, "5", "Longe"},
      {"300",
       "Straße 1",
       true,
       {"SERVICE ID is 300, the new template holds 0..255"},
       {"Service Name cut to \"Straß\""},
       "0",
       "Straß"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sid) + " " + c.name);
    // A zero-filled record sized to the old layout, so unwritten fields decode as 0.
    std::vector<std::uint8_t> record(
        static_cast<std::size_t>(old_tmpl.RecordSize(NodeKind::Service)));
    // Provider is always 7; the converter drops it, so it never appears in the output.
    for (const auto& [name, text] :
         {std::pair{"Service ID", c.sid}, {"Service Name", c.name}, {"Provider", "7"}}) {
      WriteRecordField(old_tmpl, NodeKind::Service, record,
                       FindField(old_tmpl, NodeKind::Service, FieldList::Declarations, name), text);
    }
    std::vector<std::string> misfits;
    std::vector<std::string> cuts;
    const auto converted = converter.Convert(NodeKind::Service, record, c.cut, misfits, cuts);
    // The output is sized to the new layout whatever was misfit or cut.
    ASSERT_EQ(converted.size(), static_cast<std::size_t>(new_tmpl.RecordSize(NodeKind::Service)));
    EXPECT_EQ(misfits, c.misfits);
    EXPECT_EQ(cuts, c.cuts);
    EXPECT_EQ(Read(new_tmpl, converted, "service id"), c.new_sid);
    EXPECT_EQ(Read(new_tmpl, converted, "Service Name"), c.new_name);
    // Extra has no source field, so it keeps the zero fill.
    EXPECT_EQ(Read(new_tmpl, converted, "Extra"), "0");
  }
}

}  // namespace
}  // namespace kestravin
