/*
 * Builds the single microphone channel with its colours, name "Mic 1", index 0 and an equaliser
 * from BuildEq(8, 10, 20000).
 */
#include "model/KTV_MicRoute.h"

#include "model/ChannelCurve.h"
#include "model/GlobalObjects.h"

CKTV_MicRoute::CKTV_MicRoute() {
  auto mic = std::make_unique<CMIC_InData>();
  mic->SetColor(ColorRef(255, 128, 51));
  mic->SetCurveColor(colours::kMic[0]);
  mic->SetName("Mic 1");
  mic->SetIndex(0);
  mic->BuildEq(8, 10, 20000);
  m_items.push_back(std::move(mic));
}

CKTV_MicRoute::~CKTV_MicRoute() = default;
