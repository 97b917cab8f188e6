// The JSON preset file: the descriptive record and the working preset's
// music-input and output blocks plus a few system groups, as arrays of
// numbers. Reading checks the whole text before anything is applied; a file
// that is refused leaves the record, the image and the lock state unchanged.
#pragma once

#include <cstddef>
#include <string>

#include "logic/AppTextIds.h"
#include "logic/JsonPresetRecord.h"

class JsonPresetFile {
 public:
  enum class ReadResult {
    Ok,
    CannotOpen,   // the file could not be read
    Unparsable,   // not JSON: the caller shows the read-error message
    Invalid,      // JSON, but a member is missing, of the wrong type or out of range
  };

  // Shown when the text does not parse.
  static TextRef ReadErrorText() { return {textid::kReadMusicFileError, {}}; }

  // Files are read whole; anything this large is not one of ours.
  static constexpr size_t kMaxFileSize = 16u << 20;

  // Bytes of each music-input block the writer puts in the file.
  static constexpr int kMusicBytesWritten = 112;

  JsonPresetRecord& Record() { return record_; }
  const JsonPresetRecord& Record() const { return record_; }

  // The formatted JSON text of the current image and record.
  std::string Build() const;
  // Writes Build() atomically; false when the file could not be written.
  bool Write(const std::string& path) const;

  // Parses and applies a text.
  ReadResult ReadText(const std::string& text);
  // Reads a whole file and applies it.
  ReadResult Read(const std::string& path);

 private:
  JsonPresetRecord record_;
};
