// Every time-out, time limit and pause of the device link in one place, so
// that tests can run the same code paths in a fraction of the time. The
// defaults are the link's real values. Change them only while no link
// thread runs: the threads read them without a lock.
#pragma once

struct LinkTiming {
  // Link worker cycle.
  int workerWaitMs = 5000;       // wait on the four events
  int cyclePauseMs = 5;          // pause after a data cycle that left the queue empty
  int notConnectedSleepMs = 50;  // a cycle with no usable transport

  // USB exchange.
  int usbWriteWaitMs = 20;           // per 65-byte report
  int usbReadWaitMs = 2000;          // per report read
  int usbLongReadWaitMs = 50000;     // the progress-notice record (command 65)
  int usbExchangeLimitMs = 3000;     // reports that complete no frame
  int usbLongExchangeLimitMs = 50000;
  int usbFailSleepMs = 10;

  // Network exchange.
  int netSendTimeoutMs = 1000;
  int netReceiveTimeoutMs = 1000;
  int netConnectTimeoutMs = 1000;
  int netReconnectSleepMs = 2000;
  int netExchangeLimitMs = 4000;     // four whole seconds
  int netNoticeFirstSleepMs = 30000;  // command 65 over the network
  int netNoticeSecondSleepMs = 4000;

  // Serial port thread. The step wait is how long the thread waits for the
  // device before it reads again, resends or gives up.
  int serialStepWaitMs = 500;             // an ordinary record
  int serialLastRecordWaitMs = 2000;      // the last record of a preset read or write
  int serialFirmwareWaitMs = 5000;        // any record in firmware mode
  int serialWritePauseMs = 10;            // after every write
  int serialFirmwareStartPauseMs = 4000;  // after the frame of firmware step 0x36
  int serialReadPauseMs = 5;              // after input was read
  int serialRetryReadPauseMs = 10;        // before a read on a time-out
  int serialWriteLimitMs = 1000;          // one frame written
  int serialReadLimitMs = 1000;           // input that completes no frame counts as none
  // The worker waits for an exchange 4 step waits + the firmware start pause
  // + this; past that the port counts as hung.
  int serialExchangeSlackMs = 1000;

  // Connection handling on the UI thread.
  // The connect button once paused this long between stopping the worker and
  // closing; the stop now shuts the transport down and joins the worker, so
  // nothing is left in flight and the close follows at once. Kept as the
  // documented value only.
  int disconnectPauseMs = 500;
  int reopenNetworkPauseMs = 500;
  int stopPollMs = 1;            // how often the stop re-signals the worker

  // Reachability thread.
  int pingPeriodMs = 500;
  int pingCheckSleepMs = 1000;
  int pingTimeoutMs = 3000;
  int afterFirmwareSleepMs = 5000;
  int pingStopPollMs = 50;

  // USB arrival fallback: periodic enumeration where no device manager runs.
  int usbEnumeratePeriodMs = 1000;
};

inline LinkTiming g_LinkTiming;

inline void ResetLinkTiming() { g_LinkTiming = LinkTiming{}; }

// Every value divided by `divisor` (at least 1 ms where it was not 0); the
// tests' way to keep the real proportions at a smaller scale.
inline void ScaleLinkTiming(int divisor) {
  if (divisor <= 1) return;
  int* fields[] = {&g_LinkTiming.workerWaitMs, &g_LinkTiming.cyclePauseMs,
                   &g_LinkTiming.notConnectedSleepMs, &g_LinkTiming.usbWriteWaitMs,
                   &g_LinkTiming.usbReadWaitMs, &g_LinkTiming.usbLongReadWaitMs,
                   &g_LinkTiming.usbExchangeLimitMs, &g_LinkTiming.usbLongExchangeLimitMs,
                   &g_LinkTiming.usbFailSleepMs, &g_LinkTiming.netSendTimeoutMs,
                   &g_LinkTiming.netReceiveTimeoutMs, &g_LinkTiming.netConnectTimeoutMs,
                   &g_LinkTiming.netReconnectSleepMs, &g_LinkTiming.netExchangeLimitMs,
                   &g_LinkTiming.netNoticeFirstSleepMs, &g_LinkTiming.netNoticeSecondSleepMs,
                   &g_LinkTiming.disconnectPauseMs, &g_LinkTiming.reopenNetworkPauseMs,
                   &g_LinkTiming.pingPeriodMs, &g_LinkTiming.pingCheckSleepMs,
                   &g_LinkTiming.pingTimeoutMs, &g_LinkTiming.afterFirmwareSleepMs,
                   &g_LinkTiming.pingStopPollMs, &g_LinkTiming.usbEnumeratePeriodMs,
                   &g_LinkTiming.serialStepWaitMs, &g_LinkTiming.serialLastRecordWaitMs,
                   &g_LinkTiming.serialFirmwareWaitMs, &g_LinkTiming.serialWritePauseMs,
                   &g_LinkTiming.serialFirmwareStartPauseMs, &g_LinkTiming.serialReadPauseMs,
                   &g_LinkTiming.serialRetryReadPauseMs, &g_LinkTiming.serialWriteLimitMs,
                   &g_LinkTiming.serialReadLimitMs, &g_LinkTiming.serialExchangeSlackMs};
  for (int* f : fields)
    if (*f > 0) *f = *f / divisor > 0 ? *f / divisor : 1;
}
