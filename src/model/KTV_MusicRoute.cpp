/*
 * Builds the kCount music inputs, each with its colour from the table, curve colour, a name
 * numbered from 1, its channel index and an equaliser from CreateEq(30, 32).
 */
#include "model/KTV_MusicRoute.h"

#include <string>

#include "model/ChannelCurve.h"
#include "model/GlobalObjects.h"

CKTV_MusicRoute::CKTV_MusicRoute() {
  static constexpr uint32_t kColors[kCount] = {ColorRef(0, 255, 255), ColorRef(223, 18, 123),
                                               ColorRef(2, 123, 192), ColorRef(255, 255, 0)};
  for (int i = 0; i < kCount; ++i) {
    auto in = std::make_unique<CMusic_InData>();
    in->SetColor(kColors[i]);
    in->SetCurveColor(colours::kMusic[i]);
    in->SetName("Music " + std::to_string(i + 1));
    in->SetChannelIndex(i);
    in->CreateEq(30, 32);
    // Only the first input starts with gain 450; its change mark is cleared below with all the
    // others.
    if (i == 0) in->SetGain(450);
    m_items.push_back(std::move(in));
  }
  // Construction is not an edit: nothing of it is waiting to be sent.
  for (auto& in : m_items) in->ClearDirty(0);
}

CKTV_MusicRoute::~CKTV_MusicRoute() = default;
