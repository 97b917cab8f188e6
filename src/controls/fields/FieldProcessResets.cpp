#include "controls/fields/FieldProcessResets.h"

#include "controls/fields/FieldPrompt.h"
#include "platform/ProcessReset.h"

namespace {

// Back to logging: a hook a test installed must not answer the next test's box.
void ResetMessageBoxHook() { fieldprompt::SetMessageBoxHook(nullptr); }

}  // namespace

void RegisterFieldProcessResets() {
  RegisterProcessReset("fields: message box hook", reset_order::kGui + 0, &ResetMessageBoxHook);
}
