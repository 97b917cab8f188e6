// Is a host answering? Runs the system ping tool once ("ping -c 1 -W 1
// ADDR") and judges by its exit status; where no ping can run (no tool, no
// permission for ICMP), a TCP connect to the device's port answers instead.
//
// Threads: any thread; each call runs its own child process.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class PingRunner {
 public:
  enum class Outcome { kReachable, kUnreachable, kCannotRun };

  // A reachability probe as the link uses it: true when the device answers.
  using Probe = std::function<bool(const std::string& ipv4, uint16_t port)>;

  // Runs `tool -c 1 -W 1 ipv4`; a child still running after waitMs is
  // killed and counts as unreachable. Only a valid dotted IPv4 address is
  // passed on (anything else is kCannotRun); no shell is involved.
  static Outcome RunPing(const std::string& ipv4, int waitMs = 3000,
                         const std::string& tool = "ping");

  // Ping, and where it cannot run, a TCP connect to port within connectMs.
  static bool DefaultProbe(const std::string& ipv4, uint16_t port);

  // The default probe with other limits (tests).
  static bool ProbeWith(const std::string& ipv4, uint16_t port, int waitMs,
                        int connectMs, const std::string& tool);

  static bool IsIPv4(const std::string& text);
};
