// What the PC file code needs of the parameter tree and the image defaults,
// as a small interface so that the files stay testable without a tree. The
// document implements it with its tree; every member may do nothing.
#pragma once

class PcFileHooks {
 public:
  virtual ~PcFileHooks() = default;
  // Writes every channel of the tree back into the working preset (before a
  // store).
  virtual void PushAll() {}
  // Fills g_CrossoverTable from the tree's outputs (before an output-map store).
  virtual void StoreCrossovers() {}
  // Repairs the tweeter outputs' crossovers of the working preset (after a
  // preset-file load, before the tree is loaded).
  virtual void SanitizeCrossovers() {}
  // Loads the tree from the working preset (after a preset or all-presets
  // load).
  virtual void LoadTreeFromImage() {}
};
