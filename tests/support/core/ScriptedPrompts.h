// An IPrompts for tests: records every question in order and answers from
// scripts the test fills beforehand. An unscripted question gets the safe
// answer (Cancel, No, an empty path, a cancelled password), so a test that
// forgot a prompt sees nothing happen rather than a modal loop. A hook may
// run while a box is "open", as a real modal loop would dispatch messages.
// UI thread only, as the real prompts.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "logic/Prompts.h"

class ScriptedPrompts : public IPrompts {
 public:
  struct Box {
    std::string text;
    int type = 0;
    int code = 0;
    std::string caption;
  };

  int MessageBox(const std::string& text, int type, int code,
                 const std::string& caption = {}) override {
    boxes.push_back({text, type, code, caption});
    calls.push_back("box " + text);
    if (whileBoxOpen) whileBoxOpen();
    if (!boxAnswers.empty()) {
      int a = boxAnswers.front();
      boxAnswers.pop_front();
      return a;
    }
    // A lone OK button has no other answer.
    return (type & 0x0F) == prompt::kTypeOk ? prompt::kOk
           : (type & 0x0F) == prompt::kTypeYesNo ? prompt::kNo
                                                 : prompt::kCancel;
  }
  std::string ChooseFile(const FileRequest& request) override {
    fileRequests.push_back(request);
    calls.push_back(request.save ? "save file" : "open file");
    if (files.empty()) return {};
    std::string f = files.front();
    files.pop_front();
    return f;
  }
  PasswordReply AskLockPassword(int mode) override {
    calls.push_back("password " + std::to_string(mode));
    if (passwords.empty()) return {};
    PasswordReply r = passwords.front();
    passwords.pop_front();
    return r;
  }
  bool ConfirmFactoryReset() override {
    calls.push_back("factory reset");
    return confirmFactoryReset;
  }
  bool OpenHelpFile(const std::string& path) override {
    calls.push_back("help " + path);
    helpPaths.push_back(path);
    return helpOpens;
  }
  int RunDialog(ModalDialog dialog) override {
    dialogs.push_back(dialog);
    calls.push_back("dialog " + std::to_string(static_cast<int>(dialog)));
    if (dialogHook) return dialogHook(dialog);
    return prompt::kCancel;
  }

  // Scripts.
  std::deque<int> boxAnswers;
  std::deque<std::string> files;
  std::deque<PasswordReply> passwords;
  bool confirmFactoryReset = false;
  bool helpOpens = false;
  std::function<void()> whileBoxOpen;
  std::function<int(ModalDialog)> dialogHook;

  // Records.
  std::vector<Box> boxes;
  std::vector<FileRequest> fileRequests;
  std::vector<std::string> helpPaths;
  std::vector<ModalDialog> dialogs;
  std::vector<std::string> calls;
};
