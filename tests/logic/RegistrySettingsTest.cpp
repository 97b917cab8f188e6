/*
 * Exercises RegistrySettings and its SettingsStore inside a throwaway home. The fixture points
 * XDG_CONFIG_HOME and HOME into a temporary folder, creates Documents and presets folders there,
 * and restores both variables in TearDown. Tests cover first-start keys and defaults, values
 * surviving a new instance after ResetGlobalObjects, and fallback for stored folders that are gone
 * or too long. They also cover decimal parsing, writes to absent keys, clearing device claims, and
 * how the Documents folder and the nearest existing folder are found.
 */
#include "logic/RegistrySettings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "model/GlobalObjects.h"

namespace {

class RegistrySettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/regsetXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    Save("XDG_CONFIG_HOME", dir_ + "/config");
    Save("HOME", dir_ + "/home");
    std::filesystem::create_directories(dir_ + "/home/Documents");
    std::filesystem::create_directories(dir_ + "/presets");
    docs_ = dir_ + "/home/Documents";
  }
  void TearDown() override {
    for (auto& [name, value] : saved_) {
      if (value.second) setenv(name.c_str(), value.first.c_str(), 1);
      else unsetenv(name.c_str());
    }
    std::filesystem::remove_all(dir_);
  }
  void Save(const std::string& name, const std::string& value) {
    const char* old = getenv(name.c_str());
    // Records whether the variable existed at all, so TearDown unsets an absent one instead of
    // setting it empty.
    saved_[name] = {old ? old : "", old != nullptr};
    setenv(name.c_str(), value.c_str(), 1);
  }
  std::string dir_, docs_;
  std::map<std::string, std::pair<std::string, bool>> saved_;
};

TEST_F(RegistrySettingsTest, FirstStartCreatesEveryKeyWithDefaults) {
  RegistrySettings s;
  SettingsStore& store = s.Store();
  // Index 0 on a fresh store creates all four folder values, each set to the Documents folder.
  EXPECT_EQ(s.WritePcFileSetting(0), 1);
  auto pc = store.List(settings::kPcFileKey);
  ASSERT_TRUE(pc.has_value());
  EXPECT_EQ(pc->size(), 4u);
  for (const char* n : {"File_Path", "AllFile_Path", "Map_Path", "Hex"}) EXPECT_EQ((*pc)[n], docs_) << n;

  g_LanguageSetting = "Chinese";
  // Reading a missing key creates it with an empty Name, Documents as Path and the current
  // language.
  EXPECT_EQ(s.ReadDspMcuSettings(), 1);
  EXPECT_EQ(store.Get(settings::kDspMcuKey, "Name"), "");
  EXPECT_EQ(store.Get(settings::kDspMcuKey, "Path"), docs_);
  EXPECT_EQ(store.Get(settings::kDspMcuKey, "Language"), "Chinese");

  EXPECT_EQ(s.ReadLineSetting(), 1);
  EXPECT_EQ(store.Get(settings::kLineSetKey, "Line_Set"), "1");
  // The key files live under the config home, in tarvex/Software/.
  EXPECT_TRUE(store.KeyFile(settings::kUsbKey).find("/config/tarvex/Software/") != std::string::npos);
}

TEST_F(RegistrySettingsTest, SettingsSurviveARestart) {
  {
    RegistrySettings s;
    s.ReadPcFileSetting(1);
    s.Folder(RegistrySettings::kPresetFolder) = dir_ + "/presets";
    s.WritePcFileSetting(1);
    s.ReadDspMcuSettings();
    g_FirmwareFile = dir_ + "/presets/fw.bin";
    s.Folder(RegistrySettings::kFirmwareFolder) = dir_ + "/presets";
    g_LanguageSetting = "English";
    s.WriteDspMcuSettings();
    s.ReadLineSetting();
    g_LineSetting = 3;
    s.WriteLineSetting();
  }
  // Clearing the globals proves the second instance takes its values from the stored keys.
  ResetGlobalObjects();
  RegistrySettings again;
  again.ReadPcFileSetting(1);
  EXPECT_EQ(again.Folder(1), dir_ + "/presets");
  again.ReadDspMcuSettings();
  EXPECT_EQ(g_FirmwareFile, dir_ + "/presets/fw.bin");
  EXPECT_EQ(again.Folder(RegistrySettings::kFirmwareFolder), dir_ + "/presets");
  EXPECT_EQ(g_LanguageSetting, "English");
  again.ReadLineSetting();
  EXPECT_EQ(g_LineSetting, 3);
}

TEST_F(RegistrySettingsTest, DeletedFolderFallsBackAndIsWrittenBack) {
  RegistrySettings s;
  s.WritePcFileSetting(0);
  s.Store().Set(settings::kPcFileKey, "File_Path", dir_ + "/gone");
  // The stored folder no longer exists, so folder 1 falls back to Documents and that value is
  // written back.
  s.ReadPcFileSetting(1);
  EXPECT_EQ(s.Folder(1), docs_);
  EXPECT_EQ(s.Store().Get(settings::kPcFileKey, "File_Path"), docs_);
}

TEST_F(RegistrySettingsTest, TooLongValuesFailToRead) {
  RegistrySettings s;
  s.WritePcFileSetting(0);
  s.ReadDspMcuSettings();
  const std::string longFolder = "/" + std::string(259, 'x');  // 260 bytes: no room for the end
  s.Store().Set(settings::kPcFileKey, "Map_Path", longFolder);
  // Folder 3 is Map_Path. Its over-long value reads as a failure, so Documents is used.
  s.ReadPcFileSetting(3);
  EXPECT_EQ(s.Folder(3), docs_);
  g_LanguageSetting = "Chinese";
  s.Store().Set(settings::kDspMcuKey, "Language", "Klingonese");  // 10 bytes
  g_FirmwareFile = "kept";
  s.Store().Set(settings::kDspMcuKey, "Name", std::string(300, 'n'));
  // The refused Language and over-long Name leave both globals alone. The next read shows the Name
  // failure does not stop a valid Language being taken.
  s.ReadDspMcuSettings();
  EXPECT_EQ(g_LanguageSetting, "Chinese");
  EXPECT_EQ(g_FirmwareFile, "kept");
  s.Store().Set(settings::kDspMcuKey, "Language", "English");
  s.ReadDspMcuSettings();
  EXPECT_EQ(g_LanguageSetting, "English");
}

TEST_F(RegistrySettingsTest, WritingOneFolderChangesOnlyThatValue) {
  RegistrySettings s;
  s.WritePcFileSetting(0);
  const auto before = s.Store().List(settings::kPcFileKey);
  EXPECT_EQ(s.WritePcFileSetting(0), 1);
  EXPECT_EQ(s.Store().List(settings::kPcFileKey), before);
  s.Folder(3) = dir_ + "/presets";
  s.WritePcFileSetting(3);
  auto after = *s.Store().List(settings::kPcFileKey);
  EXPECT_EQ(after["Map_Path"], dir_ + "/presets");
  after["Map_Path"] = before->at("Map_Path");
  EXPECT_EQ(after, *before);
}

TEST_F(RegistrySettingsTest, LineSettingTakesTheDecimalValue) {
  RegistrySettings s;
  // Read as a leading decimal number: trailing text is dropped, no digits gives 0, and a minus
  // sign is kept.
  const std::pair<const char*, int> cases[] = {{"7", 7}, {"12abc", 12}, {"abc", 0}, {"-3", -3},
                                               {"999999999", 999999999}};
  for (const auto& [text, value] : cases) {
    s.Store().Set(settings::kLineSetKey, "Line_Set", text);
    g_LineSetting = 1;
    s.ReadLineSetting();
    EXPECT_EQ(g_LineSetting, value) << text;
  }
}

TEST_F(RegistrySettingsTest, WritesToMissingKeysWriteNothing) {
  RegistrySettings s;
  // Writes only update keys that exist, so on a fresh store neither key appears.
  s.WriteDspMcuSettings();
  s.WriteLineSetting();
  EXPECT_FALSE(s.Store().KeyExists(settings::kDspMcuKey));
  EXPECT_FALSE(s.Store().KeyExists(settings::kLineSetKey));
}

TEST_F(RegistrySettingsTest, ClearDeviceClaimsEmptiesTheKey) {
  RegistrySettings s;
  s.Store().Set(settings::kUsbKey, "/dev/hidraw1", "0");
  s.Store().Set(settings::kUsbKey, "/dev/hidraw2", "0");
  s.ClearDeviceClaims();
  auto claims = s.Store().List(settings::kUsbKey);
  ASSERT_TRUE(claims.has_value());
  EXPECT_TRUE(claims->empty());
}

TEST_F(RegistrySettingsTest, DocumentsFolderFollowsUserDirs) {
  EXPECT_EQ(RegistrySettings::DocumentsFolder(), docs_);
  std::filesystem::create_directories(dir_ + "/config");
  std::ofstream(dir_ + "/config/user-dirs.dirs")
      << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  // A user-dirs.dirs under the config home overrides Documents, with $HOME expanded.
  EXPECT_EQ(RegistrySettings::DocumentsFolder(), dir_ + "/home/Dokumente");
  // IsMissingFolder returns 1 for a folder not on disk and for an empty path.
  EXPECT_EQ(RegistrySettings::IsMissingFolder(dir_ + "/home/Dokumente"), 1);
  EXPECT_EQ(RegistrySettings::IsMissingFolder(docs_), 0);
  EXPECT_EQ(RegistrySettings::IsMissingFolder(""), 1);
}

TEST_F(RegistrySettingsTest, NearestExistingFolderNeverHandsADialogAMissingFolder) {
  const std::string home = dir_ + "/home";
  const struct {
    std::string asked, opens;
  } cases[] = {
      {docs_, docs_},
      {home + "/Dokumente", home},                  // a fresh HOME: no such folder
      {home + "/Dokumente/a/b", home},              // several levels missing
      {dir_ + "/presets/", dir_ + "/presets/"},     // a folder as written
      {"", home},                                   // nothing remembered
      {"relative/dir", home},                       // not a path at all
  };
  // The walk goes up to the nearest existing ancestor. A trailing slash is kept as written, and an
  // empty or relative path opens HOME.
  for (const auto& c : cases) EXPECT_EQ(RegistrySettings::NearestExistingFolder(c.asked), c.opens) << c.asked;
  std::filesystem::remove_all(home);
  // With HOME itself removed, the walk goes on to its parent.
  EXPECT_EQ(RegistrySettings::NearestExistingFolder(home + "/Documents"), dir_);
  unsetenv("HOME");
  // Without HOME, both a missing absolute path and an empty path end at the root.
  EXPECT_EQ(RegistrySettings::NearestExistingFolder("/no/such/folder/at/all"), "/");
  EXPECT_EQ(RegistrySettings::NearestExistingFolder(""), "/");
}

}  // namespace
