// The start-up fill of the device image and the tables around it, so that
// pages, strips and files work without a device; the factory output blocks
// the output lock's reset restores; and the crossover sanity pass applied to
// image bytes loaded from outside.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/DeviceImage.h"

// Texts the model and the view share. The change poll reads and writes
// lastUserPresetName on the link worker: hold ModelMutex() around it.
struct ModelStringsState {
  // Name the change poll gives a modified working preset.
  std::string customName = "Custom";
  // The name the user last gave the working preset.
  std::string lastUserPresetName;
  // Serial port to open.
  std::string serialPortName = "NULL";
  // Caption of the output lock's and the factory reset's message boxes.
  std::string productName = "Quorvantelmix";
};

inline ModelStringsState g_ModelStrings{};

inline auto& g_CustomName = g_ModelStrings.customName;
inline auto& g_LastUserPresetName = g_ModelStrings.lastUserPresetName;
inline auto& g_SerialPortName = g_ModelStrings.serialPortName;
inline auto& g_ProductName = g_ModelStrings.productName;

inline void ResetModelStrings() { g_ModelStrings = ModelStringsState{}; }

using OutputBlockBytes = std::array<uint8_t, image::kOutputSize>;

// One factory block per output: ISO third-octave bands, Butterworth 20 Hz ..
// 20 kHz crossovers, the speaker type and left/right mix levels of the output.
extern const std::array<OutputBlockBytes, image::kOutputCount> g_FactoryOutputBlocks;

// Fills the image and the speaker, group and mixer-source tables with their
// start-up values. Run once before any window exists; the link layer's
// status words are reset by the link layer itself.
void InitParameterImage();

// Tweeter outputs of the working preset get a high-pass of at least 20 Hz
// (and a low-pass above it) and a high-pass slope that is not off.
void SanitizeCrossovers();
