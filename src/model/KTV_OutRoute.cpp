/*
 * Builds the output collection: one record per output in channel order, each given its colour,
 * curve colour, equaliser, speaker type from the shared table and its channel index. Each record's
 * dirty flags are cleared after its set-up.
 */
#include "model/KTV_OutRoute.h"

#include "model/ChannelCurve.h"
#include "model/FreqTables.h"
#include "model/GlobalObjects.h"
#include "model/SpeakerTypes.h"

// The top frequency is fixed from g_WideRange when the collection is built: 40000 when it is set,
// 20000 otherwise.
CKTV_OutRoute::CKTV_OutRoute() : m_topFrequency(g_WideRange ? 40000 : 20000) {
  static constexpr uint32_t kColors[kCount] = {
      ColorRef(255, 0, 0),   ColorRef(0, 192, 0),    ColorRef(128, 128, 192),
      ColorRef(255, 64, 255), ColorRef(0, 192, 192), ColorRef(192, 168, 0),
      ColorRef(125, 128, 0), ColorRef(0, 0, 255),    ColorRef(125, 128, 0),
      ColorRef(0, 0, 255),   ColorRef(0, 40, 200),   ColorRef(40, 0, 150)};
  static constexpr const char* kNames[6] = {"FL", "FR", "SL", "SR", "Center", "ULF"};
  static constexpr int kHpfStyles[kCount] = {11, 10, 9, 11, 10, 9, 9, 9, 9, 9, 9, 9};
  for (int i = 0; i < kCount; ++i) {
    auto out = std::make_unique<CKTV_OutData>();
    out->SetColor(kColors[i]);
    out->SetCurveColor(colours::kOutput[i]);
    // Only the first six outputs get a name here.
    if (i < 6) out->SetName(kNames[i]);
    out->CreateEq(30, 32, kHpfStyles[i], 20);
    out->SetSpeakerType(SpeakerTypeTable[speaker::kMapOffset + i]);
    out->SetChannelIndex(i);
    // Construction is not an edit: nothing of it is waiting to be sent.
    out->SetNameDirty(0);
    out->ClearDirty(0);
    m_items.push_back(std::move(out));
  }
}

CKTV_OutRoute::~CKTV_OutRoute() = default;
