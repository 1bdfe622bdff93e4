#include "document/channel_document.hpp"

#include "image/chunk_chain.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editing/navigator_commands.hpp"
#include "support/byte_order.hpp"
#include "support/database_fixture.hpp"
#include "support/image_builder.hpp"
#include "support/temp_dir.hpp"

namespace kestravin {
namespace {

using testing::BuildUserImage;
using testing::ReadBytes;
using testing::RecordingPrompter;
using testing::SmallLineup;
using testing::TempDir;

constexpr ChunkChoice kDefaultChunk{true, false};
constexpr ChunkChoice kUserChunk{false, true};
constexpr ChunkChoice kBothChunks{true, true};

// What a user sees of an open database: the tree, and each item's services by name. The
// favourite groups are views of the services' fields and are left out.
std::vector<std::string> Outline(ChannelDocument& doc) {
  ChannelDatabase& db = doc.Database();
  NavigatorTree& tree = db.Navigator();
  const int name = FindField(db.Template(), NodeKind::Service, FieldList::Columns, "Service Name");
  std::vector<std::string> lines;
  for (ItemId item : tree.PreOrder()) {
    const TreeItemData& data = *tree.Data(item);
    if (data.kind == TreeItemKind::FavouritesRoot || data.kind == TreeItemKind::FavouriteGroup) {
      continue;
    }
    std::string line = std::string(tree.Parent(item) == kNoItem ? "" : "  ") + data.label + ":";
    NodeServiceList services = data.services;
    if (data.kind == TreeItemKind::AllServicesRoot) services = db.AllServicesByOrder();
    for (std::int32_t slot : services) {
      if (slot < 0) break;
      line += " " + db.Fields().ReadColumn(NodeKind::Service, slot, name).value_or("?");
    }
    lines.push_back(line);
  }
  return lines;
}

const std::vector<std::string> kSmallOutline = {
    "All Services: Das Erste HD Bayern 3 Sky Cinema Rai 1 Rai Radio 1",
    "Satellite Information:",
    "  Astra 19.2E: Das Erste HD Bayern 3 Sky Cinema",
    "  [ 1 ]  TP_11494_H_22000: Das Erste HD Bayern 3",
    "  [ 2 ]  TP_12187_V_27500: Sky Cinema",
    "  Hotbird 13E: Rai 1 Rai Radio 1",
    "  [ 1 ]  TP_10992_V_27500: Rai 1 Rai Radio 1",
};

class ChannelDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::LoadSampleTemplate(doc.Database().Template());
    image = dir.Write("flash.bin", BuildUserImage(doc.Database().Template(), SmallLineup()));
  }

  bool OpenUser(const std::string& path) {
    prompter.chunkAnswers.push_back(kUserChunk);
    return doc.Open(path) == OpenedAs::Image;
  }

  int SaveWith(ChunkChoice choice) {
    prompter.chunkAnswers.push_back(choice);
    return doc.Save();
  }

  TempDir dir;
  RecordingPrompter prompter;
  ChannelDocument doc{prompter};
  std::string image;
};

TEST_F(ChannelDocumentTest, OpensTheUserDatabaseOfAnImage) {
  ASSERT_TRUE(OpenUser(image));
  EXPECT_EQ(Outline(doc), kSmallOutline);
  EXPECT_TRUE(prompter.messages.empty());
  EXPECT_EQ(doc.Title(), "Kestravin - flash.bin");
  EXPECT_FALSE(doc.Database().view.modified);
  EXPECT_TRUE(doc.Database().view.userChunkLoaded);
  EXPECT_EQ(doc.Database().Navigator().Selected(),
            doc.Database().Navigator().FindRoot(TreeItemKind::AllServicesRoot));
  EXPECT_EQ(prompter.chunkCaptions, std::vector<std::string>{"Load database config"});
}

// The fixture lays the region out as a receiver does: records, then "PT01", "TT01", "ST01",
// then unused flash. Written back unchanged, the image is the same to the byte.
TEST_F(ChannelDocumentTest, AnUnchangedUserDatabaseIsWrittenBackByteForByte) {
  const std::vector<std::uint8_t> original = ReadBytes(image);
  ASSERT_TRUE(OpenUser(image));
  ASSERT_EQ(SaveWith(kUserChunk), 1);
  EXPECT_EQ(ReadBytes(image), original);
}

TEST_F(ChannelDocumentTest, AUserDatabaseSavedAndOpenedAgainIsTheSame) {
  ASSERT_TRUE(OpenUser(image));
  ChannelDatabase& db = doc.Database();
  // Swap the first two services' order so the packed table is reordered on the way out.
  const NodeServiceList all = db.AllServicesByOrder();
  ASSERT_TRUE(db.SwapOrder(NodeKind::Service, all[0], all[1]));
  db.view.modified = true;
  ASSERT_EQ(SaveWith(kUserChunk), 1);
  EXPECT_FALSE(db.view.modified);
  std::vector<std::string> expected = kSmallOutline;
  expected[0] = "All Services: Bayern 3 Das Erste HD Sky Cinema Rai 1 Rai Radio 1";
  expected[2] = "  Astra 19.2E: Bayern 3 Das Erste HD Sky Cinema";
  expected[3] = "  [ 1 ]  TP_11494_H_22000: Bayern 3 Das Erste HD";
  // The tree's lists are rebuilt for the services' new slots.
  EXPECT_EQ(Outline(doc), expected);

  ChannelDocument again(prompter);
  testing::LoadSampleTemplate(again.Database().Template());
  prompter.chunkAnswers.push_back(kUserChunk);
  ASSERT_EQ(again.Open(image), OpenedAs::Image);
  EXPECT_EQ(Outline(again), expected);
  EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(ChannelDocumentTest, TheDefaultDatabaseWrittenIntoTheImageOpensAsTheSameList) {
  ASSERT_TRUE(OpenUser(image));
  const std::vector<std::uint8_t> before = ReadBytes(image);
  ASSERT_EQ(SaveWith(kDefaultChunk), 1);
  const std::vector<std::uint8_t> after = ReadBytes(image);
  ASSERT_EQ(after.size(), before.size());
  // Only the default-database chunk changed; the chain is still valid.
  const std::size_t chunk = 0x300;
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + chunk + 4, after.begin()));
  EXPECT_TRUE(std::equal(before.begin() + 0x8400, before.end(), after.begin() + 0x8400));
  EXPECT_EQ(WalkChunkChain(after, nullptr), 3);
  EXPECT_EQ(LoadBe16(after.data() + chunk + 128), 0xFEEF);  // with service order

  prompter.chunkAnswers.push_back(kDefaultChunk);
  ASSERT_EQ(doc.Open(image), OpenedAs::Image);
  EXPECT_FALSE(doc.Database().view.userChunkLoaded);
  EXPECT_EQ(Outline(doc), kSmallOutline);
}

// The fuzzing of the open path saves into memory: those bytes are the ones Save writes (a save
// lays the services out anew, so each is the first save of its own document), and the file
// is not touched by it.
TEST_F(ChannelDocumentTest, SaveIntoMemoryGivesTheBytesSaveWrites) {
  const auto openAndSwap = [&](ChannelDocument& d) {
    testing::LoadSampleTemplate(d.Database().Template());
    prompter.chunkAnswers.push_back(kUserChunk);
    ASSERT_EQ(d.Open(image), OpenedAs::Image);
    ChannelDatabase& db = d.Database();
    const NodeServiceList all = db.AllServicesByOrder();
    ASSERT_TRUE(db.SwapOrder(NodeKind::Service, all[0], all[1]));
    db.view.modified = true;
  };
  const std::vector<std::uint8_t> before = ReadBytes(image);
  ChannelDocument inMemory(prompter);
  openAndSwap(inMemory);
  prompter.chunkAnswers.push_back(kBothChunks);
  const auto bytes = inMemory.SaveImageToMemory();
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(ReadBytes(image), before);
  EXPECT_NE(*bytes, before);

  openAndSwap(doc);
  ASSERT_EQ(SaveWith(kBothChunks), 1);
  EXPECT_EQ(ReadBytes(image), *bytes);
}

TEST_F(ChannelDocumentTest, ImagesWithoutTheChosenDatabaseAreRefused) {
  const std::vector<std::uint8_t> full = ReadBytes(image);
  // Only the code and default-database chunks: cut the chain after the second chunk.
  std::vector<std::uint8_t> no_user(full.begin(), full.begin() + 0x8400);
  StoreBe32(no_user.data() + 0x300 + 8, 0);
  const std::string only_default = dir.Write("only_default.bin", no_user);
  const std::string neither = dir.Write("neither.bin", std::vector<std::uint8_t>(4096, 0xFF));

  struct Case {
    std::string path;
    ChunkChoice choice;
    std::vector<std::string> messages;
  };
  for (const Case& c : {Case{only_default, kUserChunk, {"can't seek TP header"}},
                        Case{neither, kUserChunk, {"Unrecognized file"}},
                        Case{neither, kDefaultChunk, {"Unrecognized file"}}}) {
    prompter.messages.clear();
    prompter.chunkAnswers.push_back(c.choice);
    EXPECT_EQ(doc.Open(c.path), OpenedAs::Nothing) << c.path;
    EXPECT_EQ(prompter.Texts(), c.messages) << c.path;
    EXPECT_FALSE(doc.FileOpen());
    EXPECT_EQ(doc.Title(), "Kestravin");
  }
}

TEST_F(ChannelDocumentTest, TheUserDatabaseIsNeverWrittenWhereThereIsNoRegion) {
  // An image of a code chunk and a default database only, with room past offset 128.
  ASSERT_TRUE(OpenUser(image));
  prompter.fileAnswers.push_back(dir.File("lineup.df2"));
  ASSERT_EQ(doc.SaveAs(), 1);
  std::vector<std::uint8_t> no_user =
      testing::FlashImageBuilder()
          .Add(testing::Chunk(0x01FE0100u, std::vector<std::uint8_t>(0x200, 7)))
          .Add(testing::DefaultDbChunk(ReadBytes(dir.File("lineup.df2"))).WithNext(0x8100))
          .Build()
          .bytes;
  no_user.resize(0x100000, 0xFF);
  const std::string path = dir.Write("no_user.bin", no_user);
  prompter.chunkAnswers.push_back(kDefaultChunk);
  ASSERT_EQ(doc.Open(path), OpenedAs::Image);
  EXPECT_EQ(Outline(doc), kSmallOutline);
  doc.Database().view.modified = true;
  EXPECT_EQ(SaveWith(kUserChunk), 0);
  EXPECT_EQ(ReadBytes(path), no_user);
}

TEST_F(ChannelDocumentTest, AUserDatabaseThatDoesNotFitItsRegionIsNotWritten) {
  // The user chunk's length is cut so that its region is 0x300 bytes.
  std::vector<std::uint8_t> bytes = ReadBytes(image);
  const std::size_t user_chunk = 0x8400;
  const std::uint32_t length = LoadBe32(bytes.data() + user_chunk + 4);
  StoreBe32(bytes.data() + user_chunk + 4, length - (0x80000 - 0x300));
  StoreBe32(bytes.data() + user_chunk + 12, 0x4E435243);  // "NCRC": no checksum to redo
  const std::string tight = dir.Write("tight.bin", bytes);
  ASSERT_TRUE(OpenUser(tight));
  ChannelDatabase& db = doc.Database();
  // Six more satellites fit the area with their order words, but not the region once
  // the three headers are added.
  for (int i = 0; i < 6; ++i) {
    ASSERT_NE(db.AddSatelliteNode(
                  testing::MakeRecord(db.Template(), NodeKind::Satellite, {{"satname", "Extra"}})),
              kNoItem);
  }
  db.view.modified = true;
  const std::vector<std::string> outline = Outline(doc);
  EXPECT_EQ(SaveWith(kUserChunk), 0);
  EXPECT_EQ(ReadBytes(tight), bytes);
  EXPECT_EQ(Outline(doc), outline);  // the in-memory form is back, lists and all
  EXPECT_TRUE(db.view.modified);
  ASSERT_FALSE(prompter.messages.empty());
  EXPECT_EQ(prompter.messages.back().text,
            "The user database needs 0x32C bytes; its area holds 0x300.");

  // Closing with "Yes" to saving: the save writes nothing, so the file stays open, modified.
  prompter.answers.push_back(true);
  prompter.chunkAnswers.push_back(kUserChunk);
  EXPECT_FALSE(doc.Close());
  EXPECT_TRUE(doc.FileOpen());
  EXPECT_TRUE(db.view.modified);
  EXPECT_EQ(Outline(doc), outline);
  EXPECT_EQ(ReadBytes(tight), bytes);
}

TEST_F(ChannelDocumentTest, TheImageMustReachAWholeRegionPastItsStart) {
  for (const auto& [room, written] : {std::pair{0x7FFFF, 0}, {0x80000, 1}}) {
    std::vector<std::uint8_t> bytes = ReadBytes(image);
    const std::size_t region = 0x8400 + 0x60000 + 128;
    bytes.resize(region + static_cast<std::size_t>(room), 0xFF);
    // Without a checksum the walk does not read the chunk's contents, so the file opens.
    StoreBe32(bytes.data() + 0x8400 + 12, 0x4E435243);
    const std::string path = dir.Write("room.bin", bytes);
    ASSERT_TRUE(OpenUser(path));
    doc.Database().view.modified = true;
    EXPECT_EQ(SaveWith(kUserChunk), written) << room;
  }
}

TEST_F(ChannelDocumentTest, SaveChoicesAndTargets) {
  ASSERT_TRUE(OpenUser(image));
  ChannelDatabase& db = doc.Database();
  db.view.modified = true;
  const std::vector<std::uint8_t> original = ReadBytes(image);

  EXPECT_EQ(SaveWith({false, false}), 0);  // both boxes cleared: nothing written
  EXPECT_EQ(doc.Save(), 0);                // Cancel
  EXPECT_TRUE(db.view.modified);
  EXPECT_EQ(ReadBytes(image), original);

  prompter.fileAnswers.push_back(dir.File("copy.txt"));
  EXPECT_EQ(doc.SaveAs(), 0);  // an extension that is none of bin, ddf, df2

  prompter.fileAnswers.push_back(dir.File("export.DDF"));
  EXPECT_EQ(doc.SaveAs(), 1);
  EXPECT_EQ(ReadBytes(dir.File("export.DDF")).size(), 0x8080u);  // the chunk's area
  EXPECT_EQ(doc.ImagePath(), image);
  EXPECT_EQ(doc.Title(), "Kestravin - flash.bin");

  prompter.fileAnswers.push_back(dir.File("copy.bin"));
  prompter.chunkAnswers.push_back(kBothChunks);
  EXPECT_EQ(doc.SaveAs(), 1);
  EXPECT_EQ(doc.ImagePath(), dir.File("copy.bin"));
  EXPECT_EQ(doc.Title(), "Kestravin - copy.bin");
  EXPECT_EQ(ReadBytes(image), original);

  prompter.fileAnswers.push_back("/nonexistent/folder/x.bin");
  prompter.chunkAnswers.push_back(kDefaultChunk);
  EXPECT_EQ(doc.SaveAs(), -1);
  EXPECT_EQ(doc.ImagePath(), dir.File("copy.bin"));
}

// Save's chunk choice starts on the database the image was opened through, so that Enter
// writes what was edited; the status bar names it.
TEST_F(ChannelDocumentTest, SaveOffersTheDatabaseTheFileWasOpenedThrough) {
  EXPECT_EQ(doc.DatabaseLabel(), "");
  for (const ChunkChoice opened : {kUserChunk, kDefaultChunk, kUserChunk}) {
    prompter.chunkAnswers.push_back(opened);
    ASSERT_EQ(doc.Open(image), OpenedAs::Image);
    EXPECT_EQ(doc.DatabaseLabel(), opened.userChunk ? "User database" : "Default database");
    doc.Database().view.modified = true;
    prompter.chunkInitials.clear();
    EXPECT_EQ(doc.Save(), 0);  // Cancel
    EXPECT_EQ(prompter.chunkInitials, std::vector<ChunkChoice>{opened});
    doc.Database().view.modified = false;
  }
  prompter.fileAnswers.push_back(dir.File("lineup.df2"));
  ASSERT_EQ(doc.SaveAs(), 1);
  ASSERT_EQ(doc.Open(dir.File("lineup.df2")), OpenedAs::DefaultDbFile);
  EXPECT_EQ(doc.DatabaseLabel(), "Default database");
  doc.Close();
  EXPECT_EQ(doc.DatabaseLabel(), "");
}

// The user database keeps the navigator's order: moved satellites and TPs come back in their new
// order when it is opened again, without a word; a save with nothing moved changes no byte.
TEST_F(ChannelDocumentTest, MovesWrittenIntoTheUserDatabaseAreKept) {
  ASSERT_TRUE(OpenUser(image));
  ChannelDatabase& db = doc.Database();
  const NavigatorTree& tree = db.Navigator();
  const auto satellite = [&](int n) {
    return tree.NthChild(tree.FindRoot(TreeItemKind::SatelliteRoot), n);
  };
  const std::vector<std::uint8_t> original = ReadBytes(image);
  db.view.modified = true;
  ASSERT_EQ(SaveWith(kUserChunk), 1);
  EXPECT_EQ(ReadBytes(image), original);

  MoveNavigatorItemDown(db, satellite(0));
  MoveNavigatorItemDown(db, tree.NthChild(satellite(1), 0));
  const std::vector<std::string> moved = Outline(doc);
  ASSERT_EQ(moved.size(), kSmallOutline.size());
  EXPECT_EQ(moved[2].substr(0, 14), "  Hotbird 13E:");
  EXPECT_EQ(moved[5].substr(0, 24), "  [ 1 ]  TP_12187_V_2750");
  ASSERT_EQ(SaveWith(kUserChunk), 1);
  ASSERT_TRUE(OpenUser(image));
  EXPECT_EQ(Outline(doc), moved);
  EXPECT_TRUE(prompter.Texts().empty());
  EXPECT_TRUE(prompter.questions.empty());
}

TEST_F(ChannelDocumentTest, ADefaultDatabaseFileIsRewrittenAtOnceInTheFormItAskedFor) {
  ASSERT_TRUE(OpenUser(image));
  prompter.fileAnswers.push_back(dir.File("lineup.df2"));
  ASSERT_EQ(doc.SaveAs(), 1);
  const std::vector<std::uint8_t> df2 = ReadBytes(dir.File("lineup.df2"));
  ASSERT_EQ(df2.size(), 0x8080u);
  // Named *.ddf but holding the with-order form: it is rewritten with order, 0x2FF00 bytes.
  const std::string ddf = dir.Write("lineup.ddf", df2);
  ASSERT_EQ(doc.Open(ddf), OpenedAs::DefaultDbFile);
  EXPECT_EQ(doc.Title(), "Kestravin - lineup.ddf");
  const std::vector<std::uint8_t> rewritten = ReadBytes(ddf);
  ASSERT_EQ(rewritten.size(), 0x2FF00u);
  EXPECT_EQ(LoadLe16(rewritten.data()), 0xEFFE);
  EXPECT_FALSE(doc.Database().view.modified);
  EXPECT_EQ(Outline(doc), kSmallOutline);

  // Saving again with nothing changed writes nothing.
  dir.Write("lineup.ddf", df2);
  EXPECT_EQ(doc.Save(), 0);
  EXPECT_EQ(ReadBytes(ddf), df2);

  // Save As *.ddf drops the order numbers; the file opens again with the same list.
  prompter.fileAnswers.push_back(dir.File("plain.ddf"));
  ASSERT_EQ(doc.SaveAs(), 1);
  EXPECT_EQ(doc.DefaultDbPath(), dir.File("plain.ddf"));
  EXPECT_EQ(LoadLe16(ReadBytes(dir.File("plain.ddf")).data()), 2);  // satellite count
  ASSERT_EQ(doc.Open(dir.File("plain.ddf")), OpenedAs::DefaultDbFile);
  EXPECT_EQ(Outline(doc), kSmallOutline);
}

TEST_F(ChannelDocumentTest, FailedOpensForgetThePath) {
  EXPECT_EQ(doc.Open(dir.File("missing.ddf")), OpenedAs::Nothing);
  EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Check failed"});
  EXPECT_TRUE(doc.DefaultDbPath().empty());

  prompter.messages.clear();
  // Counts that run past the data stop the load.
  const std::string cut = dir.Write("cut.ddf", {0x01, 0x00, 0x01});
  EXPECT_EQ(doc.Open(cut), OpenedAs::Nothing);
  EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Load Default DB Failed"});
  EXPECT_FALSE(doc.FileOpen());
  EXPECT_TRUE(doc.Database().Navigator().Empty());
}

// The open flow's messages stay as they were; the cause of a read that failed or gave nothing
// goes with them.
TEST_F(ChannelDocumentTest, AFailedOpenKeepsTheCauseWithItsMessage) {
  std::filesystem::create_directory(dir.File("folder.bin"));
  const struct {
    std::string path;
    std::string text;
    std::string cause;
  } cases[] = {
      {dir.File("missing.ddf"), "Check failed", "No such file or directory"},
      {dir.File("missing.bin"), "Unrecognized file", "No such file or directory"},
      {dir.File("folder.bin"), "Unrecognized file", "Is a directory"},
      {dir.WriteText("empty.bin", ""), "Unrecognized file", "empty file"},
      {dir.WriteText("text.bin", std::string(300, 'x')), "Unrecognized file", ""},
  };
  for (const auto& c : cases) {
    prompter.messages.clear();
    EXPECT_FALSE(OpenUser(c.path));
    ASSERT_EQ(prompter.messages.size(), 1u) << c.path;
    EXPECT_EQ(prompter.messages[0].text, c.text);
    EXPECT_EQ(prompter.messages[0].cause, c.cause.empty() ? "" : "\"" + c.path + "\": " + c.cause);
  }
}

TEST_F(ChannelDocumentTest, CloseAsksToSaveAModifiedDatabaseOnce) {
  ASSERT_TRUE(OpenUser(image));
  doc.Database().view.modified = true;
  prompter.answers.push_back(true);
  prompter.chunkAnswers.push_back(kDefaultChunk);
  doc.Close();
  EXPECT_EQ(prompter.questions.size(), 1u);
  EXPECT_EQ(prompter.questions[0].text, "Save the changes to flash.bin before closing?");
  EXPECT_EQ(prompter.chunkCaptions.back(), "Save database config");
  EXPECT_FALSE(doc.FileOpen());
  EXPECT_EQ(doc.Title(), "Kestravin");
  EXPECT_TRUE(doc.Database().Navigator().Empty());
}

}  // namespace
}  // namespace kestravin
