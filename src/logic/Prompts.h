// Every modal question the program asks the installer: message boxes, file
// dialogs, the lock password, the factory-reset confirmation, the help file
// and each modal dialog a command runs. Pages, dialogs and the view take an
// IPrompts by constructor and ask through it, so that tests script the
// answers and no modal loop runs inside a test by accident. The application
// implements it with the real dialogs; only a dialog's own tests run that
// dialog.
//
// Rules for callers: never ask while holding ModelMutex() or DeviceLock(),
// and never in the middle of a change (the modal loop dispatches timers and
// link notices, which must meet a settled state). Ask last in a handler.
//
// UI thread only.
#pragma once

#include <string>

// Answers of a message box, as the framework numbers them.
namespace prompt {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kYes = 6;
inline constexpr int kNo = 7;

// Button sets (low nibble of a box type).
inline constexpr int kTypeOk = 0;
inline constexpr int kTypeOkCancel = 1;
inline constexpr int kTypeYesNo = 4;
inline constexpr int kTypeQuit = 6;

// The code of a "Prompting" box that closes itself: the box's timer is armed
// by the code's own value in milliseconds.
inline constexpr int kPromptCode = 2000;
}  // namespace prompt

// What a file dialog shows. `filter` is in the Qt form
// ("Preset files (*.zwas);;All files (*)"); `folder` the folder it opens in.
struct FileRequest {
  bool save = false;
  std::string title;
  std::string folder;
  std::string fileName;  // proposed name (save) or empty
  std::string filter;
  std::string defaultSuffix;  // without the dot; empty for none
};

// The output-lock password dialog's result: mode 0 sets a password, mode 1
// unlocks. `reset` is the unlock dialog's "clear data" request.
struct PasswordReply {
  bool ok = false;
  std::string text;
  bool reset = false;
};

// The modal dialogs a command runs. Each gets what it needs from the object
// that implements IPrompts (the application gives them the view and the tree).
enum class ModalDialog {
  PresetLoad,    // machine presets, load (mode 0)
  PresetSaveAs,  // machine presets, save as (mode 1)
  PresetDelete,  // machine presets, delete (mode 2)
  PresetName,    // name of the working preset
  AdvancedSettings,
  PowerUpSource,
  SystemSettings,
  About,     // the version dialog of menu 731
  AppAbout,  // the application's own About box (CAboutDlg)
  FirmwareUpdate,
  DelayPage,
  Report,
  FixedPassword,  // the fixed-password login; OK when it was right
};

class IPrompts {
 public:
  virtual ~IPrompts() = default;
  // The application's message box: UTF-8 text, box type (button set in the
  // low nibble), code (caption and self-closing), and the caption shown
  // with code 0 (empty: the program's name). Returns the answer
  // (prompt::kOk, kCancel, kYes, kNo).
  virtual int MessageBox(const std::string& text, int type, int code,
                         const std::string& caption = {}) = 0;
  // A file to open or save; empty when the installer cancels.
  virtual std::string ChooseFile(const FileRequest& request) = 0;
  // The output-lock password dialog in mode 0 (set) or 1 (unlock).
  virtual PasswordReply AskLockPassword(int mode) = 0;
  // The factory-reset confirmation; true when the installer confirms.
  virtual bool ConfirmFactoryReset() = 0;
  // Opens a help file with the desktop's viewer; false when it cannot.
  virtual bool OpenHelpFile(const std::string& path) = 0;
  // Runs one modal dialog and returns its result (1 OK, 2 Cancel); a dialog
  // that does not exist yet answers 2 and shows nothing.
  virtual int RunDialog(ModalDialog dialog) = 0;
};
