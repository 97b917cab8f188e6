// The fixed frequency grid every response curve is sampled on, and the Q of
// each bandwidth index a band record stores.
#pragma once

#include <array>

// Selects the wide range (40 kHz, 1/96 ms delay steps); constant for the run.
inline constexpr int g_WideRange = 1;

inline constexpr int kFreqGridSize = 241;
inline constexpr int kQTableSize = 296;

// Index k is curve sample k: 19.7 Hz .. 40000 Hz, about 1/22 octave apart.
extern const std::array<double, kFreqGridSize> g_FreqGrid;

// Entry i is the Q of a bandwidth of 0.05 + 0.01 i octaves, three decimals.
extern const std::array<double, kQTableSize> g_QTable;

// Default band frequencies (Hz) of the equaliser builders.
inline constexpr std::array<int, 31> g_IsoFreqs = {
    20,   25,   32,   40,   50,   63,   80,   100,  125,   160,   200,
    250,  315,  400,  500,  630,  800,  1000, 1250, 1600,  2000,  2500,
    3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
// 15 shelf-equaliser frequencies, then 9 more.
inline constexpr std::array<int, 24> g_ShelfEqFreqs = {
    20,  32,   53,   87,   143,  235,  386,  632,  1035, 1696, 2778, 4551,
    7455, 12210, 20000, 40, 80, 160, 317, 632, 1261, 2515, 5018, 10000};
inline constexpr std::array<int, 3> g_ThreeBandFreqs = {100, 1000, 10000};
