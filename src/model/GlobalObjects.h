// Process-wide values, texts and colours that many parts of the program share:
// the device identity, the link defaults, the lock password, the file kinds,
// the settings names and the curve colours. The Qt objects built from them
// (fonts, the dialog brush) live in the app. The link's own shared values
// (device paths, network address and port, exchange status table) live with
// the link in link/LinkFlags.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "model/DeviceCommands.h"

// --- Values that change at run time --------------------------------------

struct GlobalObjectsState {
  // Device address byte of every frame the program sends.
  uint8_t deviceAddress = 1;
  // Output lock password; only its first six characters travel.
  std::string lockPassword;
  // The password typed to unlock the output data.
  std::string unlockText = "000000";
  // The lock button, not a file load, started the password dialog: only
  // then may its "reset" clear the output data.
  int lockButtonUsed = 0;
  // Full path of the chosen firmware file (settings DspMcu\Name).
  std::string firmwareFile;
  // "Chinese" or "English" as kept in the settings (DspMcu\Language).
  std::string languageSetting;
  // Path chosen for the next all-presets save.
  std::string allPresetsSavePath;
  // The line setting kept in the settings (Line_Set); nothing live reads it.
  int lineSetting = 1;
  // Response-graph drawing mode.
  int graphMode = 1;
};

inline GlobalObjectsState g_Globals;

inline auto& g_DeviceAddress = g_Globals.deviceAddress;
inline auto& g_LockPassword = g_Globals.lockPassword;
inline auto& g_UnlockText = g_Globals.unlockText;
inline auto& g_LockButtonUsed = g_Globals.lockButtonUsed;
inline auto& g_FirmwareFile = g_Globals.firmwareFile;
inline auto& g_LanguageSetting = g_Globals.languageSetting;
inline auto& g_AllPresetsSavePath = g_Globals.allPresetsSavePath;
inline auto& g_LineSetting = g_Globals.lineSetting;
inline auto& g_GraphMode = g_Globals.graphMode;

// Back to the values of a fresh process.
inline void ResetGlobalObjects() { g_Globals = GlobalObjectsState{}; }

// --- Device identity and link defaults -----------------------------------

// Under the names the program knows them by; the values are those of
// model/DeviceCommands.h.
inline constexpr uint16_t kUsbVendorId = device::kUsbVendorId;
inline constexpr uint16_t kUsbProductId = device::kUsbProductId;
inline constexpr uint16_t kUsbVersionNumber = device::kUsbVersionNumber;
// The version text a supported device reports (11 characters).
inline constexpr const char* g_ExpectedVersion = device::kExpectedVersion;
// Section names of a firmware file.
inline constexpr const char* kFirmwareDspSection = "WDSP";
inline constexpr const char* kFirmwareMcuSection = "WMCU";
// Menu text of the network link.
inline constexpr const char* kNetworkMenuText = "WIFI";

// --- Lock ----------------------------------------------------------------

// Fixed password of the password-entry dialog; never shown. Every text the
// program shows is a row of the string tables (res/core/StringTable.h).
inline constexpr const char* kFixedPassword = "qe3174";

// --- PC file kinds ---------------------------------------------------------

namespace pcfile {
inline constexpr const char* kPresetExt = "zwas";
inline constexpr const char* kPresetFilter = ".zwas|*.zwas||";
inline constexpr const char* kAllPresetsExt = "zwaa";
inline constexpr const char* kAllPresetsFilter = ".zwaa|*.zwaa||";
inline constexpr const char* kOutputMapExt = "kzvc";
inline constexpr const char* kOutputMapFilter = ".kzvc|*.kzvc||";
inline constexpr const char* kFirmwareExt = "bin";
inline constexpr const char* kFirmwareFilter = ".bin|*.bin||";

inline constexpr const char* kPresetSignature = "Tarvex0_File_2.0";
inline constexpr const char* kAllPresetsSignature = "Tarvex0_ALLFile_2.0";
inline constexpr const char* kOutputMapSignature = "Tarvex0_Map";
inline constexpr const char* kModeSignature = "Mode_File";
}  // namespace pcfile

// --- Settings names (keys under the current user's settings) --------------

namespace settings {
inline constexpr const char* kAppKey = "Software\\Quorvantelmix-AV1.00_GB2312.exe";
inline constexpr const char* kPcFileKey = "Software\\Quorvantelmix-AV1.00_GB2312.exe\\PC_File";
inline constexpr const char* kDspMcuKey = "Software\\Quorvantelmix-AV1.00_GB2312.exe\\DspMcu";
inline constexpr const char* kLineSetKey = "Software\\Quorvantelmix-AV1.00_GB2312.exe\\Line_Set";
inline constexpr const char* kUsbKey = "Software\\Quorvantelmix-AV1.00_GB2312.exe\\USB";

inline constexpr const char* kFilePath = "File_Path";
inline constexpr const char* kAllFilePath = "AllFile_Path";
inline constexpr const char* kMapPath = "Map_Path";
inline constexpr const char* kHex = "Hex";
inline constexpr const char* kHexName = "Hex_Name";  // defined, never used
inline constexpr const char* kName = "Name";
inline constexpr const char* kPath = "Path";
inline constexpr const char* kLanguage = "Language";
inline constexpr const char* kLineSet = "Line_Set";
// Data of a device claim value.
inline constexpr const char* kClaimData = "0";

// Longest value each reader takes, in bytes with the terminating zero.
inline constexpr size_t kFolderReadLength = 260;
inline constexpr size_t kFirmwareNameReadLength = 300;
inline constexpr size_t kLanguageReadLength = 10;
inline constexpr size_t kLineSetReadLength = 10;
inline constexpr size_t kClaimReadLength = 255;
}  // namespace settings

// --- Colours ---------------------------------------------------------------

// Curve colours as 0xAARRGGBB: outputs 0..11, music inputs 0..6, microphones
// 0..1, the effect, the two response-graph pens and three spare values.
namespace colours {
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}
constexpr uint32_t kOutput[12] = {
    Argb(255, 255, 0, 0),   Argb(255, 0, 192, 0),   Argb(255, 128, 128, 192),
    Argb(255, 255, 64, 255), Argb(255, 0, 192, 192), Argb(255, 192, 168, 0),
    Argb(255, 125, 128, 0), Argb(255, 0, 0, 255),   Argb(255, 125, 128, 0),
    Argb(255, 0, 0, 255),   Argb(150, 50, 0, 255),  Argb(100, 0, 50, 255)};
constexpr uint32_t kMusic[7] = {Argb(255, 0, 255, 255),   Argb(255, 223, 18, 123),
                                Argb(255, 2, 123, 192),   Argb(255, 255, 255, 0),
                                Argb(255, 255, 102, 102), Argb(255, 153, 0, 153),
                                Argb(255, 153, 255, 0)};
constexpr uint32_t kMic[2] = {Argb(255, 255, 128, 51), Argb(255, 204, 153, 51)};
constexpr uint32_t kEffect = Argb(220, 255, 0, 0);
constexpr uint32_t kGraphPen1 = Argb(255, 100, 100, 100);
constexpr uint32_t kGraphPen2 = Argb(255, 58, 130, 255);
constexpr uint32_t kSpare[3] = {Argb(255, 153, 255, 0), Argb(255, 255, 153, 204),
                                Argb(255, 255, 153, 204)};
// Dialog background.
constexpr uint32_t kDialogBackground = Argb(255, 227, 228, 238);
}  // namespace colours

// --- Small helpers -----------------------------------------------------------

// The value in the given radix (2..36), upper-case; in radix 16 results of
// one to three digits are padded with zeros to four. A negative value has a
// sign in radix 10 and shows its 32-bit pattern in the others. A radix
// outside 2..36 gives an empty text.
std::string FormatNumberText(int value, int radix);

// Ticks of the performance counter per second. Our counter is
// std::chrono::steady_clock, counted in nanoseconds.
inline constexpr long long g_PerfFreq = 1000000000LL;
// Current value of the performance counter.
long long PerfCounter();
// "延时(秒)=%f " filled with ticks / g_PerfFreq seconds.
std::string ShowElapsedTime(long long ticks);
