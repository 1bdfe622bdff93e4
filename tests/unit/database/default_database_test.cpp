/*
 * Tests generation and loading of the default database. GenerateDefaultDatabase writes a stream of
 * counted satellite, transponder and service records into the area after a chunk header, then
 * stamps the header with its length and crc. LoadDefaultDatabase rebuilds the navigator from such
 * a stream. withoutOrder picks the form: df2 opens with three 16-bit words and puts an order word
 * before each service, while ddf has neither. Expected bytes are built here independently with
 * MakeRecord and DefaultServiceRecord, and round trips compare trees through Describe.
 */
#include "database/default_database.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "image/chunk_header.hpp"
#include "support/byte_order.hpp"
#include "support/crc32.hpp"
#include "support/database_fixture.hpp"
#include "template/field_codec.hpp"
#include "template/template_parser.hpp"

namespace kestravin {
namespace {

using testing::DefaultServiceRecord;
using testing::MakeRecord;
using testing::RecordingPrompter;
using testing::SatelliteSpec;
using testing::ServiceSpec;
using testing::TestDatabase;
using Bytes = std::vector<std::uint8_t>;

// The size of the area after the chunk header in a full default-database buffer.
constexpr std::size_t kFileSize = kDefaultDbBufferSize - kChunkHeaderSize;

// A file buffer as a save prepares it: the editor's header, then the zeroed area.
Bytes FileBuffer(std::size_t area = kFileSize) {
  // The area is filled with 0xAA, not zeros. Any byte the generator leaves alone then differs from
  // the zero padding ExpectedFile expects.
  Bytes buffer(kChunkHeaderSize + area, 0xAA);
  const auto header = EncodeChunkHeader(GeneratedDefaultDbHeader());
  std::copy(header.begin(), header.end(), buffer.begin());
  return buffer;
}

// The area without the chunk header, as LoadDefaultDatabase takes it.
std::span<const std::uint8_t> AreaOf(const Bytes& buffer) {
  return std::span(buffer).subspan(kChunkHeaderSize);
}

void Put16(Bytes& out, std::uint16_t value) {
  // Little-endian, the byte order of the stream's counts and order words.
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Append(Bytes& out, const Bytes& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// The offset of the first byte that differs, or the size when all agree.
std::size_t FirstDifference(const Bytes& a, const Bytes& b) {
  // The sizes must match too, and the byte comparison covers only their common length.
  EXPECT_EQ(a.size(), b.size());
  const std::size_t n = std::min(a.size(), b.size());
  return static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + n, b.begin()).first -
                                  a.begin());
}

const ServiceSpec kErste{"Das Erste HD", 1, 10301, 5101, 5102, 5103, 0, 5101, 0b101, 0, 1};
const ServiceSpec kBayern{"Bayern 3", 0, 10302, 8191, 5202, 0, 0, 5202, 0, 0, 0};

// One satellite with one transponder holding the given services.
std::vector<SatelliteSpec> OneTransponder(std::vector<ServiceSpec> services) {
  return {{"Astra 19.2E", 192, {{11494, 0, 22000, std::move(services)}}}};
}

// The satellite count, the satellite, the TP count and the TP of OneTransponder.
Bytes OneTransponderHead(const RecordTemplate& tmpl) {
  // The satellite record is 48 bytes and the transponder record 12, each after a count of 1. The
  // offsets in the other tests rest on these sizes.
  Bytes head;
  Put16(head, 1);
  Append(head, MakeRecord(tmpl, NodeKind::Satellite,
                          {{"satname", "Astra 19.2E"},
                           {"sat_orbit", "192"},
                           {"lnb_low", "9750"},
                           {"sat_id", "0"}}));
  Put16(head, 1);
  Append(head, MakeRecord(tmpl, NodeKind::Transponder,
                          {{"frq", "11494"},
                           {"pol", "0"},
                           {"sym", "22000"},
                           {"Transponder", "0"},
                           {"sat_id", "0"}}));
  return head;
}

// The whole file buffer a generation of OneTransponder({kErste, kBayern}) must give: the
// header stamped with length and crc, then the stream padded with zeros.
Bytes ExpectedFile(const RecordTemplate& tmpl, bool with_order) {
  Bytes stream;
  if (with_order) {
    // The df2 form opens with three words: 0xEFFE, stored as FE EF, then the version 2 that
    // loading requires, then 2 again.
    for (std::uint16_t word : {0xEFFE, 2, 2})
      Put16(stream, word);
  }
  Append(stream, OneTransponderHead(tmpl));
  Put16(stream, 2);
  for (const ServiceSpec& s : {kErste, kBayern}) {
    // In df2 each service's order number goes right before its record.
    if (with_order) Put16(stream, static_cast<std::uint16_t>(s.order));
    Append(stream, DefaultServiceRecord(tmpl, s));
  }
  // The stored length counts from offset 16 of the 128-byte header: the 112 header bytes after it
  // plus the stream.
  const auto length = static_cast<std::uint32_t>(stream.size() + 112);
  Bytes file = FileBuffer(0);
  Append(file, stream);
  // The generator fills the area after the stream with zeros up to the buffer's end.
  file.resize(kDefaultDbBufferSize, 0);
  // The length is stored big-endian at 4. The crc covers the 112 header bytes from 16 and then the
  // stream, and it is stored at 12, outside the range it covers.
  StoreBe32(file.data() + 4, length);
  StoreBe32(file.data() + 12, Crc32Mpeg2(std::span(file).subspan(16, length)));
  return file;
}

TEST(DefaultDatabase, GeneratesTheExactBytesOfBothForms) {
  for (const bool with_order : {false, true}) {
    SCOPED_TRACE(with_order ? "df2" : "ddf");
    TestDatabase t(OneTransponder({kErste, kBayern}));
    // withoutOrder selects the form: false writes df2 with order words, true writes ddf without
    // them.
    t.db.view.withoutOrder = !with_order;
    Bytes file = FileBuffer();

    ASSERT_TRUE(GenerateDefaultDatabase(t.db, file));

    const Bytes expected = ExpectedFile(t.db.Template(), with_order);
    // The result equals the size only when every byte of the buffer, padding included, matches.
    EXPECT_EQ(FirstDifference(file, expected), expected.size());
    EXPECT_TRUE(t.prompter.Texts().empty());
  }
}

// A transponder's list may hold deleted entries (-1), freed slots and slots past the table;
// none of them goes out, nor is counted.
TEST(DefaultDatabase, SkipsFreeEntriesOfATransponderList) {
  TestDatabase t(OneTransponder({kErste, kBayern}));
  const ItemId tp = t.db.Navigator().NthChild(
      t.db.Navigator().NthChild(t.db.Navigator().FindRoot(TreeItemKind::SatelliteRoot), 0), 0);
  // A reference, so the edits below change the navigator's own list.
  NodeServiceList& services = t.db.Navigator().Data(tp)->services;
  const int erste = services[0];
  const int bayern = services[1];
  t.db.FreeNode(NodeKind::Service, erste);
  // The list starts as {erste, bayern}. Erste's slot is freed, and the list gets -1 in front and
  // slot 4000, past the table, at the end.
  services = {-1, erste, bayern, 4000};
  t.db.view.withoutOrder = true;
  Bytes file = FileBuffer();

  ASSERT_TRUE(GenerateDefaultDatabase(t.db, file));

  const auto area = AreaOf(file);
  const std::size_t count_at = 2 + 48 + 2 + 12;  // the sample's satellite and TP records
  // Of the four entries only Bayern remains, so the service count is 1 and its record follows the
  // count.
  EXPECT_EQ(LoadLe16(area.data() + count_at), 1);
  const Bytes entry(area.begin() + count_at + 2, area.begin() + count_at + 2 + 48);
  EXPECT_EQ(entry, DefaultServiceRecord(t.db.Template(), kBayern));
}

// A template whose PIDs are 16 bits wide, so that values past 8191 can be stored.
constexpr const char* kWidePidTemplate = R"(
typedef struct /*#tp_node@*/ {
  UINT16 sat_id /*#pos:1@*/; UINT16 Transponder /*#pos:2@*/;
} TP;
typedef struct /*#sat_node@*/ {
  UINT16 sat_id /*#pos:1@*/; UINT16 satname[8] /*#type:string|pos:2@*/;
} SAT;
typedef struct /*#prog_node@*/ {
  UINT16 sat_id /*#pos:1@*/; UINT16 Transponder /*#pos:2@*/;
  UINT16 a1 /*#name:Audio Pid1|pos:3@*/; UINT16 a2 /*#name:Audio Pid2|pos:4@*/;
  UINT16 a3 /*#name:Audio Pid3|pos:5@*/; UINT16 audio_count /*#pos:6@*/;
} PROG;
typedef struct /*#def_prog_node@*/ {
  UINT16 a1 /*#name:Audio Pid1@*/; UINT16 a2 /*#name:Audio Pid2@*/;
  UINT16 a3 /*#name:Audio Pid3@*/; UINT16 audio_count;
} DEF;
)";

// One case: the three PIDs stored, and the four values the written default-service record must
// hold.
struct AudioCase {
  std::array<int, 3> pids;
  std::array<const char*, 4> written;  // the three PIDs and "audio_count"
};

TEST(DefaultDatabase, AudioPidsOutOfRangeAreZeroedAndCountedUpToTheFirstAbsentOne) {
  // A PID counts as present from 32 to 8191, and 31, 5 and 8192 are written as 0. The count is the
  // number of PIDs before the first absent one, so {100, 5, 200} gives 1 while 200 stays.
  const AudioCase cases[] = {
      {{100, 5, 200}, {"100", "0", "200", "1"}},
      {{8192, 100, 200}, {"0", "100", "200", "0"}},
      {{31, 100, 200}, {"0", "100", "200", "0"}},
      {{32, 8191, 0}, {"32", "8191", "0", "2"}},
      {{100, 200, 300}, {"100", "200", "300", "3"}},
      {{100, 200, 8192}, {"100", "200", "0", "2"}},
      {{0, 0, 0}, {"0", "0", "0", "0"}},
  };
  for (const AudioCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.pids[0]) + "/" + std::to_string(c.pids[1]) + "/" +
                 std::to_string(c.pids[2]));
    RecordingPrompter prompter;
    // A fresh database with its own template, so the 16-bit PID fields of kWidePidTemplate can
    // hold 8192.
    ChannelDatabase db(prompter);
    ASSERT_TRUE(ParseTemplateText(kWidePidTemplate, db.Template(), prompter));
    const RecordTemplate& tmpl = db.Template();
    ASSERT_TRUE(db.Image().create_empty_header(0x1000));
    const ItemId sat =
        db.AddSatelliteNode(MakeRecord(tmpl, NodeKind::Satellite, {{"satname", "S"}}));
    const ItemId tp = db.AddTransponderNode(sat, MakeRecord(tmpl, NodeKind::Transponder, {}));
    // The stored count is stale on purpose: the generator works it out again.
    ASSERT_TRUE(db.AddServiceNode(tp, MakeRecord(tmpl, NodeKind::DefaultService,
                                                 {{"Audio Pid1", std::to_string(c.pids[0])},
                                                  {"Audio Pid2", std::to_string(c.pids[1])},
                                                  {"Audio Pid3", std::to_string(c.pids[2])},
                                                  {"audio_count", "3"}})));
    // A 0x100-byte area holds one satellite, one TP and one service.
    Bytes file = FileBuffer(0x100);

    ASSERT_TRUE(GenerateDefaultDatabase(db, file));

    const auto bytes_of = [&](NodeKind kind) {
      return static_cast<std::size_t>(tmpl.RecordSize(kind));
    };
    // No lead and no order word are counted, so the record is read as laid out in the ddf form,
    // after three counts and two records.
    const std::size_t at =
        2 + bytes_of(NodeKind::Satellite) + 2 + bytes_of(NodeKind::Transponder) + 2;
    const auto record = AreaOf(file).subspan(at, bytes_of(NodeKind::DefaultService));
    const NodeLayout& layout = *tmpl.Layout(NodeKind::DefaultService);
    // The default-service layout declares the three PIDs and then audio_count, so fields 0 to 3
    // line up with `written`.
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(DecodeField(layout.fields[i], record, 0, false), c.written[i])
          << layout.fields[i].name;
    }
  }
}

TEST(DefaultDatabase, WithoutADefaultServiceLayoutTheServiceRecordGoesOutWithItsCountOnly) {
  // Its PIDs are 100, 5 and 200. Since 5 is below 32, the recomputed count is 1 while 5 and 200
  // stay stored.
  const ServiceSpec rai{"Rai 1", 1, 3401, 512, 100, 5, 200, 512, 0x80, 1, 0};
  TestDatabase t(OneTransponder({rai}));
  // With the DefaultService layout gone, the full Service record is written instead.
  t.db.Template().ClearLayout(NodeKind::DefaultService);
  t.db.view.withoutOrder = true;
  Bytes file = FileBuffer();

  ASSERT_TRUE(GenerateDefaultDatabase(t.db, file));

  const RecordTemplate& tmpl = t.db.Template();
  Bytes expected = OneTransponderHead(tmpl);
  Put16(expected, 1);
  // The PIDs stay as stored; only the count follows the rule (the fixture stored 3).
  Append(expected, MakeRecord(tmpl, NodeKind::Service,
                              {{"Service Name", "Rai 1"},
                               {"Service Type", "1"},
                               {"Service ID", "3401"},
                               {"Video Pid", "512"},
                               {"Audio Pid1", "100"},
                               {"Audio Pid2", "5"},
                               {"Audio Pid3", "200"},
                               {"PCR Pid", "512"},
                               {"Favorite Groups", "128"},
                               {"Scramble", "1"},
                               {"Transponder", "0"},
                               {"sat_id", "0"},
                               {"audio_count", "1"}}));
  // The rest of the area is zero-filled by the generator.
  expected.resize(kFileSize, 0);
  const Bytes area(AreaOf(file).begin(), AreaOf(file).end());
  EXPECT_EQ(FirstDifference(area, expected), expected.size());
}

// The shape of a navigator: per satellite, the number of services of each transponder.
std::vector<std::vector<int>> Shape(ChannelDatabase& db) {
  const NavigatorTree& nav = db.Navigator();
  std::vector<std::vector<int>> shape;
  for (ItemId sat : nav.Children(nav.FindRoot(TreeItemKind::SatelliteRoot))) {
    shape.emplace_back();
    for (ItemId tp : nav.Children(sat)) {
      shape.back().push_back(ValidServiceCount(nav.Data(tp)->services));
    }
  }
  return shape;
}

// One area size per form. `message` is the single prompter text expected, or nullptr when the
// database fits.
struct OverflowCase {
  bool withOrder;
  std::size_t area;
  const char* message;  // nullptr: everything fits
};

// SmallLineup takes 384 bytes as a *.ddf and 400 as a *.df2. An area one byte short, or far
// too short, gets nothing: a database cut at the end of its area would lose satellites.
TEST(DefaultDatabase, ADatabaseLargerThanItsAreaIsNotWritten) {
  // The two sizes differ by 16: 6 lead bytes plus a 2-byte order word for each of SmallLineup's 5
  // services. The message gives both sizes in hex, so 0x180 = 384 and 0x17F = 383.
  const OverflowCase cases[] = {
      {false, 384, nullptr},
      {false, 383, "The default database needs 0x180 bytes; its area holds 0x17F."},
      {false, 51, "The default database needs 0x180 bytes; its area holds 0x33."},
      {false, 1, "The default database needs 0x180 bytes; its area holds 0x1."},
      {true, 400, nullptr},
      {true, 399, "The default database needs 0x190 bytes; its area holds 0x18F."},
  };
  for (const OverflowCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.area) + (c.withOrder ? " df2" : " ddf"));
    TestDatabase t(testing::SmallLineup());
    t.db.view.withoutOrder = !c.withOrder;
    Bytes chunk = FileBuffer(c.area);

    // Generation succeeds exactly when no message is expected.
    EXPECT_EQ(GenerateDefaultDatabase(t.db, chunk), c.message == nullptr);

    const std::vector<std::string> none;
    EXPECT_EQ(t.prompter.Texts(), c.message ? std::vector<std::string>{c.message} : none);
    // A refused database leaves the header exactly as FileBuffer wrote it, with no length or crc
    // stamped.
    if (c.message != nullptr) {
      const auto header = EncodeChunkHeader(GeneratedDefaultDbHeader());
      EXPECT_TRUE(std::equal(header.begin(), header.end(), chunk.begin()));
      continue;
    }
    TestDatabase loaded({});
    // Loading the area back must give two transponders under the first satellite, with 2 and 1
    // services, and one with 2 under the second.
    ASSERT_TRUE(LoadDefaultDatabase(loaded.db, AreaOf(chunk)));
    EXPECT_EQ(Shape(loaded.db), (std::vector<std::vector<int>>{{2, 1}, {2}}));
  }
}

struct FailureCase {
  const char* what;
  std::function<void(ChannelDatabase&)> spoil;
  std::size_t area;
  std::vector<std::string> messages;
};

TEST(DefaultDatabase, FailuresSayGenerationFailedAndStampNothing) {
  // Each case breaks one thing generation needs: the satellite root, a satellite's record, or a
  // service field matching a default-service field by name. The last case also reports that no
  // index was found, before the general failure.
  const FailureCase cases[] = {
      {"no satellite root",
       [](ChannelDatabase& db) { db.ClearNavigator(); },
       kFileSize,
       {"Generate Default DataBase failed"}},
      {"satellite without its record",
       [](ChannelDatabase& db) { db.FreeNode(NodeKind::Satellite, 0); },
       kFileSize,
       {"Generate Default DataBase failed"}},
      {"default-service field unknown to services",
       [](ChannelDatabase& db) {
         const int pcr =
             FindField(db.Template(), NodeKind::Service, FieldList::Declarations, "PCR Pid");
         db.Template().ChangeLayout(NodeKind::Service, [&](NodeLayout& layout) {
           // PCR Pid stays in the default-service layout, but after this rename no service field
           // has that name.
           layout.fields[static_cast<std::size_t>(pcr)].name = "Clock Pid";
         });
       },
       kFileSize,
       {"can't get index", "Generate Default DataBase failed"}},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestDatabase t(OneTransponder({kErste, kBayern}));
    t.db.view.withoutOrder = true;
    c.spoil(t.db);
    Bytes chunk = FileBuffer(c.area);

    EXPECT_FALSE(GenerateDefaultDatabase(t.db, chunk));

    EXPECT_EQ(t.prompter.Texts(), c.messages);
    const auto header = EncodeChunkHeader(GeneratedDefaultDbHeader());
    EXPECT_TRUE(std::equal(header.begin(), header.end(), chunk.begin()));
  }
}

// Comparable views of a loaded tree holding what a round trip must keep: labels, raw satellite and
// TP records, and some service fields with their order number.
struct Service {
  std::string name;
  std::string sid;
  std::string apid1;
  std::string apid2;
  std::int16_t order;
  bool operator==(const Service&) const = default;
};

struct Transponder {
  std::string label;
  Bytes record;
  std::vector<Service> services;
  bool operator==(const Transponder&) const = default;
};

struct Satellite {
  std::string label;
  Bytes record;
  std::vector<Transponder> transponders;
  bool operator==(const Satellite&) const = default;
};

// gtest prints a Satellite in failure messages through this, showing only its label.
void PrintTo(const Satellite& s, std::ostream* os) {
  *os << s.label;
}

// Walks the navigator as shown: satellites, their TPs, and each TP's services in list order,
// reading records and fields by slot.
std::vector<Satellite> Describe(ChannelDatabase& db) {
  const NavigatorTree& nav = db.Navigator();
  const auto record = [&](NodeKind kind, ItemId item) {
    // The bytes are copied out of the database's area, so the two databases' trees can be compared
    // as values.
    const auto bytes = db.RecordBytes(kind, nav.Data(item)->slot);
    return Bytes(bytes.begin(), bytes.end());
  };
  const auto field = [&](int slot, const char* name) {
    return db.ReadColumnByName(NodeKind::Service, slot, name).value_or("?");
  };
  std::vector<Satellite> out;
  for (ItemId sat : nav.Children(nav.FindRoot(TreeItemKind::SatelliteRoot))) {
    out.push_back({nav.Data(sat)->label, record(NodeKind::Satellite, sat), {}});
    for (ItemId tp : nav.Children(sat)) {
      out.back().transponders.push_back(
          {nav.Data(tp)->label, record(NodeKind::Transponder, tp), {}});
      for (int slot : nav.Data(tp)->services) {
        out.back().transponders.back().services.push_back(
            {field(slot, "Service Name"), field(slot, "Service ID"), field(slot, "Audio Pid1"),
             field(slot, "Audio Pid2"), db.OrderOf(NodeKind::Service, slot).value_or(-1)});
      }
    }
  }
  return out;
}

TEST(DefaultDatabase, RoundTripKeepsTheTreeAndInDf2TheOrderNumbers) {
  auto lineup = testing::SmallLineup();
  // Orders go down in file order, so the first service gets 4 and the last 0.
  std::int16_t order = 5;
  for (auto& sat : lineup) {
    for (auto& tp : sat.transponders) {
      for (auto& s : tp.services)
        s.order = --order;  // 4, 3, 2, 1, 0
    }
  }
  for (const bool with_order : {true, false}) {
    SCOPED_TRACE(with_order ? "df2" : "ddf");
    TestDatabase source(lineup);
    source.db.view.withoutOrder = !with_order;
    Bytes file = FileBuffer();
    ASSERT_TRUE(GenerateDefaultDatabase(source.db, file));
    // Only the area goes to the loader, without the chunk header.
    const Bytes stored(AreaOf(file).begin(), AreaOf(file).end());

    TestDatabase loaded({});
    ASSERT_TRUE(LoadDefaultDatabase(loaded.db, stored));

    // The expectation starts from the source tree and is then adjusted for what the form keeps.
    std::vector<Satellite> expected = Describe(source.db);
    // Without stored order numbers each service takes its slot, in the order of the file.
    // Each TP then lists its services by order number, as showing it does.
    std::int16_t slot = 0;
    for (auto& sat : expected) {
      for (auto& tp : sat.transponders) {
        for (auto& s : tp.services)
          s.order = with_order ? s.order : slot++;
        // The sort is stable, so services of equal order keep their file order. In df2 the
        // descending orders reverse each TP's list.
        std::ranges::stable_sort(tp.services, {}, &Service::order);
      }
    }
    const std::vector<Satellite> got = Describe(loaded.db);
    ASSERT_EQ(got, expected);
    EXPECT_EQ(got[0].transponders[1].label, "[ 2 ]  TP_12187_V_27500");
    // Loading sets the form from the stream, so withoutOrder follows whether the lead was present.
    EXPECT_EQ(loaded.db.view.withoutOrder, !with_order);
    EXPECT_FALSE(loaded.db.view.modified);
    const NavigatorTree& nav = loaded.db.Navigator();
    // After loading, the all-services root is selected.
    EXPECT_EQ(nav.Selected(), nav.FindRoot(TreeItemKind::AllServicesRoot));
    const ItemId sat_root = nav.FindRoot(TreeItemKind::SatelliteRoot);
    EXPECT_EQ(ValidServiceCount(nav.Data(nav.NthChild(sat_root, 0))->services), 3);
    EXPECT_EQ(ValidServiceCount(nav.Data(nav.NthChild(sat_root, 1))->services), 2);
    EXPECT_TRUE(loaded.prompter.Texts().empty());
  }
}

TEST(DefaultDatabase, LoadNeedsVersionTwoAfterTheMagic) {
  TestDatabase old_version({});
  // FE EF followed by 01 00 is version 1, which is refused.
  EXPECT_FALSE(
      LoadDefaultDatabase(old_version.db, Bytes{0xFE, 0xEF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}));
  TestDatabase empty({});
  // Version 2 with zero counts loads an empty database in the df2 form.
  EXPECT_TRUE(LoadDefaultDatabase(empty.db, Bytes{0xFE, 0xEF, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00}));
  EXPECT_FALSE(empty.db.view.withoutOrder);
}

// Every stream cut short, and every count raised past the data, is refused; the reader never
// looks past the exactly sized buffer (the sanitizers watch it).
TEST(DefaultDatabase, LoadRefusesStreamsThatEndBeforeTheirCounts) {
  for (const bool with_order : {false, true}) {
    SCOPED_TRACE(with_order ? "df2" : "ddf");
    TestDatabase source(OneTransponder({kErste, kBayern}));
    source.db.view.withoutOrder = !with_order;
    Bytes file = FileBuffer();
    ASSERT_TRUE(GenerateDefaultDatabase(source.db, file));
    // The big-endian length at 4 includes 112 header bytes, so the stream itself is length - 112
    // bytes long.
    const std::size_t length = LoadBe32(file.data() + 4) - 112;
    const Bytes stream(AreaOf(file).begin(), AreaOf(file).begin() + length);

    // Every proper prefix, down to the empty one, must be refused.
    for (std::size_t cut = 0; cut < length; ++cut) {
      TestDatabase loaded({});
      EXPECT_FALSE(LoadDefaultDatabase(loaded.db, Bytes(stream.begin(), stream.begin() + cut)))
          << cut;
    }
    const std::size_t lead = with_order ? 6 : 0;
    // The counts sit after the lead: satellites at lead, TPs after 2 + 48 bytes, and services
    // after another 2 + 12.
    const std::size_t counts[] = {lead, lead + 50, lead + 50 + 14};  // satellites, TPs, services
    for (const std::size_t at : counts) {
      // Each count is raised to 0xFFFF and to one more than its true value. Both ask for records
      // the stream does not hold.
      for (const int raised : {0xFFFF, LoadLe16(stream.data() + at) + 1}) {
        Bytes bad = stream;
        StoreLe16(bad.data() + at, static_cast<std::uint16_t>(raised));
        TestDatabase loaded({});
        EXPECT_FALSE(LoadDefaultDatabase(loaded.db, bad)) << at << " " << raised;
      }
    }
    TestDatabase whole({});
    // The exact stream still loads, so the refusals above come only from the cuts and the raised
    // counts.
    EXPECT_TRUE(LoadDefaultDatabase(whole.db, stream));
  }
}

}  // namespace
}  // namespace kestravin
