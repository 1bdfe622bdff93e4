/*
 * Tests check how DatabaseImage::parserdb reads a user-database region built by RegionBuilder. The
 * parser first finds a free address, then searches for the TT01, ST01 and PT01 headers in that
 * order. It fills tables[0], tables[1] and tables[2] with their record offsets. Each failure shows
 * exactly one message, titled "Kestravin", and returns -1. Other tests cover WriteHeaders, which
 * writes the tables back into the area as PT01, TT01, ST01, and then the record lookup, Reset and
 * Destroy.
 */
#include "image/database_image.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "image/chunk_chain.hpp"
#include "support/image_builder.hpp"
#include "support/recording_prompter.hpp"

namespace kestravin {
namespace {

using testing::Header;
using testing::RecordingPrompter;
using testing::RegionBuilder;
using Offsets = std::vector<std::int32_t>;
using Bytes = std::vector<std::uint8_t>;

// A region of 256 bytes as the receiver leaves it: one satellite, two transponders and three
// services, then "PT01", "TT01", "ST01".
struct SmallRegion {
  // AddRecord returns each record's offset. Records of 8, 6, 6 and 3 × 10 bytes end at 50, and the
  // headers follow them.
  RegionBuilder region{256};
  Offsets sat, tp, svc;

  SmallRegion() {
    sat = {region.AddRecord(8, 0x11)};
    tp = {region.AddRecord(6, 0x22), region.AddRecord(6, 0x23)};
    svc = {region.AddRecord(10, 0x31), region.AddRecord(10, 0x32), region.AddRecord(10, 0x33)};
    region.AddHeaders(tp, sat, svc);
  }
};

struct Parsed {
  int result = 0;
  std::vector<std::string> messages;
};

// Runs the parser with a prompter that records messages, and returns the parser's result together
// with the message texts. Every message must carry the program's title.
Parsed Parse(DatabaseImage& image, const Bytes& file, std::uint64_t offset, std::uint64_t size) {
  RecordingPrompter prompter;
  Parsed p;
  p.result = image.parserdb(file, offset, size, prompter);
  p.messages = prompter.Texts();
  for (const auto& m : prompter.messages)
    EXPECT_EQ(m.title, "Kestravin");
  return p;
}

// Treats the whole buffer as the region, starting at offset 0.
Parsed Parse(DatabaseImage& image, const Bytes& region) {
  return Parse(image, region, 0, region.size());
}

TEST(DatabaseImage, ParsesTheRegionOfAFlashImage) {
  SmallRegion small;
  const auto flash = testing::BuildTypicalImage(small.region.Bytes());
  // Finds the region just as the editor would, through the chunk scan, before parsing inside the
  // full flash bytes.
  const auto where = FindUserDbRegion(ScanChunkChain(flash.bytes), flash.bytes.size());
  ASSERT_TRUE(where.has_value());

  DatabaseImage image;
  const Parsed p = Parse(image, flash.bytes, where->offset, where->size);

  ASSERT_EQ(p.result, 0);
  EXPECT_TRUE(p.messages.empty());
  EXPECT_EQ(image.Count(), 256u);
  EXPECT_EQ(image.Area().bytes, small.region.Bytes());
  EXPECT_EQ(image.Area().tables[0].offsets, small.tp);
  EXPECT_EQ(image.Area().tables[1].offsets, small.sat);
  EXPECT_EQ(image.Area().tables[2].offsets, small.svc);
  EXPECT_EQ(image.Area().tables[2].usedCount, 3);
  EXPECT_EQ(image.Area().used, 0u);
  EXPECT_EQ(image.DataStart(), 0);
  // Records end at 50, the headers (28 + 24 + 20 bytes) at 122: the last used word is 120.
  EXPECT_EQ(image.FreeAddr(), 124);
  EXPECT_EQ(image.TableOption(NodeKind::Satellite), 0);
  EXPECT_TRUE(image.TableExtra(NodeKind::Service).empty());
}

// Two header sets are written, and the later one, higher in the region, is the one the tables are
// filled from.
TEST(DatabaseImage, NewestHeaderGenerationWins) {
  RegionBuilder region(512);
  const Offsets oldTp = {region.AddRecord(6, 0x21)};
  region.AddHeaders(oldTp, {}, {});
  const Offsets newTp = {region.AddRecord(6, 0x22), region.AddRecord(6, 0x23)};
  const Offsets sat = {region.AddRecord(8, 0x11)};
  region.AddHeaders(newTp, sat, {});

  DatabaseImage image;
  ASSERT_EQ(Parse(image, region.Bytes()).result, 0);
  EXPECT_EQ(image.Area().tables[0].offsets, newTp);
  EXPECT_EQ(image.Area().tables[1].offsets, sat);
}

// The first header begins at 8, after two 0xFF words. It must still be found, and DataStart
// reports that offset.
TEST(DatabaseImage, HeaderAtTheDataStartIsFound) {
  RegionBuilder region(128);
  region.SetCursor(8);  // two words of unused flash before the first header
  region.AddHeader(Header("TT01", {0x40}));
  region.AddHeader(Header("ST01"));
  region.AddHeader(Header("PT01"));

  DatabaseImage image;
  ASSERT_EQ(Parse(image, region.Bytes()).result, 0);
  EXPECT_EQ(image.DataStart(), 8);
  EXPECT_EQ(image.Area().tables[0].offsets, Offsets{0x40});
}

TEST(DatabaseImage, LargestTableIsAccepted) {
  RegionBuilder region(16 + 4 * 32767 + 3 * 16);
  region.AddHeaders(Offsets(32767, 0x10), {}, {});
  DatabaseImage image;
  ASSERT_EQ(Parse(image, region.Bytes()).result, 0);
  EXPECT_EQ(image.Area().tables[0].usedCount, 32767);
  EXPECT_EQ(image.Area().tables[0].Capacity(), 32767);
}

struct FailureCase {
  const char* name;
  std::function<Bytes()> region;
  std::string message;
};

Bytes AllFF(std::size_t n) {
  return Bytes(n, 0xFF);
}

// Builds a region of a given size, 256 by default, through a callback, and returns its bytes.
Bytes With(std::function<void(RegionBuilder&)> build, std::size_t size = 256) {
  RegionBuilder region(size);
  build(region);
  return region.Bytes();
}

// Each stage reports its own message, and a stage only runs after the one before it succeeds. With
// TT01 missing, the PT01 and ST01 headers that are present do not change the message.
const FailureCase kFailures[] = {
    {"EmptyRegion", [] { return Bytes{}; }, "can't get free_addr"},
    {"OneUnusedWord", [] { return AllFF(4); }, "can't get free_addr"},
    {"AllUnusedFlash", [] { return AllFF(256); }, "can't seek TP header"},
    {"NoTransponderTable",
     [] {
       return With([](RegionBuilder& r) {
         r.AddHeader(Header("PT01"));
         r.AddHeader(Header("ST01"));
       });
     },
     "can't seek TP header"},
    {"TransponderEndMarkerWrong",
     [] {
       return With([](RegionBuilder& r) {
         // One off from the 0x12345678 end marker, as written back in WriteHeaders, is enough to
         // reject the table.
         r.AddHeader(Header("TT01", {4}).WithEndMarker(0x12345679));
         r.AddHeader(Header("ST01"));
         r.AddHeader(Header("PT01"));
       });
     },
     "parse TP header error!"},
    {"TransponderTableOverSigned16Bit",
     [] {
       return With([](RegionBuilder& r) { r.AddHeaders(Offsets(32768, 0), {}, {}); },
                   16 + 4 * 32768 + 3 * 16);
     },
     "parse TP header error!"},
    {"TransponderTableRunsPastTheRegion",
     [] {
       // Twenty offsets placed 40 bytes before the end run past the region, and the table is
       // rejected rather than read beyond it.
       return With([](RegionBuilder& r) { r.AddHeader(Header("TT01", Offsets(20, 0)), 256 - 40); });
     },
     "parse TP header error!"},
    {"TagAtTheTopOfTheSearch",  // "DB@TTT01" at free_addr - 12 is still looked at
     [] {
       return With([](RegionBuilder& r) {
         r.AddHeader(Header("TT01").Truncated(12), 100);  // N = 0, then no end marker
       });
     },
     "parse TP header error!"},
    {"NoSatelliteTable", [] { return With([](RegionBuilder& r) { r.AddHeader(Header("TT01")); }); },
     "can't seek SAT header"},
    {"SatelliteTableTruncated",
     [] {
       return With([](RegionBuilder& r) {
         r.AddHeader(Header("TT01"));
         r.AddHeader(Header("ST01", {1, 2}).Truncated(20));
         r.AddHeader(Header("PT01"));
       });
     },
     "parse SAT header error!"},
    {"NoServiceTable",
     [] {
       return With([](RegionBuilder& r) {
         r.AddHeader(Header("TT01"));
         r.AddHeader(Header("ST01"));
       });
     },
     "can't seek PROG header"},
    {"ServiceCountTooHigh",  // N says 3 but two offsets follow: the marker is not where read
     [] {
       return With([](RegionBuilder& r) {
         r.AddHeader(Header("TT01"));
         r.AddHeader(Header("ST01"));
         r.AddHeader(Header("PT01", {0, 4}).WithCount(3));
         // The record after the header puts bytes where the missing third offset would be, so the
         // parser reads data, not the end marker.
         r.AddRecord(8, 0x00);
       });
     },
     "parse PROG header error!"},
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class DatabaseImageFailure : public ::testing::TestWithParam<FailureCase> {};

// Every failure must give -1 and exactly the one expected message.
TEST_P(DatabaseImageFailure, ShowsOneMessageAndFails) {
  DatabaseImage image;
  const Parsed p = Parse(image, GetParam().region());
  EXPECT_EQ(p.result, -1);
  EXPECT_EQ(p.messages, std::vector<std::string>{GetParam().message});
}

INSTANTIATE_TEST_SUITE_P(DatabaseParse, DatabaseImageFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// Regions too small for any header, including sizes that are no multiple of a word: the free
// address comes out as the algorithm gives it and nothing is read outside the region.
TEST(DatabaseImage, TinyRegionsStayInsideTheirBytes) {
  struct Case {
    Bytes region;
    std::int64_t freeAddr;
    const char* message;
  };
  const char* noFree = "can't get free_addr";
  const char* noTp = "can't seek TP header";
  // Expected free addresses are fixed per case. Sizes 1 to 3 and a single 0xFF word give 0. Five
  // zero bytes give 5. A leading 0x00 before 0xFF words gives 0.
  for (const Case& c : {
           Case{{}, 0, noFree},
           Case{{0x00}, 0, noFree},
           Case{{0x00, 0x01, 0x02}, 0, noFree},
           Case{{0xFF, 0xFF, 0xFF, 0xFF}, 0, noFree},
           Case{{0x00, 0xFF, 0xFF, 0xFF}, 4, noTp},
           Case{{0x00, 0x00, 0x00, 0x00, 0x00}, 5, noTp},
           Case{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 1, noTp},
           // The downward step passes below the region's start: nothing is free.
           Case{{0x00, 0xFF, 0xFF, 0xFF, 0xFF}, 0, noFree},
           Case{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 2, noTp},
           Case{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, 7, noTp},
           Case{{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0, noFree},
       }) {
    DatabaseImage image;
    const Parsed p = Parse(image, c.region);
    EXPECT_EQ(p.result, -1);
    EXPECT_EQ(image.FreeAddr(), c.freeAddr) << ::testing::PrintToString(c.region);
    EXPECT_EQ(p.messages, std::vector<std::string>{c.message});
  }
}

// Asking for 256 bytes at offset 100 of a 250-byte file keeps only the 150 bytes that exist. That
// is still enough to parse, because the headers lie inside them.
TEST(DatabaseImage, RegionPastTheFileEndIsCutToTheFile) {
  SmallRegion small;
  Bytes file(100, 0x00);  // bytes in front of the region
  file.insert(file.end(), small.region.Bytes().begin(), small.region.Bytes().begin() + 150);

  DatabaseImage image;
  ASSERT_EQ(Parse(image, file, 100, 256).result, 0);
  EXPECT_EQ(image.Count(), 150u);
  EXPECT_EQ(image.Area().bytes, Bytes(file.begin() + 100, file.end()));
  EXPECT_EQ(image.Area().tables[2].offsets, small.svc);

  // A length of 4 GiB from a chunk header takes no more than the file holds.
  DatabaseImage huge;
  // A size of 0xFFFFFFFF is cut to the file in the same way.
  ASSERT_EQ(Parse(huge, file, 100, 0xFFFFFFFFull).result, 0);
  EXPECT_EQ(huge.Count(), 150u);

  DatabaseImage beyond;
  // An offset past the file leaves an empty area, so the free-address step fails and Count is 0.
  EXPECT_EQ(Parse(beyond, file, 5000, 64).messages,
            std::vector<std::string>{"can't get free_addr"});
  EXPECT_EQ(beyond.Count(), 0u);
}

TEST(DatabaseImage, OptionAndExtraBytesAreWrittenBackAsRead) {
  RegionBuilder region(128);
  region.AddHeader(Header("PT01"));
  // The option byte and the extra bytes must be kept from parsing, so that WriteHeaders can write
  // them back unchanged.
  region.AddHeader(Header("TT01", {0x10, 0x20}).WithOption(0x5A).WithExtra({1, 2, 3}));
  region.AddHeader(Header("ST01"));
  DatabaseImage image;
  ASSERT_EQ(Parse(image, region.Bytes()).result, 0);
  EXPECT_EQ(image.TableOption(NodeKind::Transponder), 0x5A);

  // PT01 (16 bytes), then TT01: 16 + 3 + 4 * 2 = 27 bytes, then ST01 (16 bytes).
  ASSERT_EQ(image.WriteHeaders(64), 59u);
  // This skips the 16-byte PT01 header and takes the 27 bytes of TT01: tag, option, extra count,
  // extras, the 16-bit count, two little-endian offsets and the end marker.
  const Bytes tt(image.Area().bytes.begin() + 64 + 16, image.Area().bytes.begin() + 64 + 43);
  EXPECT_EQ(
      tt, (Bytes{'D',  'B',  '@',  'T',  'T',  'T',  '0',  '1',  0x5A, 0x03, 0x01, 0x02, 0x03, 0x02,
                 0x00, 0x10, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12}));
}

TEST(DatabaseImage, WrittenHeadersListOnlyUsedSlots) {
  DatabaseImage image;
  // create_empty_header gives an area of 0xFF bytes with empty tables.
  ASSERT_TRUE(image.create_empty_header(80));
  EXPECT_EQ(image.Area().bytes, AllFF(80));
  SlotTable& services = image.Area().tables[2];
  // kFreeSlot entries are left out of the written list, so five slots give N = 3 and offsets 0x00,
  // 0x20 and 0x140.
  services.offsets = {0x00, kFreeSlot, 0x20, kFreeSlot, 0x140};
  services.usedCount = 3;

  ASSERT_EQ(image.WriteHeaders(4), 60u);
  const Bytes written(image.Area().bytes.begin() + 4, image.Area().bytes.begin() + 64);
  EXPECT_EQ(written, (Bytes{'D',  'B',  '@',  'T',  'P',  'T',  '0',  '1',  0, 0, 3, 0,  // N = 3
                            0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00,              //
                            0x40, 0x01, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12,              //
                            'D',  'B',  '@',  'T',  'T',  'T',  '0',  '1',  0, 0, 0, 0,  //
                            0x78, 0x56, 0x34, 0x12,                                      //
                            'D',  'B',  '@',  'T',  'S',  'T',  '0',  '1',  0, 0, 0, 0,  //
                            0x78, 0x56, 0x34, 0x12}));
  // The bytes just before and just after the 60 written bytes must stay 0xFF.
  EXPECT_EQ(image.Area().bytes[3], 0xFF);
  EXPECT_EQ(image.Area().bytes[64], 0xFF);
}

TEST(DatabaseImage, HeadersThatDoNotFitAreNotWritten) {
  DatabaseImage image;
  // With no buffer the function writes nothing and returns 0.
  EXPECT_EQ(image.WriteHeaders(0), 0u);  // no buffer at all
  ASSERT_TRUE(image.create_empty_header(64));
  image.Area().tables[0].offsets = {8, 16, 24};  // 28 + 16 + 16 = 60 bytes of headers
  image.Area().tables[0].usedCount = 3;

  // Any offset where offset + 60 passes 64 returns 0 and writes nothing. Offset 4 ends exactly at
  // 64.
  for (std::size_t offset : {5u, 63u, 64u, 1000u}) {
    EXPECT_EQ(image.WriteHeaders(offset), 0u) << offset;
    EXPECT_EQ(image.Area().bytes, AllFF(64)) << offset;
  }
  EXPECT_EQ(image.WriteHeaders(4), 60u);
}

TEST(DatabaseImage, WrittenHeadersParseBack) {
  DatabaseImage image;
  ASSERT_TRUE(image.create_empty_header(200));
  RecordArea& area = image.Area();
  std::fill_n(area.bytes.begin(), 40, 0x5C);
  area.tables[0].offsets = {kFreeSlot, 0, 10};
  area.tables[1].offsets = {20};
  area.tables[2].offsets = {30, kFreeSlot};
  // Sizes are 16 + 4 × 2, for two used transponder slots, then 16 + 4 for satellites, then 16 + 4
  // for one used service slot.
  const std::size_t size = image.WriteHeaders(40);
  ASSERT_EQ(size, 24u + 20u + 20u);

  DatabaseImage again;
  // Parsing the written area again gives only the used offsets. The free address is 104, just past
  // the headers written at 40.
  ASSERT_EQ(Parse(again, area.bytes).result, 0);
  EXPECT_EQ(again.Area().tables[0].offsets, (Offsets{0, 10}));
  EXPECT_EQ(again.Area().tables[1].offsets, Offsets{20});
  EXPECT_EQ(again.Area().tables[2].offsets, Offsets{30});
  EXPECT_EQ(again.FreeAddr(), 40 + 64);
}

TEST(DatabaseImage, OffsetsOutsideTheRegionAreKeptButNeverReached) {
  RegionBuilder region(96);
  const std::int32_t inside = region.AddRecord(8, 0x77);
  // Out-of-range offsets are stored as read. Only RecordBytes checks them against the region.
  region.AddHeaders({inside, -2, 92, 0x7FFFFFFF}, {}, {});
  DatabaseImage image;
  ASSERT_EQ(Parse(image, region.Bytes()).result, 0);
  EXPECT_EQ(image.Area().tables[0].offsets, (Offsets{0, -2, 92, 0x7FFFFFFF}));

  // RecordBytes gives empty for a negative offset, for a range ending past the 96 bytes, and for a
  // slot index beyond the table. Offset 92 with 4 bytes ends exactly at 96.
  EXPECT_EQ(image.RecordBytes(NodeKind::Transponder, 0, 8).size(), 8u);
  EXPECT_EQ(image.RecordBytes(NodeKind::Transponder, 0, 8)[7], 0x77);
  EXPECT_TRUE(image.RecordBytes(NodeKind::Transponder, 1, 8).empty());
  EXPECT_TRUE(image.RecordBytes(NodeKind::Transponder, 2, 8).empty());  // would end at 100
  EXPECT_EQ(image.RecordBytes(NodeKind::Transponder, 2, 4).size(), 4u);
  EXPECT_TRUE(image.RecordBytes(NodeKind::Transponder, 3, 1).empty());
  EXPECT_TRUE(image.RecordBytes(NodeKind::Transponder, 4, 1).empty());  // no such slot
}

TEST(DatabaseImage, ResetKeepsTheBytesAndDestroyFreesThem) {
  SmallRegion small;
  DatabaseImage image;
  ASSERT_EQ(Parse(image, small.region.Bytes()).result, 0);

  // Reset keeps the buffer but empties the tables, sets FreeAddr to -1 and DataStart to 0.
  image.Reset();
  EXPECT_EQ(image.Count(), 256u);
  EXPECT_EQ(image.Area().tables[2].Capacity(), 0);
  EXPECT_EQ(image.FreeAddr(), -1);
  EXPECT_EQ(image.DataStart(), 0);

  // Only Destroy frees the bytes.
  image.Destroy();
  EXPECT_EQ(image.Count(), 0u);
  EXPECT_FALSE(image.HasBuffer());
}

}  // namespace
}  // namespace kestravin
