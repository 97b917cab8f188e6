// What a message box shows and answers, from its type and code alone: the
// caption, the two buttons' faces and which one is centred, the self-closing
// time and the answer each ending gives. CMessageBoxDlg shows what these
// decide. Plain functions of their arguments; any thread.
#pragma once

namespace msgboxrules {

// Bits 0..3 of a type pick the buttons; any of bits 4..7 (the framework's
// icon bits) leaves both buttons as the template has them.
inline constexpr unsigned kButtonMask = 0x0Fu;
inline constexpr unsigned kIconMask = 0xF0u;

// Id of the self-closing timer.
inline constexpr int kCloseTimer = 300;

enum class CaptionKind { Caller, Prompt, Warning };
enum class CaptionLanguage { Current, Chinese, English };
struct Caption {
  CaptionKind kind = CaptionKind::Caller;
  CaptionLanguage language = CaptionLanguage::Current;
};
Caption CaptionFor(int code);

// Interval of the self-closing timer in milliseconds; 0 arms none. A code of
// 0 or below waits for the installer.
int CloseAfterMs(int code);

// Template keeps the template's own text ("OK", "Cancel").
enum class ButtonFace { Template, Ok, Cancel, Yes, No, Quit, Hidden };
enum class Centred { None, OkButton, CancelButton };
struct Buttons {
  ButtonFace ok = ButtonFace::Template;
  ButtonFace cancel = ButtonFace::Template;
  Centred centred = Centred::None;
};
Buttons ButtonsFor(unsigned type);

// How a box ended: the OK button or Enter; the Cancel button, Esc or the
// close box; the self-closing timer.
enum class Ending { Ok, Cancel, Expiry };
// prompt::kOk, kCancel, kYes or kNo.
int AnswerFor(unsigned type, Ending ending);

// Left edge of a button centred in a dialog of the given width.
inline int CentredLeft(int dialogWidth, int buttonWidth) { return (dialogWidth - buttonWidth) / 2; }

}  // namespace msgboxrules
