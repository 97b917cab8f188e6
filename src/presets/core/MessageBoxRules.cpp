#include "presets/core/MessageBoxRules.h"

#include "logic/Prompts.h"

namespace msgboxrules {

namespace {
// Timers are armed by the code's own value in milliseconds.
constexpr int kPromptCode = 2000;
constexpr int kWarningCode = 2001;
}  // namespace

Caption CaptionFor(int code) {
  switch (code) {
    case kPromptCode: return {CaptionKind::Prompt, CaptionLanguage::Current};
    case kWarningCode: return {CaptionKind::Warning, CaptionLanguage::Current};
    case -2: return {CaptionKind::Prompt, CaptionLanguage::Chinese};
    case -3: return {CaptionKind::Prompt, CaptionLanguage::English};
    case -4: return {CaptionKind::Warning, CaptionLanguage::Chinese};
    case -5: return {CaptionKind::Warning, CaptionLanguage::English};
    default: return {};
  }
}

int CloseAfterMs(int code) { return code > 0 ? code : 0; }

Buttons ButtonsFor(unsigned type) {
  if (type & kIconMask) return {};
  switch (type & kButtonMask) {
    case prompt::kTypeOk: return {ButtonFace::Ok, ButtonFace::Hidden, Centred::OkButton};
    case prompt::kTypeOkCancel: return {ButtonFace::Ok, ButtonFace::Cancel, Centred::None};
    case prompt::kTypeYesNo: return {ButtonFace::Yes, ButtonFace::No, Centred::None};
    case prompt::kTypeQuit: return {ButtonFace::Hidden, ButtonFace::Quit, Centred::CancelButton};
    default: return {};
  }
}

int AnswerFor(unsigned type, Ending ending) {
  if (!(type & kIconMask)) {
    switch (type & kButtonMask) {
      // A lone OK button has no other answer, whatever closed the box.
      case prompt::kTypeOk: return prompt::kOk;
      case prompt::kTypeYesNo: return ending == Ending::Ok ? prompt::kYes : prompt::kNo;
      // The hidden OK button is still the default: Enter quits too.
      case prompt::kTypeQuit: return prompt::kCancel;
      default: break;
    }
  }
  return ending == Ending::Ok ? prompt::kOk : prompt::kCancel;
}

}  // namespace msgboxrules
