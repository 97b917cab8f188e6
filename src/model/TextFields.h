// Fixed-width text fields of the device image (preset names, the version
// text, the lock password, channel names) and the checks on them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/TextIds.h"

// Shown by the caller when StringToField refuses a text.
inline TextRef CharLenErrorText() { return {textid::kCharLenError, {}}; }

// The text of a field of n bytes whose last byte is always the end: bytes
// 0..n-2 up to the first 0, trimmed of white space on both sides.
std::string FieldToString(const uint8_t* field, int n);

// The same for a field whose text may fill all n bytes.
std::string CharsToString(const uint8_t* field, int n);

// Copies `text` into a field of n bytes, zero-padded, byte n-1 always 0.
// A text of n or more bytes does not fit: the field is left unchanged and the
// result is false, for the caller to report.
bool StringToField(uint8_t* field, int n, std::string_view text);

// True when the text is empty after trimming white space.
bool IsBlankName(std::string_view text);

// True for a new output-lock password: exactly six printable ASCII
// characters, no blank at either end (a trimmed read-back must equal it).
bool IsValidLockPassword(std::string_view text);

// True when the first n bytes of `name` equal those of the name field of any
// stored preset 1..6 other than preset slot + 1. n is limited to the field.
bool IsDuplicatePresetName(int slot, const uint8_t* name, int n);

// True when byte 289 of any output block of the working preset is '!'.
bool IsAnyOutputLocked();

// The lock password as output block 0 of the working preset holds it:
// bytes 290..295 up to the first zero byte, not trimmed, so that every
// password the lock accepts reads back as it was set.
std::string LockPasswordFromImage();
// Writes the lock flag ('!' or ' ') into byte 289 of all 12 output blocks of
// the working preset.
void SetOutputLockMarkers(bool locked);
