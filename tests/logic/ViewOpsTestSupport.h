// Shared pieces of the tests of the view's operations without Qt: a recorder
// of the main form, and a fixture with a real link controller (no worker,
// connected only as far as the services can tell), scripted prompts, the
// document's tree, settings and files in a temporary folder, and every
// operation class wired as the view wires them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "logic/ChannelCopy.h"
#include "logic/MainForm.h"
#include "logic/OutputLock.h"
#include "logic/PcFileCommands.h"
#include "logic/PcFileHooks.h"
#include "logic/RegistrySettings.h"
#include "logic/SourceSelectors.h"
#include "logic/StripRelays.h"
#include "logic/ViewContext.h"
#include "logic/ViewTextIds.h"
#include "logic/ViewMessages.h"
#include "link/LinkController.h"
#include "link/LinkFlags.h"
#include "link/Net_Socket.h"
#include "link/UsbLink.h"
#include "model/DeviceFrame.h"
#include "model/DeviceImage.h"
#include "model/ImageDefaults.h"
#include "model/KTV_Data.h"
#include "model/ProcessState.h"
#include "platform/SettingsStore.h"
#include "res/core/StringTable.h"
#include "support/core/RecordingSink.h"
#include "support/core/ScriptedPrompts.h"

namespace viewops {

// Records every notice as a short text ("ShowStrips 0") and answers the
// questions from its fields.
class RecordingForm : public IMainForm {
 public:
  // Text references are resolved through the string table, as the real form does.
  std::string LookUpText(const TextRef& text) override { return CStringTable::Text(text); }

  // IFormView.
  void ShowPageContainer(bool show) override { Call("ShowPageContainer", show); }
  void ShowOutputPage(bool show) override { Call("ShowOutputPage", show); }
  void ShowMatrix(bool show) override { Call("ShowMatrix", show); }
  void ShowStrips(bool show) override { Call("ShowStrips", show); }
  // The check is stored so that GetCheck answers it later; an id never set reads false, because
  // the map default-constructs it.
  void SetCheck(int id, bool checked) override {
    checks[id] = checked;
    Call("SetCheck", id, checked);
  }
  bool GetCheck(int id) override { return checks[id]; }
  void SelectInputItem(int item) override { Call("SelectInputItem", item); }
  void FillMixerItems(int selected) override { Call("FillMixerItems", selected); }
  void ShowMixerWarning(bool on) override { Call("ShowMixerWarning", on); }
  // Recorded as the button shows it: the text, then whether it is pressed.
  void ShowPresetName(const std::string& name, bool custom) override {
    // A custom preset shows the custom-name text in place of the name, while the recorded flag
    // only tells whether the name is non-empty: ("", true) records the custom text followed by 0.
    const std::string text = custom ? CStringTable::Text(TextRef{textid::kCustomName, {}}) : name;
    calls.push_back("ShowPresetName " + text + " " + std::to_string(!name.empty()));
  }
  void ShowMasterLevel(int level, bool muted) override { Call("ShowMasterLevel", level, muted); }
  void ShowStripSpeakerTypes() override { Call("ShowStripSpeakerTypes"); }
  void OutputPageUpdateStripEnable() override { Call("OutputPageUpdateStripEnable"); }
  void OutputPageShowChannel() override { Call("OutputPageShowChannel"); }
  void ReloadStripsAndPage() override { Call("ReloadStripsAndPage"); }
  void ReloadAdvancedDialog() override { Call("ReloadAdvancedDialog"); }
  void Repaint() override { Call("Repaint"); }
  void SendCommand(int command, int index) override { Call("SendCommand", command, index); }
  void QueuePresetNameRead() override { Call("QueuePresetNameRead"); }
  void ImageApplied() override { Call("ImageApplied"); }

  // IMainForm.
  void ShowLockNoticePage(bool show) override { Call("ShowLockNoticePage", show); }
  // Recorded directly, since Call turns every argument into a number.
  void SetPresetNameEdit(const std::string& text) override {
    calls.push_back("SetPresetNameEdit " + text);
  }
  void SelectInputSource(int code, int send) override { Call("SelectInputSource", code, send); }
  void FillMixerSourceList() override { Call("FillMixerSourceList"); }
  void RefreshStrips() override { Call("RefreshStrips"); }
  void SetMasterGainDisplay() override { Call("SetMasterGainDisplay"); }
  void ResetChannelLinks() override { Call("ResetChannelLinks"); }
  void ShowPage(int page, int flag) override { Call("ShowPage", page, flag); }
  bool IsBusy() override { return busy; }
  void StartBusyTimer() override { Call("StartBusyTimer"); }
  // An id without an entry answers 0, because the map default-constructs it.
  int GetSelectorItem(int notifyId) override { return selectorItems[notifyId]; }
  void RefreshMixerSelector(bool clearHover) override { Call("RefreshMixerSelector", clearHover); }
  int GetMasterVolume() override { return masterVolume; }
  bool IsMasterMuteChecked() override { return masterMuteChecked; }
  // The field is updated so that a later IsMasterMuteChecked sees the new state.
  void SetMasterMuteCheck(bool checked) override {
    masterMuteChecked = checked;
    Call("SetMasterMuteCheck", checked);
  }
  void SetStripSelected(int output, bool selected) override {
    Call("SetStripSelected", output, selected);
  }
  void ShowStripSpeakerType(int output) override { Call("ShowStripSpeakerType", output); }
  void ShowStripGain(int output, int gain) override { Call("ShowStripGain", output, gain); }
  bool IsStripShownOn(int output) override { return stripOn[output]; }
  // Stored, so that IsStripShownOn reports what was last shown.
  void ShowStripOn(int output, bool on) override {
    stripOn[output] = on;
    Call("ShowStripOn", output, on);
  }
  bool IsStripLinkChecked(int output) override { return stripLink[output]; }
  // Stored, so that IsStripLinkChecked reports what was last set.
  void SetStripLinkCheck(int output, bool checked) override {
    stripLink[output] = checked;
    Call("SetStripLinkCheck", output, checked);
  }
  void ShowStripMixInput(int output, int input, bool on) override {
    Call("ShowStripMixInput", output, input, on);
  }
  void SetStripDelayUnit(int output, int unit) override { Call("SetStripDelayUnit", output, unit); }
  void MatrixUpdateSkin(int column) override { Call("MatrixUpdateSkin", column); }
  void MatrixRepaintColumn(int column) override { Call("MatrixRepaintColumn", column); }
  void MatrixReloadColumn(int column) override { Call("MatrixReloadColumn", column); }
  void MatrixStripMixInput(int column, int input, bool on) override {
    Call("MatrixStripMixInput", column, input, on);
  }
  void OutputPageRedrawLinkedCurves(int output) override {
    Call("OutputPageRedrawLinkedCurves", output);
  }
  void OutputPageLoadCrossover() override { Call("OutputPageLoadCrossover"); }
  void OutputPageLoadEqBands() override { Call("OutputPageLoadEqBands"); }
  void OutputPageRedrawGraph() override { Call("OutputPageRedrawGraph"); }
  void OutputPageCheckMapLock() override { Call("OutputPageCheckMapLock"); }
  void OutputPageSetOutputOn(int output, int on) override {
    Call("OutputPageSetOutputOn", output, on);
  }
  void OutputPageSetDelay(int output, int code) override {
    Call("OutputPageSetDelay", output, code);
  }
  void OutputPageSetPhase(int output, int phase) override {
    Call("OutputPageSetPhase", output, phase);
  }
  void AdvancedShowNetAddress() override { Call("AdvancedShowNetAddress"); }
  bool AdvancedNetDialogOpen() override { return netDialogOpen; }
  bool netDialogOpen = false;

  // Counts exact matches of the whole recorded text, arguments included.
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
  bool Has(const std::string& call) const { return Count(call) > 0; }

  // Answers.
  std::map<int, bool> checks;  // 2855 pressed: the mixer page is chosen
  bool busy = false;
  int masterVolume = 0;
  bool masterMuteChecked = false;
  // All 12 strips start shown on, so a ShowStripOn is recorded only after a test turns a strip
  // off.
  bool stripOn[12] = {true, true, true, true, true, true, true, true, true, true, true, true};
  bool stripLink[12] = {};
  std::map<int, int> selectorItems;

  // Every notice in the order received; the tests compare whole sequences.
  std::vector<std::string> calls;

 private:
  template <class... Args>
  void Call(const char* name, Args... args) {
    std::string text = name;
    ((text += " " + std::to_string(static_cast<int>(args))), ...);
    calls.push_back(text);
  }
};

// A queued frame, read back.
struct Queued {
  // The frame header's fields, copied from the parsed frame.
  uint8_t kind, preset, type, channel, group;
  std::vector<uint8_t> payload;
};

// The document's part in a file save and load.
struct TreeFileHooks : PcFileHooks {
  // Forwards the file code's steps to the test's tree and to the global working preset.
  explicit TreeFileHooks(CKTV_Data& t) : tree(t) {}
  void PushAll() override { tree.PushAll(); }
  void StoreCrossovers() override { tree.StoreCrossovers(); }
  void SanitizeCrossovers() override { ::SanitizeCrossovers(); }
  void LoadTreeFromImage() override { tree.LoadFromImage(g_WorkingPreset, -1); }
  CKTV_Data& tree;
};

class ViewOpsTest : public ::testing::Test {
 protected:
  // A loopback device address and a probe that always fails with no adapters leave the network
  // side unable to find a device; the image is reset before the tree loads from it, and the
  // controller's hooks point at that tree.
  void SetUp() override {
    g_DeviceIp.Set("127.0.0.1");
    InitParameterImage();
    net.SetProbe([](const std::string&, uint16_t) { return false; });
    net.SetAdapterSource([] { return std::vector<AdapterAddress>{}; });
    tree.BindAsDocumentTree();
    tree.LoadFromImage(g_WorkingPreset, 0);
    controller.SetModelHooks(CLinkController::TreeHooks(tree));
  }
  void TearDown() override {
    // The worker and ping are stopped before the folder goes, and removal errors are swallowed
    // through the error_code.
    controller.StopLinkWorker(1);
    net.StopPing(0);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // Connected as far as the services can tell, with no worker running;
  // synchronised edits are marked for sending.
  void FakeConnected(int state = 1) {
    // The link state, the worker's connected flag and the synced flag are set by hand, with no
    // worker thread running.
    g_LinkState = state;
    controller.Worker().SetConnected(true);
    g_DeviceSynced = 1;
  }

  std::vector<Queued> Take() {
    std::vector<Queued> out;
    // Drains the queue: each head frame is parsed and recorded, then dequeued. A frame that fails
    // to parse fails the test but is still dequeued, so the loop ends.
    while (auto head = controller.Channel().GetHead()) {
      const auto parsed = frame::Parse(head->GetData(), static_cast<size_t>(head->GetSize()));
      EXPECT_TRUE(parsed.has_value());
      if (parsed) {
        const auto& h = parsed->header;
        out.push_back({h.kind, h.preset, h.type, h.channel, h.group,
                       std::vector<uint8_t>(parsed->payload, parsed->payload + parsed->length)});
      }
      controller.Channel().Dequeue();
    }
    return out;
  }
  int QueueCount() { return controller.Channel().GetQueueCount(); }

  static bool IsCommand(const Queued& q, int command) {
    // A command is a frame of type 9 whose channel field holds the command number.
    return q.type == 9 && q.channel == command;
  }
  static bool IsBlock(const Queued& q, int type, int channel) {
    // A block is told apart by a payload of at least 200 bytes.
    return q.type == type && q.channel == channel && q.payload.size() >= 200;
  }

  std::string Path(const std::string& name) const { return dir + "/" + name; }
  static std::string MakeTempDir() {
    // mkdtemp replaces the Xs in place, so the pattern must be a writable array; on failure an
    // empty path is returned.
    char pattern[] = "/tmp/tarvex-viewops-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? made : "";
  }

  // Members are built in declaration order, so dir must come before settings and the link objects
  // before the controller, and messages is built last, after every operation it uses.
  std::string dir = MakeTempDir();
  RegistrySettings settings{SettingsStore(dir + "/settings")};
  // The sink outlives the link objects whose threads post to it.
  RecordingSink sink;
  CUsbLink usb;
  CNet_Socket net;
  CKTV_Data tree;
  CLinkController controller{sink, usb, net};
  ScriptedPrompts prompts;
  RecordingForm form;
  TreeFileHooks hooks{tree};
  // The view holds the controller, form, prompts, tree and sink that every operation class below
  // shares.
  ViewContext view{controller, form, prompts, tree, sink};
  StripRelays relays{view};
  OutputLock lock{view, relays};
  PcFileCommands files{view, settings, &hooks};
  SourceSelectors selectors{view, net};
  ChannelCopy copies{view};
  ViewMessages messages{view, files, lock, selectors, relays};
};

}  // namespace viewops
