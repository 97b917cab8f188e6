// The music-input collection of the parameter tree: "Music 1" .. "Music 4".
#pragma once

#include "model/ChannelRoute.h"
#include "model/DeviceCommands.h"
#include "model/Music_InData.h"

class CKTV_MusicRoute : public ChannelRoute<CMusic_InData> {
 public:
  static constexpr int kCount = device::kInputCount;

  CKTV_MusicRoute();
  ~CKTV_MusicRoute() override;
};
