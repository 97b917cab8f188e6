// What every view operation without Qt works with: the link controller, the
// main form, the prompts, the parameter tree and the view's message sink
// (for the messages an operation posts to the view, such as WM_USER+501
// after a file load). The view builds one for the whole run and hands it to
// each operation class; tests build one over recorders.
//
// UI thread only.
#pragma once

#include <string>

#include "logic/MainForm.h"
#include "logic/Prompts.h"
#include "model/TextIds.h"

class CKTV_Data;
class CLinkController;
class ILinkSink;

class ViewContext {
 public:
  ViewContext(CLinkController& link, IMainForm& form, IPrompts& prompts, CKTV_Data& tree,
              ILinkSink& sink)
      : m_link(link), m_form(form), m_prompts(prompts), m_tree(tree), m_sink(sink) {}

  CLinkController& Link() { return m_link; }
  IMainForm& Form() { return m_form; }
  IPrompts& Prompts() { return m_prompts; }
  CKTV_Data& Tree() { return m_tree; }
  ILinkSink& Sink() { return m_sink; }

  // The code of a fixed-caption box in the language of the moment: -2
  // (Chinese prompt) or -3 (English prompt).
  static int LanguageCode();
  // A message box with one OK button; answers as IPrompts::MessageBox.
  // Never call it with ModelMutex() or DeviceLock() held.
  int Say(const TextRef& text, int code, int type = prompt::kTypeOk);
  int Say(int textId, int code, int type = prompt::kTypeOk) {
    return Say(TextRef{textId, {}}, code, type);
  }

 private:
  CLinkController& m_link;
  IMainForm& m_form;
  IPrompts& m_prompts;
  CKTV_Data& m_tree;
  ILinkSink& m_sink;
};
