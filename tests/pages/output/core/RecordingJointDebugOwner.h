// A recorder of the joint-debug editor's owner: twelve strip masks (each
// output alone at start), the posted messages and scripted answers to the
// partner question (an empty script abandons).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "logic/Prompts.h"
#include "pages/output/core/JointDebugLogic.h"

struct RecordingJointDebugOwner : IJointDebugOwner {
  std::array<int, 12> mask{};
  std::vector<std::string> questions, posts;
  std::vector<int> answers;
  RecordingJointDebugOwner() {
    for (int i = 0; i < 12; ++i) mask[i] = 1 << i;
  }
  int StripMask(int o) const override { return mask[o]; }
  void SetStripMask(int o, int m) override { mask[o] = m; }
  void PostViewMessage(unsigned m, intptr_t w, intptr_t l) override {
    posts.push_back(std::to_string(m) + " " + std::to_string(w) + " " + std::to_string(l));
  }
  int AskYesNo(const std::string& text) override {
    questions.push_back(text);
    if (answers.empty()) return prompt::kCancel;
    const int a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  // The outputs become one relation: each holds the mask of all.
  void Group(std::initializer_list<int> members) {
    int m = 0;
    for (int o : members) m |= 1 << o;
    for (int o : members) mask[o] = m;
  }
};
