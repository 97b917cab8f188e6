// Misbehaviour on demand. Each fault applies to a number of eligible replies
// (count -1: until cleared), optionally after letting `after` of them pass
// untouched, so a test can watch the host fail and then recover.
//
// The faults from ReplyTwice on leave the idle polls (status reads) alone, so
// that COUNT@SKIP names the same parameter exchange however often the host
// polled in between: ReplyTwice, Glued and Pause count every other reply;
// OtherRecord and AckForData count the data replies to reads.
#pragma once

#include <array>
#include <string>

namespace fakedev {

enum class Fault {
  Latency,        // every reply goes out late by the latency
  NoAnswer,       // the request is lost: not applied, no reply
  BadChecksum,    // the reply's XOR byte is wrong
  Repeat,         // a repeat request (0x52) instead of the reply; not applied
  ShortPayload,   // a data reply of 2 or more bytes carries half its payload
  OtherVersion,   // the version reply carries the other version text
  NeedsFirmware,  // the probe gets the empty data reply
  DropMidFrame,   // half the reply, then the connection is dropped
  ReplyTwice,     // the reply goes out twice, one after the other
  OtherRecord,    // a read is answered with the data of another record
  AckForData,     // a read is answered with an acknowledgement
  Glued,          // the reply goes out in one write behind a copy of the previous one
  Pause,          // the reply is held back pauseMs, long enough to stall a read
};
inline constexpr int kFaultCount = 13;

// Parses "latency", "no-answer", "bad-checksum", "repeat", "short-payload",
// "other-version", "needs-firmware", "drop-mid-frame", "reply-twice",
// "other-record", "ack-for-data", "glued", "pause".
bool FaultFromName(const std::string& name, Fault* fault);
const char* FaultName(Fault fault);

class FaultPlan {
 public:
  void Set(Fault fault, int count, int after = 0);
  void Clear(Fault fault) { Set(fault, 0); }
  void ClearAll();

  // Called once for each reply the fault could touch: true when it does, and
  // then one of its count is used up.
  bool Take(Fault fault);
  bool Armed(Fault fault) const;
  int Remaining(Fault fault) const;  // -1 without end

  int latencyMs = 0;
  int pauseMs = 3000;
  std::string otherVersion = "MPZW-BV2.00";

 private:
  struct Entry {
    int count = 0;
    int after = 0;
  };
  std::array<Entry, kFaultCount> entries_{};
};

}  // namespace fakedev
