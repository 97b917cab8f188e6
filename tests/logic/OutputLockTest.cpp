// The output lock: setting it, the passwords it refuses, opening it with the
// password or by "reset", and the form after a file load in both states.
#include "logic/OutputLock.h"

#include <cstring>
#include <set>

#include "ViewOpsTestSupport.h"
#include "link/WindowMessages.h"
#include "model/FrameBuilder.h"
#include "model/GlobalObjects.h"
#include "model/KTV_OutData.h"
#include "model/SendData.h"
#include "model/SpeakerTypes.h"
#include "model/TextFields.h"
#include "platform/AtomicFile.h"

using namespace viewops;

namespace {

// Drives the output lock through the view's command handler, with password prompts answered from a
// queue, and checks the device image, the lock globals, the form calls and the change poll. Each
// test queues its prompt answers before pressing kLockButton, because the command reads them in
// order. The same button asks for a new password while unlocked and for the stored one while
// locked. kHiddenForm is the run of form calls that hides the pages; the lock and locked-file
// tests expect it first, then their own trailing calls.
const std::vector<std::string> kHiddenForm = {"ShowLockNoticePage 0", "ShowOutputPage 0",
                                              "ShowMatrix 0", "ShowPageContainer 0",
                                              "ShowStrips 0"};

class OutputLockTest : public ViewOpsTest {
 protected:
  void Lock(const std::string& password) {
    // {true, password, false} is an accepted entry. The reset tests queue {false, "", true}
    // instead.
    prompts.passwords.push_back({true, password, false});
    messages.OnCommand(ViewMessages::kLockButton);
  }
  // The outputs whose group 36 the change poll sends next.
  std::set<int> Group36Outputs() {
    // Collects channels in a set, so an output polled twice counts once.
    std::set<int> outputs;
    // The cap of 60 ends the loop even if the poll never runs dry; a null record ends it sooner.
    for (int i = 0; i < 60; ++i) {
      auto record = tree.PollChanges();
      if (!record) break;
      const auto parsed = frame::Parse(record->GetData(), static_cast<size_t>(record->GetSize()));
      // Only frames that parse and carry header type 4 and group 36 count, and their channel is
      // taken as the output number.
      if (parsed && parsed->header.type == 4 && parsed->header.group == 36)
        outputs.insert(parsed->header.channel);
    }
    return outputs;
  }
  static std::string Password() {
    // Six bytes from offset 290 of output 0's block, taken as they stand with no terminator
    // search, so blanks and stray bytes show in the comparison.
    return std::string(reinterpret_cast<char*>(BlockBase(0, 4, 0) + 290), 6);
  }
};

TEST_F(OutputLockTest, LockMarksEveryOutputStoresThePasswordAndHidesTheForm) {
  FakeConnected();
  uint8_t nextBlock[2];
  // Keeps the first two bytes of the next block, to show that the six-byte password written at 290
  // of block 0 does not run past its block.
  std::memcpy(nextBlock, BlockBase(0, 4, 1), 2);
  Lock("123456");
  // Byte 289 of each of the twelve output blocks turns to '!' on lock.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(BlockBase(0, 4, i)[289], '!') << i;
  EXPECT_EQ(Password(), "123456");
  EXPECT_EQ(std::memcmp(nextBlock, BlockBase(0, 4, 1), 2), 0);
  EXPECT_EQ(g_OutputLocked, 1);
  EXPECT_EQ(g_OutputUnlocked, 0);
  EXPECT_EQ(g_LockPassword, "123456");
  std::vector<std::string> expected = kHiddenForm;
  // After hiding the form, the lock sets check 1415 and repaints.
  expected.insert(expected.end(), {"SetCheck 1415 1", "Repaint"});
  EXPECT_EQ(form.calls, expected);
  // Connected, the lock leaves all twelve outputs for the change poll to send in group 36.
  EXPECT_EQ(Group36Outputs(), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  // One prompt, opened in the mode for setting a new password.
  EXPECT_EQ(prompts.calls, (std::vector<std::string>{"password 0"}));
}

TEST_F(OutputLockTest, OfflineLockMarksNothingForSending) {
  // No FakeConnected here: the lock still takes effect locally, but no output is left for sending.
  Lock("123456");
  EXPECT_EQ(g_OutputLocked, 1);
  EXPECT_TRUE(Group36Outputs().empty());
}

TEST_F(OutputLockTest, PasswordsTheSetModeRefusesChangeNothing) {
  // Covers five and seven characters, blanks at either end, multibyte text, an empty entry and a
  // tab. The last check of the test shows that a blank inside the password and punctuation are
  // accepted.
  for (const char* text : {"12345", " 12345", "12345 ", "密码1234", "1234567", "", "12\t456"}) {
    SCOPED_TRACE(text);
    const DeviceImageState before = g_DeviceImage;
    // Cleared on each pass, so each refusal must raise exactly one box of its own.
    prompts.boxes.clear();
    Lock(text);
    EXPECT_EQ(std::memcmp(&before, &g_DeviceImage, sizeof before), 0);
    EXPECT_EQ(g_OutputLocked, 0);
    EXPECT_TRUE(g_LockPassword.empty());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text,
              "The password length is incorrect, Please enter a 6-digit password!");
    EXPECT_EQ(prompts.boxes[0].code, 2000);
  }
  // None of the refusals touches the form.
  EXPECT_TRUE(form.calls.empty());
  EXPECT_TRUE(OutputLock::IsValidNewPassword("ab cd!"));
}

TEST_F(OutputLockTest, CancelledSetModeChangesNothing) {
  const DeviceImageState before = g_DeviceImage;
  // No answer is queued, so the prompt returns nothing to accept. The image, the flag and the form
  // must stay as they were.
  messages.OnCommand(ViewMessages::kLockButton);
  EXPECT_EQ(std::memcmp(&before, &g_DeviceImage, sizeof before), 0);
  EXPECT_EQ(g_OutputLocked, 0);
  EXPECT_TRUE(form.calls.empty());
}

TEST_F(OutputLockTest, WrongPasswordKeepsTheLock) {
  Lock("ABCDEF");
  form.calls.clear();
  // Differs from the stored password only in case, so the comparison must tell case apart.
  prompts.passwords.push_back({true, "abcdef", false});
  messages.OnCommand(ViewMessages::kLockButton);
  EXPECT_EQ(g_OutputLocked, 1);
  // The typed text is kept even though it did not open the lock.
  EXPECT_EQ(g_UnlockText, "abcdef");
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(prompts.boxes[0].text,
            "Password and enter the password to encrypt the file does not match!");
  EXPECT_EQ(prompts.boxes[0].code, 2000);
  EXPECT_TRUE(form.calls.empty());
  for (int i = 0; i < 12; ++i) EXPECT_EQ(BlockBase(0, 4, i)[289], '!');
}

TEST_F(OutputLockTest, RightPasswordRestoresThePageTheMixerButtonChose) {
  // Each pass locks and then unlocks, so the second pass starts unlocked just as the first did.
  for (bool mixer : {false, true}) {
    SCOPED_TRACE(mixer);
    form.checks[2855] = mixer;
    Lock("ABCDEF");
    form.calls.clear();
    prompts.passwords.push_back({true, "ABCDEF", false});
    messages.OnCommand(ViewMessages::kLockButton);
    EXPECT_EQ(g_OutputLocked, 0);
    EXPECT_EQ(g_OutputUnlocked, 1);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(BlockBase(0, 4, i)[289], ' ');
    // With check 2855 set, the output page stays hidden and the matrix is shown; without it, the
    // reverse.
    EXPECT_EQ(form.calls, (std::vector<std::string>{
                              "RefreshStrips", "ShowLockNoticePage 0", "ShowPageContainer 1",
                              mixer ? "ShowOutputPage 0" : "ShowOutputPage 1",
                              mixer ? "ShowMatrix 1" : "ShowMatrix 0", "ShowStrips 1",
                              "SetCheck 1415 0", "Repaint"}));
  }
}

TEST_F(OutputLockTest, ResetRestoresFactoryOutputsKeepingEachSpeakerType) {
  // Includes 0 twice and high type numbers, so the reset must carry each output's own type back,
  // not a default.
  const int types[12] = {1, 7, 2, 8, 25, 26, 0, 0, 3, 9, 30, 29};
  for (int i = 0; i < 12; ++i)
    SpeakerTypeTable[speaker::kMapOffset + i] = static_cast<uint8_t>(types[i]);
  Lock("123456");
  // Gains changed after the lock, so the factory gains checked below must come from the reset.
  for (int i = 0; i < 12; ++i) tree.GetOutData(i)->SetGain(100 + i);
  FakeConnected();
  form.calls.clear();
  // The reset answer: no password entered, reset chosen.
  prompts.passwords.push_back({false, "", true});
  messages.OnCommand(ViewMessages::kLockButton);

  EXPECT_EQ(g_OutputLocked, 0);
  // Unlike opening with the password, which sets g_OutputUnlocked to 1, a reset leaves both flags
  // at 0.
  EXPECT_EQ(g_OutputUnlocked, 0);
  EXPECT_FALSE(IsAnyOutputLocked());
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const CKTV_OutData* out = tree.GetOutData(i);
    EXPECT_EQ(out->GetSpeakerType(), types[i]);
    EXPECT_EQ(out->GetGain(), image::GetU16(g_FactoryOutputBlocks[i].data() + image::kOutGain));
    uint8_t levels[16];
    // The expected mix levels come from the same speaker type table, one row of 16 per type.
    ASSERT_TRUE(SpeakerTypeMixLevels(static_cast<unsigned>(types[i]), levels));
    for (int k = 0; k < 16; ++k) EXPECT_EQ(out->GetMixLevel(k), levels[k]) << k;
    EXPECT_EQ(SpeakerTypeTable[speaker::kMapOffset + i], types[i]);
  }
  // SendPreset(0, 1): the tree into the image, names, current preset, blocks.
  const auto q = Take();
  ASSERT_EQ(q.size(), 19u);
  EXPECT_TRUE(IsCommand(q[0], 0));
  EXPECT_TRUE(IsCommand(q[1], 0));
  EXPECT_TRUE(IsCommand(q[2], 52));
  EXPECT_TRUE(IsBlock(q[18], 4, 11));
  EXPECT_TRUE(IsBlock(q[8], 4, 1));
  // The block sent for output 1 carries its kept speaker type and the unlocked blank at 289.
  EXPECT_EQ(q[8].payload[image::kOutSpeakerType], types[1]);
  EXPECT_EQ(q[8].payload[289], ' ');
  for (const char* call : {"MatrixReloadColumn 0", "OutputPageLoadCrossover", "ResetChannelLinks",
                           "RefreshStrips", "ShowStrips 1", "SetCheck 1415 0", "Repaint"})
    EXPECT_TRUE(form.Has(call)) << call;
}

TEST_F(OutputLockTest, ResetWithoutALockOrNotFromTheLockButtonIsACancel) {
  // Unlocked: the button asks for a new password; "reset" there is a cancel.
  prompts.passwords.push_back({false, "", true});
  // Pressed while unlocked, so "reset" is read as a cancel and only uses up the queued answer.
  lock.ToggleOutputLock(0);
  Lock("123456");
  // Marks the next toggle as not coming from the lock button, so "reset" there is a cancel too,
  // even though the lock is on.
  g_LockButtonUsed = 0;
  form.calls.clear();
  const DeviceImageState before = g_DeviceImage;
  prompts.passwords.push_back({false, "", true});
  lock.ToggleOutputLock(0);
  EXPECT_EQ(std::memcmp(&before, &g_DeviceImage, sizeof before), 0);
  EXPECT_EQ(g_OutputLocked, 1);
  EXPECT_TRUE(form.calls.empty());
}

TEST_F(OutputLockTest, LockedPresetFileLoadedWhileUnlockedHidesTheFormAndTakesItsPassword) {
  // A password stored by another program, with a blank at its end.
  SetOutputLockMarkers(true);
  g_OutputLocked = 1;
  g_LockPassword = "pw 12 ";
  PcFileSerializer serializer{&hooks};
  const auto bytes = serializer.Store(PcFileKind::Preset);
  ASSERT_TRUE(AtomicFile::Write(Path("locked.zwas"), bytes));
  SetOutputLockMarkers(false);
  g_OutputLocked = 0;
  g_LockPassword.clear();

  prompts.files.push_back(Path("locked.zwas"));
  ASSERT_EQ(files.LoadPresetFile(), 1);
  ASSERT_EQ(sink.Count(UM_FILE_LOADED), 1);
  // Cleared after the load, so only the calls of the UM_FILE_LOADED handler are compared.
  form.calls.clear();
  EXPECT_TRUE(messages.Handle(UM_FILE_LOADED, 0, 0));
  EXPECT_EQ(g_OutputLocked, 1);
  EXPECT_EQ(g_LockPassword, "pw 12 ");
  std::vector<std::string> expected = kHiddenForm;
  // The refresh and repaint come before the check here, the reverse of the order after a direct
  // lock.
  expected.insert(expected.end(), {"RefreshStrips", "Repaint", "SetCheck 1415 1"});
  EXPECT_EQ(form.calls, expected);

  // The password as stored opens it.
  prompts.passwords.push_back({true, "pw 12 ", false});
  messages.OnCommand(ViewMessages::kLockButton);
  EXPECT_EQ(g_OutputLocked, 0);
}

TEST_F(OutputLockTest, FileLoadedWhileUnlockedShowsTheForm) {
  // With check 2855 set, the handler shows the matrix rather than the output page.
  form.checks[2855] = true;
  EXPECT_TRUE(messages.Handle(UM_FILE_LOADED, 0, 0));
  EXPECT_EQ(form.calls,
            (std::vector<std::string>{"ShowLockNoticePage 0", "ShowPageContainer 1",
                                      "ShowOutputPage 0", "ShowMatrix 1", "ShowStrips 1",
                                      "RefreshStrips", "Repaint", "SetCheck 1415 0"}));
}

}  // namespace
