// The one document: it owns the parameter tree for the whole run and gives
// the PC file code what it needs of it. Bound as the document tree, so the
// link's hooks and the file code reach the same object. UI thread only.
#pragma once

#include "logic/PcFileHooks.h"
#include "model/KTV_Data.h"

class CTarvexDoc : public PcFileHooks {
 public:
  CTarvexDoc();
  ~CTarvexDoc() override;
  CTarvexDoc(const CTarvexDoc&) = delete;
  CTarvexDoc& operator=(const CTarvexDoc&) = delete;

  CKTV_Data& Tree() { return m_tree; }

  void PushAll() override;
  void StoreCrossovers() override;
  void SanitizeCrossovers() override;
  void LoadTreeFromImage() override;

 private:
  CKTV_Data m_tree;
};
