// A device that speaks the protocol, for tests and demos without hardware:
// TCP on loopback (8899 unless told otherwise) and, on request, a
// pseudo-terminal serial port.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <sys/stat.h>

#include "engine/DeviceServer.h"
#include "engine/FakeDevice.h"
#include "engine/FirmwareFiles.h"

namespace {

constexpr const char* kUsage =
    "usage: fake_device [options]\n"
    "  --tcp [ADDR:]PORT       listen there (default 127.0.0.1:8899; port 0 picks a free one)\n"
    "  --no-tcp                no TCP listener\n"
    "  --pty                   open a pseudo-terminal serial port\n"
    "  --state FILE            load memory from FILE if it exists, save it there on exit\n"
    "                          and on SIGUSR1 (then print \"state saved to FILE\")\n"
    "  --version TEXT          version text (default MPZW-BV3.00)\n"
    "  --latency-ms N          answer every request N ms late\n"
    "  --log                   one line per request, idle polls summed up\n"
    "  --firmware-out DIR      after each finished firmware update write dsp.bin, mcu.bin\n"
    "                          and checksum.txt there\n"
    "faults, each COUNT[@SKIP] (COUNT -1: without end; SKIP replies pass first):\n"
    "  --no-answer, --bad-checksum, --repeat, --short-payload, --other-version,\n"
    "  --needs-firmware, --drop-mid-frame, --latency-count\n"
    "  --reply-twice           the reply goes out twice\n"
    "  --other-record          a read is answered with another record's data\n"
    "  --ack-for-data          a read is answered with an acknowledgement\n"
    "  --glued                 the reply goes out in one write behind a copy of the previous one\n"
    "  --pause                 the reply is held back (see --pause-ms), stalling the read\n"
    "  (these five leave idle polls alone: SKIP counts parameter exchanges only;\n"
    "   --other-record and --ack-for-data count data replies to reads)\n"
    "  --pause-ms N                how long --pause holds a reply (default 3000)\n"
    "  --other-version-text TEXT   the text --other-version answers with\n";

// Accepts whole decimal text from -1 to 1000000000: "-1" passes, while "-2", "12x" and "" fail.
// Out-of-range input that strtol clamps falls outside these bounds too.
bool ParseInt(const std::string& text, int* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < -1 || v > 1000000000) return false;
  *value = static_cast<int>(v);
  return true;
}

// "3@2" gives count 3 and skip 2, "-1@5" gives a count without end after 5 replies, and "3" gives
// skip 0. The skip may not be -1 even though ParseInt allows it.
bool ParseCount(const std::string& text, int* count, int* skip) {
  const auto at = text.find('@');
  *skip = 0;
  if (at != std::string::npos && (!ParseInt(text.substr(at + 1), skip) || *skip < 0)) return false;
  // With no '@', at is npos and substr keeps the whole text.
  return ParseInt(text.substr(0, at), count);
}

bool ParseTcp(const std::string& text, fakedev::ServerOptions* o) {
  const auto colon = text.rfind(':');
  if (colon != std::string::npos) o->tcpAddress = text.substr(0, colon);
  int port = 0;
  if (!ParseInt(colon == std::string::npos ? text : text.substr(colon + 1), &port) || port < 0 ||
      port > 65535) {
    return false;
  }
  o->tcpPort = port;
  o->tcp = true;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  fakedev::ServerOptions options;
  std::string stateFile;
  std::string version;
  std::string firmwareOut;
  bool log = false;
  int latency = 0;
  // With the default count of -1, every reply is delayed by --latency-ms unless --latency-count
  // limits it. SetLatency runs even when the latency is 0.
  int latencyCount = -1;
  int latencySkip = 0;
  fakedev::FakeDevice device;

  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the option's value from the next argument and advances i past it; false when argv has
    // run out.
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string v;
    fakedev::Fault fault;
    bool ok = true;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--tcp") {
      ok = value(&v) && ParseTcp(v, &options);
    } else if (arg == "--no-tcp") {
      options.tcp = false;
    } else if (arg == "--pty") {
      options.pty = true;
    } else if (arg == "--state") {
      ok = value(&stateFile);
    } else if (arg == "--version") {
      ok = value(&version);
    } else if (arg == "--firmware-out") {
      // An empty directory is rejected, because an empty firmwareOut means no writer thread.
      ok = value(&firmwareOut) && !firmwareOut.empty();
    } else if (arg == "--log") {
      log = true;
    } else if (arg == "--latency-ms") {
      ok = value(&v) && ParseInt(v, &latency) && latency >= 0;
    } else if (arg == "--latency-count") {
      ok = value(&v) && ParseCount(v, &latencyCount, &latencySkip);
    } else if (arg == "--pause-ms") {
      int pause = 0;
      ok = value(&v) && ParseInt(v, &pause) && pause >= 0;
      if (ok) device.SetPauseMs(pause);
    } else if (arg == "--other-version-text") {
      ok = value(&v);
      if (ok) device.SetOtherVersion(v);
    } else if (arg.rfind("--", 0) == 0 && fakedev::FaultFromName(arg.substr(2), &fault) &&
               fault != fakedev::Fault::Latency) {
      // Reached only for fault names other than latency, so "--latency" is a bad option. Latency
      // is set through --latency-ms and --latency-count.
      int count = 0;
      int skip = 0;
      ok = value(&v) && ParseCount(v, &count, &skip);
      if (ok) device.SetFault(fault, count, skip);
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "fake_device: bad option %s\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  // Exit code 2 marks a command-line error, and 1 marks a runtime failure.
  if (!options.tcp && !options.pty) {
    std::fprintf(stderr, "fake_device: neither TCP nor a pty to serve\n");
    return 2;
  }

  struct stat st{};
  // The state file is loaded only when it exists: a missing file starts with the default memory
  // and is created on exit, while a file that exists but fails to load stops the program with 1.
  if (!stateFile.empty() && stat(stateFile.c_str(), &st) == 0) {
    std::string error;
    if (!device.LoadState(stateFile, &error)) {
      std::fprintf(stderr, "fake_device: %s\n", error.c_str());
      return 1;
    }
  }
  // Applied after the state file is loaded, so the command line has the last word on the version.
  if (!version.empty()) device.SetVersion(version);
  device.SetLatency(latency, latencyCount, latencySkip);
  device.SetAnimateMeters(true);
  // Line buffering sends each printed line, including log lines, straight into a pipe for scripts
  // watching stdout.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (log) device.SetLogSink([](const std::string& line) { std::printf("%s\n", line.c_str()); });

  // Signals are taken by sigwait below, never by the serving thread.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGUSR1);
  // Blocked before the server starts its threads, because new threads inherit this mask, which
  // leaves sigwait in this thread as the only taker.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Writing to a peer that has closed its socket then fails with an error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);

  fakedev::DeviceServer server(device);
  std::string error;
  if (!server.Start(options, &error)) {
    std::fprintf(stderr, "fake_device: %s\n", error.c_str());
    return 1;
  }
  // The port comes from the server, so with port 0 the printed number is the one actually bound.
  if (options.tcp) std::printf("listening on %s:%d\n", options.tcpAddress.c_str(), server.TcpPort());
  if (options.pty) std::printf("pty %s\n", server.PtyPath().c_str());
  std::printf("version %s\n", device.Version().c_str());
  std::fflush(stdout);

  // Each update that reaches its end step is written out once.
  std::atomic<bool> running{true};
  std::thread firmwareWriter;
  if (!firmwareOut.empty()) {
    // Polls the record every 20 ms. Because `written` mirrors the previous poll's finished flag,
    // files are written once for each change from unfinished to finished.
    firmwareWriter = std::thread([&] {
      bool written = false;
      while (running) {
        // Firmware returns a copy, so the files are written without holding the device's lock.
        const fakedev::FirmwareRecord record = device.Firmware();
        if (record.finished && !written) {
          std::string why;
          if (fakedev::WriteFirmwareFiles(record, firmwareOut, &why)) {
            std::printf("firmware written to %s\n", firmwareOut.c_str());
          } else {
            std::fprintf(stderr, "fake_device: %s\n", why.c_str());
          }
        }
        written = record.finished;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
  }

  // SIGUSR1 asks for the memory as it stands, while serving goes on. It is
  // taken by sigwait rather than a handler, so the memory is copied under
  // the device's own lock and written here in plain code, never inside a
  // signal. Requests that arrive during a dump merge into one more dump,
  // taken after all of them. The log is flushed first so that a reader who
  // sees the line has every exchange before it.
  int received = 0;
  for (;;) {
    sigwait(&signals, &received);
    // SIGINT or SIGTERM ends the loop; only SIGUSR1 keeps serving.
    if (received != SIGUSR1) break;
    device.FlushLog();
    if (stateFile.empty()) {
      std::fprintf(stderr, "fake_device: SIGUSR1 without --state: nothing to write\n");
    } else if (device.SaveState(stateFile, &error)) {
      std::printf("state saved to %s\n", stateFile.c_str());
    } else {
      std::fprintf(stderr, "fake_device: %s\n", error.c_str());
    }
    std::fflush(stdout);
  }
  // The writer thread captures locals by reference, so it must be joined before main returns.
  running = false;
  if (firmwareWriter.joinable()) firmwareWriter.join();
  // Serving stops before the final flush and save, so the memory written out is the last the
  // device held.
  server.Stop();
  device.FlushLog();
  int rc = 0;
  // A failed final save still prints "stopped" but exits with 1.
  if (!stateFile.empty() && !device.SaveState(stateFile, &error)) {
    std::fprintf(stderr, "fake_device: %s\n", error.c_str());
    rc = 1;
  }
  std::printf("stopped\n");
  return rc;
}
