// Bilingual string tables: every text the program shows is one row of
// (id, Chinese, English), UTF-8, in the table of its subsystem,
// src/res/core/strings/<Name>Strings.cpp. Lookups follow the language flag
// g_Chinese. No Qt here, so the tests of the layers below the GUI can show the
// ids those layers pass.
//
// A subsystem adds its texts in three steps:
//   1. claim a range in TARVEX_STRING_TABLES below (one line: name, first, last);
//   2. name its ids inside the range: in namespace strid below for a GUI
//      subsystem, in a header of its own layer for a layer without Qt
//      (model/TextIds.h, link/LinkTextIds.h, logic/AppTextIds.h);
//   3. write <Name>Strings.cpp as CommonStrings.cpp is written: rows sorted by
//      id, checked by `static_assert(strrows::Valid(kRows, strrange::<Name>))`,
//      and `std::span<const StringEntry> stringtable::<Name>()`.
// A text with values to fill in takes them as %1 .. %9 (see TextRef).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/TextIds.h"

#define TARVEX_STRING_TABLES(X) \
  X(Common, 100, 199)           \
  X(MainForm, 200, 999)         \
  X(Model, 1000, 1999)          \
  X(Link, 2000, 2999)           \
  X(Fields, 3000, 3999)         \
  X(Widgets, 4000, 4999)        \
  X(OutputPages, 5000, 5999)    \
  X(InputPages, 6000, 6999)     \
  X(Presets, 7000, 7999)        \
  X(App, 8000, 8499)            \
  X(ViewOps, 8500, 8999)

struct StringEntry {
  int id;
  const char* chinese;
  const char* english;
};

struct StringRange {
  int first;
  int last;
};

namespace strrange {
#define TARVEX_STRING_RANGE(name, first, last) inline constexpr StringRange name{first, last};
TARVEX_STRING_TABLES(TARVEX_STRING_RANGE)
#undef TARVEX_STRING_RANGE
}  // namespace strrange

namespace stringtable {
#define TARVEX_DECLARE_STRING_TABLE(name, first, last) std::span<const StringEntry> name();
TARVEX_STRING_TABLES(TARVEX_DECLARE_STRING_TABLE)
#undef TARVEX_DECLARE_STRING_TABLE
}  // namespace stringtable

namespace strrows {
// Ascending ids inside the range, both texts present.
constexpr bool Valid(std::span<const StringEntry> rows, StringRange range) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].id < range.first || rows[i].id > range.last) return false;
    if (i > 0 && rows[i - 1].id >= rows[i].id) return false;
    if (!rows[i].chinese || !rows[i].english || !*rows[i].chinese || !*rows[i].english) return false;
  }
  return true;
}
}  // namespace strrows

// Ids of the texts of the GUI subsystems.
namespace strid {
enum : int {
  // Common.
  kPrompt = 100,          // message caption "prompt"
  kWarning = 101,         // message caption "warning"
  kNotConnected = 102,    // link status
  kConnected = 103,
  kFontCannotCreate = 104,
  kAppTitle = 105,
  kProductName = 106,
  kSoftwareVersion = 107,
  // Main form: button faces.
  kMixer = 200,
  kLink = 201,
  kEncrypt = 202,
  kMemory = 203,
  kOptions = 204,
  kConnect = 205,
  kDisconnect = 206,
  kDelay = 207,
  kResetOutput = 208,
  kPreset = 209,
  // Main form: questions and notices.
  kRestoreAllEq = 220,
  kBypassAllEq = 221,
  kResetAllEq = 222,
  kPeqToGeq = 223,
  kGeqToPeq = 224,
  kWifiDefaultOk = 225,
  kWifiDefaultFail = 226,
  // Main form: labels of the background, faces of its buttons and the
  // locked form.
  kInputSourceLabel = 230,
  kMixerSourceLabel = 231,
  kModeLabel = 232,
  kAmpDsp = 233,
  kSignalInput = 234,
  kVolume = 235,
  kOutputsLocked = 236,
  kOutputsLockedHint = 237,
  // Fields: the response graph's watermark over an output or input whose
  // filters are all bypassed.
  kAllBypass = 3000,
  // Fields: the numeric fields' OFF text and delay units, and the spin's
  // complaint about a value out of its range.
  kFieldOff = 3100,
  kFieldUnitMs = 3101,
  kFieldUnitCm = 3102,
  kFieldUnitInch = 3103,
  kSpinSetPosError = 3104,
  // Output pages: crossover lists, speaker-type menu, faces and names.
  kOutFamilyLr = 5000,  // 5000..5002: Linkwitz-Riley, Butterworth, Bessel
  kOutSlope6 = 5003,    // 5003..5010: 6..48 dB/oct
  kOutSlopeOff = 5011,
  kOutMenuNull = 5020,
  kOutMenuFront = 5021,
  kOutMenuRear = 5022,
  kOutMenuCenter = 5023,
  kOutMenuSub = 5024,
  kOutMenuLeft = 5025,
  kOutMenuRight = 5026,
  kOutRoleTweeter = 5027,  // 5027..5032: T, M, W, MT, MW, F
  kOutSubLeft = 5033,      // 5033..5035: L, R, mono subwoofer
  kOutBandBypass = 5040,
  kOutResetEq = 5041,
  kOutAllBypass = 5042,
  kOutPeq = 5043,
  kOutGeq = 5044,
  kOutPhase = 5045,
  kOutPhaseInverted = 5046,
  kOutMapLock = 5047,
  kOutLinkLr = 5048,
  kOutMapNone = 5049,
  kOutLoadMap = 5050,
  kOutSaveMap = 5051,
  kOutOn = 5052,
  kOutMuted = 5053,
  kOutSpeakerType = 5054,
  kOutMaster = 5055,
  kOutUnitMs = 5056,
  kOutUnitCm = 5057,
  kOutUnitInch = 5058,
  kOutResetMap = 5059,
  kOutLockOutput = 5060,
  kOutUnlockOutput = 5061,
  kOutPageTitle = 5062,
  kOutStripTitle = 5063,
  kOutLocked = 5064,
  kOutDelayUnit = 5065,
  kOutLanguageMark = 5066,
  kOutSource0 = 5070,  // 5070..5075: input sources 0..5
  kOutAltPicture = 5076,
  kOutSpeakerTypeName = 5100,  // 5100..5130: speaker type c
  // Presets: message box. The button texts; a box of the framework's own
  // keeps the English texts, as its template has them.
  kMsgBoxOk = 7000,
  kMsgBoxCancel = 7001,
  kMsgBoxYes = 7002,
  kMsgBoxNo = 7003,
  kMsgBoxQuit = 7004,
  // Presets: the save dialog's question before it replaces a file (%1).
  kMsgBoxReplaceFile = 7005,
  // Presets: grid. The preset popup menu's items, worded as the main form's
  // preset menu words them.
  kGridMenuLoad = 7100,
  kGridMenuSaveAs = 7101,
  kGridMenuDelete = 7102,
  // Input pages: matrix
  kMatrixRowName = 6000,  // 6000..6015: row 1..16 (mix input 0..15)
  // Input pages: settings. The Options menu's dialogs: captions, the
  // power-up prompt and its three sources, the labels of the dark faces.
  kSetAdvancedCaption = 6600,
  kSetBootCaption = 6601,
  kSetNoiseCaption = 6602,
  kSetBootPrompt = 6603,
  kSetBootHiLevel = 6604,  // 6604..6606: the power-up list's items 0..2
  kSetBootAux = 6605,
  kSetBootSpdif = 6606,
  kSetAttenuationLabel = 6607,
  kSetGateSwitchLabel = 6608,
  // Output pages: map, link, delay
  kMapAskUnlock = 5600,
  kMapAskLock = 5601,
  kMapEmpty = 5602,
  kMapNoStereoPair = 5603,
  kReMapClear = 5610,
  kReMapDefault = 5611,
  kMapCancel = 5612,
  kReMapText = 5613,
  kMapCaption = 5614,
  kMapOk = 5615,
  kLinkText = 5620,
  kLinkLeftToRight = 5621,
  kLinkRightToLeft = 5622,
  kDelayCaption = 5630,
  kDelayAskClear = 5631,
  kDelayClearLinks = 5632,
  kDelayUnitMs = 5633,
  kDelayUnitCm = 5634,
  kDelayUnitInch = 5635,
  kPairLinkCaption = 5640,
  kPairLinkQuestion = 5641,
  kPairLinkRadio = 5642,  // 5642..5647: first and second radio of pairs 0..2
  kPairLinkPairCaption = 5648,  // 5648..5650: caption of pairs 0..2
  kJoinGroupCaption = 5651,
  kJoinGroupPrompt = 5652,
  kPhaseCaption = 5660,
  // Output pages: joint debug, levels and delays. The strip's link menu
  // (Chinese only, both columns Chinese).
  kLinkMenuNewGroup = 5661,  // 5661..5664: new, join, leave, dissolve
  // The joint-debug editor. The channel name and a partner's name take the
  // channel number (%1).
  kJointCaption = 5670,
  kJointOk = 5671,
  kJointColumnName = 5672,
  kJointOperable = 5673,
  kJointRelations = 5674,
  kJointChannelName = 5675,
  kJointPartnerName = 5676,
  kJointAskWith = 5677,
  kJointAskAddPartners = 5678,
  // Input pages: input page. The sources in the Mixer popup's order (also
  // the captions of the source buttons and connectors), the page title,
  // the AUX and Hi.Level Mode captions and the connector picture's title.
  kInSource0 = 6300,  // 6300..6306: S/PDIF, Hi.Level, Phone, AUX1, AUX2, AUX3, OFF
  kInSourceNone = 6307,
  kInPageTitle = 6310,
  kInAuxMode0 = 6311,  // 6311..6313: AUX Mode 0..2
  kInHiLevelMode0 = 6314,  // 6314..6315: Hi.Level Mode 0..1
  kInConnectors = 6316,
  // Presets: grid editing. The printed footer (%d: page, count) and the
  // refusals of the grid's text file (%1: the file's path).
  kGridPrintPage = 7200,
  kGridPrintFailed = 7201,
  kGridFileCannotSave = 7202,
  kGridFileCannotOpen = 7203,
  kGridFileTooLarge = 7204,
  kGridFileNotText = 7205,
  // Presets: report. The report dialog and its print and export, the
  // row labels (%1: band number), the notice and the save question.
  kReportTitle = 7400,
  kReportPrint = 7401,
  kReportExport = 7402,
  kReportArgs = 7403,
  kReportOutColumn = 7404,  // %1: output number
  kReportPageFormat = 7405,  // %1: page, %2: page count
  kReportExportFilter = 7406,
  kReportExportFailed = 7407,  // %1: file, %2: the writer's reason
  kReportEqType = 7410,
  kReportEqGain = 7411,
  kReportEqFreq = 7412,
  kReportEqWidth = 7413,
  kReportEqQ = 7414,
  kReportHpfType = 7420,
  kReportHpfFreq = 7421,
  kReportHpfOct = 7422,
  kReportLpfType = 7423,
  kReportLpfFreq = 7424,
  kReportLpfOct = 7425,
  kReportPol = 7430,
  kReportDelay = 7431,
  kReportGain = 7432,
  kReportInLeft = 7433,
  kReportInRight = 7434,
  kReportIn3 = 7435,
  kReportMute = 7436,
  kReportLevel = 7437,
  kReportThreshold = 7438,
  kReportAttack = 7439,
  kReportRelease = 7440,
  kReportGate = 7441,
  kReportFxA2 = 7442,
  kReportFxDelay = 7443,
  kReportFxBalance = 7444,
  kReportFxA3 = 7445,
  kReportFxA6 = 7446,
  kReportFxB1 = 7447,
  kReportFxTime = 7448,
  kReportFxB7 = 7449,
  kReportFxB2 = 7450,
  kWarnCaption = 7460,
  kSaveDataQuestion = 7461,
  // Input pages: system, network, panel. The System dialog's caption, the
  // network dialog's refusals of a port or an address, and the panel's
  // message when a preset is asked for offline.
  kSysCaption = 6800,
  kNetPortRange = 6801,
  kNetAddressBad = 6802,
  kPanelConnectFailure = 6803,
  kNetCaption = 6804,
  // The panel's pictures: start title, link states, the six modes, its
  // buttons and the two language labels (each the same in both tables).
  kPanelStartTitle = 6810,
  kPanelUnunited = 6811,
  kPanelConnected = 6812,
  kPanelMode0 = 6813,  // 6813..6818: Nature, Rock, Jazz, Fashion, 1, 2
  kPanelAdvanced = 6820,
  kPanelModeSelection = 6821,
  kPanelReturn = 6822,
  kPanelLangChinese = 6823,
  kPanelLangEnglish = 6824,
  // The network dialog's picture labels, its buttons and list columns.
  kNetLabel0 = 6830,  // 6830..6840: the labels of its picture, in order
  kNetApply = 6845,
  kNetLoadDefault = 6846,
  kNetQuit = 6847,
  kNetDisplayOff = 6848,
  kNetDisplayOn = 6849,
  kNetColChannel = 6850,
  kNetColMap = 6851,
  kNetLink = 6852,
  kNetEdit = 6853,
  kNetDescription = 6854,
  // The System dialog's group titles (%1: channel number) and labels.
  kSysGroupTitle = 6855,
  kSysLevel = 6856,
  kSysRatio = 6857,
  kSysAttack = 6858,
  kSysRelease = 6859,
  kSysSource = 6860,
  kSysNoiseGate = 6861,
  // Presets: fixed password. Its refusal of a wrong password, the login
  // button and the picture's title.
  kFixedPasswordError = 7600,
  kFixedPasswordLogin = 7601,
  kFixedPasswordTitle = 7602,
  // Presets: machine presets and dialogs. The preset dialog's captions,
  // actions, headings and name checks (%1: slot), the name dialog, the lock
  // password dialog, the factory-reset and About dialogs and the monitor.
  kPresetLoadCaption = 7700,
  kPresetSaveAsCaption = 7701,
  kPresetDeleteCaption = 7702,
  kPresetLoadAction = 7703,
  kPresetSaveAction = 7704,
  kPresetDeleteAction = 7705,
  kPresetNoHeading = 7706,
  kPresetNameHeading = 7707,
  kPresetNameEmpty = 7708,
  kPresetNameBlank = 7709,
  kPresetNameDuplicate = 7710,
  kPresetDeleteQuestion = 7711,
  kPresetNameCaption = 7712,
  kPresetSlotLabel = 7713,
  kLockDlgCaption = 7720,
  kLockDlgUnlock = 7721,
  kLockDlgReset = 7722,
  kLockDlgPrompt = 7723,
  kResetDlgCaption = 7730,
  kResetDlgHeading = 7731,
  kResetDlgQuestion = 7732,
  kVersionDlgCaption = 7740,
  kVersionDlgHelp = 7741,
  kVersionDlgDevice = 7742,
  kVersionDlgSerial = 7743,
  kLockDataCaption = 7750,
  kLockDataWrite = 7751,
  kLockDataRead = 7752,
  kLockDataClear = 7753,
  kAboutPicture = 7760,
  kLockNotice = 7761,
  // Output pages: levels and delays. The page's title, the master caption
  // and the output column caption (the channel number, %1).
  kLevelDelayTitle = 5700,
  kLevelDelayMaster = 5701,
  kLevelDelayChannel = 5702,
};
}  // namespace strid

class CStringTable {
 public:
  struct Table {
    const char* name;
    StringRange range;
    std::span<const StringEntry> rows;
  };
  // The row of an id, or null when no table holds it.
  static const StringEntry* Find(int id);
  // The text of an id in the given language; empty for an unknown id.
  static std::string_view Text(int id, bool chinese);
  // The text of an id in the current language (g_Chinese).
  static std::string_view Text(int id);
  // A text with its values filled in, in the given or the current language.
  static std::string Text(const TextRef& text, bool chinese);
  static std::string Text(const TextRef& text);
  // Replaces %1 .. %9 by the values (a missing value by nothing) and %% by %.
  static std::string Fill(std::string_view pattern, const std::vector<std::string>& values);
  // Every row of every table, sorted by id.
  static const std::vector<StringEntry>& All();
  // The subsystem tables in the order of TARVEX_STRING_TABLES.
  static std::span<const Table> Tables();
};
