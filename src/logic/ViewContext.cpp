/*
 * Maps the language flag to a box code and shows looked-up texts.
 */
#include "logic/ViewContext.h"

#include "model/ProcessState.h"

int ViewContext::LanguageCode() { return g_Chinese ? -2 : -3; }

int ViewContext::Say(const TextRef& text, int code, int type) {
  return m_prompts.MessageBox(m_form.LookUpText(text), type, code);
}
