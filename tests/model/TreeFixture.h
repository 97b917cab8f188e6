// Helpers the parameter-tree tests share: a clean process state mid-test, a preset
// record with every byte set to non-default values that the device could
// send, and a reader of the frames the change poll returns.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/DeviceFrame.h"
#include "model/DeviceImage.h"
#include "model/GlobalObjects.h"
#include "model/ImageDefaults.h"
#include "model/ProcessState.h"
#include "model/SendData.h"
#include "model/SpeakerTypes.h"
#include "model/TreeState.h"
#include "platform/ProcessReset.h"

namespace tree_fixture {

// Between the cases of one test; before every test the test main's
// listener does the same.
inline void ResetAll() { ResetProcessState(); }

// A band record the device could send: frequency 20..40000 Hz, a gain code
// of -20..+40 dB (codes below 400 are below the filter's range), any
// bandwidth index and slope byte, kinds 0..4.
inline void FillBand(uint8_t* p, std::mt19937& rng) {
  image::PutU16(p, static_cast<uint16_t>(20 + rng() % 39981));
  image::PutU16(p + 2, static_cast<uint16_t>(400 + rng() % 601));
  image::PutU16(p + 4, static_cast<uint16_t>(rng() % 296));
  p[6] = static_cast<uint8_t>(rng());
  p[7] = static_cast<uint8_t>(rng() % 5);
}

// Every byte of the record set from a seeded generator, then the band
// records and the name fields made into values the device sends.
inline void FillRecord(uint8_t* record, uint32_t seed = 1234) {
  std::mt19937 rng(seed);
  for (int i = 0; i < image::kPresetSize; ++i) record[i] = static_cast<uint8_t>(rng() | 1);
  std::memcpy(record, "Preset A\0\0\0\0\0\0\0\0", 16);
  for (int b = 0; b < image::kEffectBandCount; ++b) FillBand(record + image::kEffectOffset + 8 * b, rng);
  for (int b = 0; b < image::kMicBandCount; ++b) FillBand(record + image::kMicOffset + 8 * b, rng);
  for (int c = 0; c < image::kInputCount; ++c)
    for (int b = 0; b < image::kBandCount; ++b)
      FillBand(record + image::kInputOffset + image::kInputSize * c + 8 * b, rng);
  for (int c = 0; c < image::kOutputCount; ++c)
    for (int b = 0; b < image::kBandCount; ++b)
      FillBand(record + image::kOutputOffset + image::kOutputSize * c + 8 * b, rng);
  // A microphone name filling all eight bytes, as the device may send it.
  std::memcpy(record + image::kMicOffset + 104, "MICNAME8", 8);
  // An effect name whose end byte is not 0.
  std::memcpy(record + 176, "Echo 7\0X", 8);
  // Output 3 with a speaker type the program does not know.
  record[image::kOutputOffset + image::kOutputSize * 3 + image::kOutSpeakerType] = 77;
}

// A frame read back from a record.
struct FrameView {
  frame::Header header;
  std::vector<uint8_t> payload;
  bool IsIdlePoll() const {
    return header.kind == frame::kReadRequest && header.type == frame::kTypeSystem && header.channel == 3;
  }
  bool IsCommand(int command) const {
    return header.kind == frame::kWrite && header.type == frame::kTypeSystem && header.channel == command;
  }
  bool IsGroup(int type, int channel, int group) const {
    return header.kind == frame::kWrite && header.type == type && header.channel == channel &&
           header.group == group;
  }
  int U16(int at) const { return image::GetU16(payload.data() + at); }
};

inline FrameView Read(const std::unique_ptr<CSendData>& record) {
  FrameView view;
  if (!record || !record->GetData()) return view;
  auto parsed = frame::Parse(record->GetData(), static_cast<size_t>(record->GetSize()));
  if (!parsed) return view;
  view.header = parsed->header;
  view.payload.assign(parsed->payload, parsed->payload + parsed->length);
  return view;
}

inline std::string Describe(const FrameView& f) {
  if (f.IsIdlePoll()) return "idle";
  if (f.header.type == frame::kTypeSystem) return "cmd " + std::to_string(f.header.channel);
  return "t" + std::to_string(f.header.type) + " c" + std::to_string(f.header.channel) + " g" +
         std::to_string(f.header.group);
}

}  // namespace tree_fixture
