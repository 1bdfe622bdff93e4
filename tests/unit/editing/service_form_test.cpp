/*
 * Tests ServiceForm, the values behind the service dialog. Accept checks the values in a fixed
 * order and returns the first refusal, as a message and the box it points at, or nothing. Write
 * stores only the fields that differ from the record and marks the database modified when
 * something changed. The form can open on an existing service, or append or insert a new one whose
 * defaults follow the list's type filter. ChooseType, ServiceIdEdited and Reset change the values
 * while the form is open. A test constructs the form, adjusts the values, then calls Accept before
 * Write.
 */
#include "editing/service_form.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/listed_database.hpp"
#include "support/utf.hpp"

namespace kestravin {
namespace {

using ::testing::ElementsAre;
using testing::Listed;

struct ServiceFormTest : ::testing::Test, Listed {
  // Every test here needs the service columns before a list is filled.
  ServiceFormTest() { list.BuildColumns(NodeKind::Service); }

  // The form on "Das Erste HD", the first service of Astra's first transponder.
  ServiceForm EditFirst() {
    // Fills the list so that position 0 of the first transponder is the service the form loads.
    list.FillServiceList(Tp(0, 0), Satellite(0));
    return ServiceForm(t.db, Tp(0, 0), 0, ServiceEditMode::Edit);
  }
  std::string Stored(int slot, const char* name) {
    return t.db.ReadColumnByName(NodeKind::Service, slot, name).value_or("<none>");
  }
};

struct CheckCase {
  const char* what;
  std::function<void(ServiceValues&)> change;
  // The box is a constant naming the input to focus; the empty-name case uses -1.
  FormMessage expected;  // empty text: accepted
};

TEST_F(ServiceFormTest, OkChecksTheValuesInOrder) {
  // The baseline passes every check. Service ID 0 keeps the strict PID ranges in force, while a
  // nonzero ID relaxes them to 0..8191, as the later cases show.
  const auto valid = [](ServiceValues& v) {
    v.serviceId = "0";
    v.videoPid = "100";
    v.audio1 = "101";
    v.audio2 = v.audio3 = "0";
    v.pcrPid = "100";
  };
  const CheckCase cases[] = {
      {"valid TV", [](ServiceValues&) {}, {}},
      {"TV video 8191",
       [](ServiceValues& v) { v.videoPid = "8191"; },
       {"Video Pid: [32,  8190]", kVideoPidBox}},
      {"radio video 8191", [](ServiceValues& v) { v.typeRow = 1, v.videoPid = "8191"; }, {}},
      {"radio video 31",
       [](ServiceValues& v) { v.typeRow = 1, v.videoPid = "31"; },
       {"Video Pid: [32,  8191]", kVideoPidBox}},
      {"audio 1 zero",
       [](ServiceValues& v) { v.audio1 = "0"; },
       {"Audio Pid1:  [32,  8191]", kAudio1Box}},
      {"audio 2 zero", [](ServiceValues& v) { v.audio2 = "0"; }, {}},
      {"audio 2 at 31",
       [](ServiceValues& v) { v.audio2 = "31"; },
       {"Audio Pid2:  0 or [32,  8191]", kAudio2Box}},
      {"audio 3 negative",
       [](ServiceValues& v) { v.audio3 = "-40"; },
       {"Audio Pid3:  0 or [32,  8191]", kAudio3Box}},
      {"PCR 8192",
       [](ServiceValues& v) { v.pcrPid = "8192"; },
       {"PCR Pid: [32,  8191]", kPcrPidBox}},
      {"service ID skips the PIDs",
       [](ServiceValues& v) { v.serviceId = "5", v.videoPid = "10"; },
       {}},
      {"empty name",
       [](ServiceValues& v) { v.name.clear(), v.videoPid = "1"; },
       {"Empty channel name!", -1}},
      {"18 characters",
       [](ServiceValues& v) { v.name = "ABCDEFGHIJKLMNOPQR"; },
       {"Please enter no more than 17 characters.", kChannelNameBox}},
      {"17 characters with umlauts", [](ServiceValues& v) { v.name = "ÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄ"; }, {}},
      {"negative service ID",
       [](ServiceValues& v) { v.serviceId = "-1"; },
       {"Please enter a positive integer.", kServiceIdBox}},
      {"PCR not a number",
       [](ServiceValues& v) { v.pcrPid = "12a"; },
       {"Please enter an integer.", kPcrPidBox}},
      // Past the bits of the field (16 for the ID, 13 for a PID), even behind a service ID.
      {"service ID 70000",
       [](ServiceValues& v) { v.serviceId = "70000"; },
       {"Service ID: [0,  65535]", kServiceIdBox}},
      {"service ID 65535", [](ServiceValues& v) { v.serviceId = "65535"; }, {}},
      {"video 8192 behind a service ID",
       [](ServiceValues& v) { v.serviceId = "5", v.videoPid = "8192"; },
       {"Video Pid: [0,  8191]", kVideoPidBox}},
      {"audio 1 at 9000 behind a service ID",
       [](ServiceValues& v) { v.serviceId = "5", v.audio1 = "9000"; },
       {"Audio Pid1: [0,  8191]", kAudio1Box}},
      {"audio 2 negative behind a service ID",
       [](ServiceValues& v) { v.serviceId = "5", v.audio2 = "-1"; },
       {"Audio Pid2: [0,  8191]", kAudio2Box}},
      {"audio 3 at 8192 behind a service ID",
       [](ServiceValues& v) { v.serviceId = "5", v.audio3 = "8192"; },
       {"Audio Pid3: [0,  8191]", kAudio3Box}},
      // Audio PIDs count from the first: one behind an empty one would be dropped.
      {"audio 2 behind no audio 1",
       [](ServiceValues& v) { v.serviceId = "5", v.audio1 = "0", v.audio2 = "77"; },
       {"Audio Pid2 needs an Audio Pid1.", kAudio2Box}},
      {"audio 3 behind no audio 2",
       [](ServiceValues& v) { v.audio3 = "103"; },
       {"Audio Pid3 needs an Audio Pid2.", kAudio3Box}},
      {"audio 3 behind no audio 2 and a service ID",
       [](ServiceValues& v) { v.serviceId = "5", v.audio3 = "103"; },
       {"Audio Pid3 needs an Audio Pid2.", kAudio3Box}},
      {"PCR 70000 behind a service ID",
       [](ServiceValues& v) { v.serviceId = "5", v.pcrPid = "70000"; },
       {"PCR Pid: [0,  8191]", kPcrPidBox}},
  };
  // Each case gets a fresh form on the first service, so no change leaks into the next case.
  for (const CheckCase& c : cases) {
    ServiceForm form = EditFirst();
    valid(form.values);
    c.change(form.values);
    const auto refusal = form.Accept();
    // value_or turns an accepted form into the empty message, so the valid cases compare equal to
    // {}.
    EXPECT_EQ(refusal.value_or(FormMessage{}), c.expected) << c.what;
  }
}

TEST_F(ServiceFormTest, EditLoadsTheRecordAndWritesOnlyWhatChanged) {
  ServiceForm form = EditFirst();
  EXPECT_EQ(form.values.name, "Das Erste HD");
  EXPECT_EQ(form.values.typeRow, 0);
  EXPECT_EQ(form.values.serviceId, "10301");
  EXPECT_EQ(form.values.videoPid, "5101");
  EXPECT_EQ(form.values.audio1, "5102");
  EXPECT_EQ(form.values.audio2, "5103");
  // The favorites are a bit set: 0b101 is buttons 1 and 3.
  EXPECT_EQ(form.values.favorites, 0b101);
  EXPECT_TRUE(form.values.typeEnabled);

  ASSERT_FALSE(form.Accept());
  // Write returns true even when there is nothing to store.
  EXPECT_TRUE(form.Write());
  // The record was written back unchanged, so the flag stays clear.
  EXPECT_FALSE(t.db.view.modified);  // the same values change nothing

  form.values.name = "Das Erste";
  form.values.favorites = 0b10000001;  // buttons 1 and 8
  form.values.scrambleRow = 1;
  ASSERT_FALSE(form.Accept());
  EXPECT_TRUE(form.Write());
  const int slot = list.SlotOf(0);
  EXPECT_EQ(Stored(slot, "Service Name"), "Das Erste");
  // 0b10000001 is stored as the decimal 129.
  EXPECT_EQ(Stored(slot, "Favorite Groups"), "129");
  EXPECT_EQ(Stored(slot, "Scramble"), "1");
  EXPECT_TRUE(t.db.view.modified);
}

// A name as long as a demo service's keeps what the sample template's field holds, and that
// is what the form allows: changing only a PID is accepted and keeps the name.
TEST(ServiceFormNames, ALongNameKeepsWhatTheFormAllowsSoAPidCanChange) {
  // Each name is longer than the form allows, the second with a non-ASCII letter.
  for (const char* name :
       {"Sky Sport Bundesliga 7 HD", "RNE RADIO EXTERIOR DE ESPAÑA", "Sky Sport BL 7 HD"}) {
    SCOPED_TRACE(name);
    // One satellite with one transponder holding just this service.
    Listed l({{"Astra 19.2E", 192, {{11494, 0, 22000, {{name, 1, 7, 255, 256, 0, 0, 255}}}}}});
    l.list.BuildColumns(NodeKind::Service);
    l.list.FillServiceList(l.Tp(0, 0), l.Satellite(0));
    ServiceForm form(l.t.db, l.Tp(0, 0), 0, ServiceEditMode::Edit);
    // The loaded name is cut to kChannelNameLimit characters, not bytes. That way an "Ñ", two
    // bytes in UTF-8, counts once.
    EXPECT_EQ(form.values.name, Utf8Prefix(name, kChannelNameLimit));
    // Only audio 1 changes; the shortened name stays as loaded.
    form.values.audio1 = "257";
    const auto refusal = form.Accept();
    // The cut name passes the length check, so the PID change is accepted.
    EXPECT_FALSE(refusal) << (refusal ? refusal->text : "");
    EXPECT_TRUE(form.Write());
    const int slot = l.list.SlotOf(0);
    EXPECT_EQ(l.t.db.ReadColumnByName(NodeKind::Service, slot, "Audio Pid1"), "257");
    // The stored name is the shortened one the form showed.
    EXPECT_EQ(l.t.db.ReadColumnByName(NodeKind::Service, slot, "Service Name"), form.values.name);
  }
}

TEST_F(ServiceFormTest, AnAudioPidOutOfRangeBehindAServiceIdIsStoredAsZero) {
  ServiceForm form = EditFirst();
  // Service ID 5 widens the audio range to 0..8191, so Accept lets 10 through.
  form.values.serviceId = "5";
  form.values.audio1 = "10";
  ASSERT_FALSE(form.Accept());
  EXPECT_TRUE(form.Write());
  // Write still rejects the value: it prompts and stores 0.
  EXPECT_THAT(t.prompter.Texts(), ElementsAre("Audio Pid1 invalid"));
  EXPECT_EQ(Stored(list.SlotOf(0), "Audio Pid1"), "0");
}

TEST_F(ServiceFormTest, NewServiceDefaultsFollowTheTypeFilter) {
  struct Case {
    int filter;
    int typeRow;
    const char* video;
    bool typeEnabled;
    bool videoEnabled;
  };
  for (const Case& c : {Case{1, 0, "0", false, true}, Case{2, 0, "0", true, true},
                        Case{0, 1, "8191", false, false}}) {
    // The form reads the type filter when it is built, so each case sets it first.
    t.db.view.serviceTypeFilter = c.filter;
    ServiceForm form(t.db, Tp(0, 0), 0, ServiceEditMode::Append);
    // In every mode the new service starts as "New Channel".
    EXPECT_EQ(form.values.name, "New Channel");
    EXPECT_EQ(form.values.typeRow, c.typeRow) << c.filter;
    EXPECT_EQ(form.values.videoPid, c.video) << c.filter;
    EXPECT_EQ(form.values.typeEnabled, c.typeEnabled) << c.filter;
    EXPECT_EQ(form.values.videoPidEnabled, c.videoEnabled) << c.filter;
  }
}

TEST_F(ServiceFormTest, TypeChoiceAndResetWhileOpen) {
  ServiceForm form = EditFirst();
  // Type row 1 forces video 8191 and disables the video box.
  form.ChooseType(1);
  EXPECT_EQ(form.values.videoPid, "8191");
  EXPECT_FALSE(form.values.videoPidEnabled);
  form.ServiceIdEdited();
  // Editing the service ID enables the video box again.
  EXPECT_TRUE(form.values.videoPidEnabled);
  form.ChooseType(0);
  // Choosing row 0 again restores the record's video PID, not the 8191 set for row 1.
  EXPECT_EQ(form.values.videoPid, "5101");  // back from the record
  form.values.name = "Changed";
  // Reset reloads every value from the record, so the typed name is lost.
  form.Reset();
  EXPECT_EQ(form.values.name, "Das Erste HD");
}

// The PIDs typed are still there after the next rebuild of "All Services", which keeps only
// as many as the stored count says.
TEST_F(ServiceFormTest, TheAudioCountIsStoredWithThePids) {
  struct Case {
    const char* what;
    ServiceEditMode mode;
    const char* audio[3];
    const char* count;
    std::vector<std::string> kept;
  };
  // Each case stores as its count the number of audio PIDs it types, up to the first zero.
  const Case cases[] = {
      {"new service, two PIDs",
       ServiceEditMode::Append,
       {"101", "102", "0"},
       "2",
       {"101", "102", "0"}},
      {"new service, three PIDs",
       ServiceEditMode::Insert,
       {"101", "102", "103"},
       "3",
       {"101", "102", "103"}},
      {"edit, a third PID added",
       ServiceEditMode::Edit,
       {"5102", "5103", "5104"},
       "3",
       {"5102", "5103", "5104"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh default database for each case, so the writes of one case do not reach the next.
    Listed fresh;
    fresh.list.FillServiceList(fresh.Tp(0, 0), fresh.Satellite(0));
    ServiceForm form(fresh.t.db, fresh.Tp(0, 0), 0, c.mode);
    // A nonzero service ID relaxes the PID ranges, so only the audio values matter here.
    form.values.serviceId = "7";
    form.values.audio1 = c.audio[0];
    form.values.audio2 = c.audio[1];
    form.values.audio3 = c.audio[2];
    ASSERT_FALSE(form.Accept());
    ASSERT_TRUE(form.Write());
    // The record's slot is read from the transponder's service list at the form's final position,
    // which differs by mode.
    const int slot = fresh.t.db.Navigator()
                         .Data(fresh.Tp(0, 0))
                         ->services[static_cast<std::size_t>(form.Position())];
    const auto field = [&](const char* name) {
      // audio_count is found among the template's declarations and read by field index, not
      // through a column name.
      const int index =
          FindField(fresh.t.db.Template(), NodeKind::Service, FieldList::Declarations, name);
      return fresh.t.db.Fields().ReadField(NodeKind::Service, slot, index).value_or("?");
    };
    EXPECT_EQ(field("audio_count"), c.count);
    // The rebuild is what applies the stored count, so the three PIDs are read only after it.
    fresh.t.db.BuildAllServicesList();
    EXPECT_EQ(
        (std::vector<std::string>{field("Audio Pid1"), field("Audio Pid2"), field("Audio Pid3")}),
        c.kept);
  }
}

TEST_F(ServiceFormTest, AppendPositionIsTheEndOfTheTransponderList) {
  list.FillServiceList(Tp(0, 0), Satellite(0));
  ServiceForm form(t.db, Tp(0, 0), 0, ServiceEditMode::Append);
  // Append places the service after the transponder's last, here position 2.
  EXPECT_EQ(form.Position(), 2);
}

}  // namespace
}  // namespace kestravin
