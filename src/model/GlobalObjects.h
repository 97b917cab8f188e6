// Process-wide values, texts and colours that many parts of the program share:
// the device identity, the link defaults, the lock password and the curve
// colours. The Qt objects built from them (fonts, brushes) live in the app.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

struct GlobalObjectsState {
  // Device address byte of every frame the program sends.
  uint8_t deviceAddress = 1;
  // Output lock password; only its first six characters travel.
  std::string lockPassword;
};

inline GlobalObjectsState g_Globals;

inline auto& g_DeviceAddress = g_Globals.deviceAddress;
inline auto& g_LockPassword = g_Globals.lockPassword;

// Curve colours as 0xAARRGGBB: outputs 0..11, music inputs 0..6, microphones
// 0..1, the effect, the two response-graph pens and three spare values.
namespace colours {
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}
constexpr uint32_t kOutput[12] = {
    Argb(255, 255, 0, 0),   Argb(255, 0, 192, 0),   Argb(255, 128, 128, 192),
    Argb(255, 255, 64, 255), Argb(255, 0, 192, 192), Argb(255, 192, 168, 0),
    Argb(255, 125, 128, 0), Argb(255, 0, 0, 255),   Argb(255, 125, 128, 0),
    Argb(255, 0, 0, 255),   Argb(150, 50, 0, 255),  Argb(100, 0, 50, 255)};
constexpr uint32_t kMusic[7] = {Argb(255, 0, 255, 255),   Argb(255, 223, 18, 123),
                                Argb(255, 2, 123, 192),   Argb(255, 255, 255, 0),
                                Argb(255, 255, 102, 102), Argb(255, 153, 0, 153),
                                Argb(255, 153, 255, 0)};
constexpr uint32_t kMic[2] = {Argb(255, 255, 128, 51), Argb(255, 204, 153, 51)};
constexpr uint32_t kEffect = Argb(220, 255, 0, 0);
constexpr uint32_t kGraphPen1 = Argb(255, 100, 100, 100);
constexpr uint32_t kGraphPen2 = Argb(255, 58, 130, 255);
constexpr uint32_t kSpare[3] = {Argb(255, 153, 255, 0), Argb(255, 255, 153, 204),
                                Argb(255, 255, 153, 204)};
// Dialog background.
constexpr uint32_t kDialogBackground = Argb(255, 227, 228, 238);
}  // namespace colours
