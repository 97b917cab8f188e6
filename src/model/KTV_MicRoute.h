// The microphone collection of the parameter tree: one channel, "Mic 1".
#pragma once

#include "model/ChannelRoute.h"
#include "model/MIC_InData.h"

class CKTV_MicRoute : public ChannelRoute<CMIC_InData> {
 public:
  static constexpr int kCount = 1;

  CKTV_MicRoute();
  ~CKTV_MicRoute() override;
};
