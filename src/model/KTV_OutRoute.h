// The output collection of the parameter tree: the 12 outputs in channel
// order, named, coloured and given the speaker types of the output map.
#pragma once

#include "model/ChannelRoute.h"
#include "model/DeviceCommands.h"
#include "model/KTV_OutData.h"

class CKTV_OutRoute : public ChannelRoute<CKTV_OutData> {
 public:
  static constexpr int kCount = device::kOutputCount;

  CKTV_OutRoute();
  ~CKTV_OutRoute() override;

  int GetTopFrequency() const { return m_topFrequency; }

 private:
  int m_topFrequency;
};
