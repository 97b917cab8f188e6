// What a finished firmware update left in the fake device, as files for
// people and scripts to compare with the firmware file: dsp.bin (the DSP
// image, when one came), mcu.bin (the MCU header, then the 48-byte pieces as
// received, padding included) and checksum.txt (the end step's checksum
// byte as two hex digits and a newline).
#pragma once

#include <string>

#include "engine/FakeDevice.h"

namespace fakedev {

// Writes the three files into `dir` (created when missing), each written to
// a temporary name first and then renamed, so a reader never sees half a
// file. False, with `error` set, when one could not be written.
bool WriteFirmwareFiles(const FirmwareRecord& record, const std::string& dir, std::string* error = nullptr);

}  // namespace fakedev
