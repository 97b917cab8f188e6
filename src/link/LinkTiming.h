// Every time-out, time limit and pause of the device link in one place, so
// that tests can run the same code paths in a fraction of the time. The
// defaults are the link's real values. Change them only while no link
// thread runs: the threads read them without a lock.
#pragma once

struct LinkTiming {
  // Link worker cycle.
  int workerWaitMs = 5000;       // wait on the four events
  int cyclePauseMs = 5;          // pause after a data cycle that found or left the queue empty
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

  // Firmware exchanges.
  int fwWakeUpPauseMs = 5;           // between wake-up reports (USB, serial)
  int fwUsbWakeUpMs = 1000;          // wake-up reports before step 0x36, USB and serial
  int fwNetWakeUpMs = 4000;          // the same over the network
  int fwNetReportGapMs = 5;          // at least this between network wake-up reports
  int fwUsbSliceMs = 1000;           // one wait slice of a USB firmware read
  int fwUsbRestartMs = 3000;         // step 0x36: acknowledgement or departure within this
  int fwUsbReopenPauseMs = 5000;     // after step 0x36, before the device is opened again
  int fwEmptyQueueSleepMs = 50;      // the step function queued nothing
  int fwNotReachableSleepMs = 100;
  int fwNetSendFailSleepMs = 1000;
  int fwNetWakeUpFailSleepMs = 2000;
  int fwNetResetSleepMs = 2000;
  int fwWaitPollMs = 100;            // how soon any firmware wait sees quit or the end
  // Network receive time-outs by step.
  int fwNetApplyMs = 10000;          // 0x36
  int fwNetStartMs = 8000;           // 0x37
  int fwNetDataMs = 2000;            // 0x38
  int fwNetEraseMs = 50000;          // 0x3A
  int fwNetDspDataMs = 10000;        // 0x3B
  int fwNetDspEndMs = 8000;          // 0x3C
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
                   &g_LinkTiming.serialReadLimitMs, &g_LinkTiming.serialExchangeSlackMs,
                   &g_LinkTiming.fwWakeUpPauseMs, &g_LinkTiming.fwUsbWakeUpMs,
                   &g_LinkTiming.fwNetWakeUpMs, &g_LinkTiming.fwNetReportGapMs,
                   &g_LinkTiming.fwUsbSliceMs, &g_LinkTiming.fwUsbRestartMs,
                   &g_LinkTiming.fwUsbReopenPauseMs, &g_LinkTiming.fwEmptyQueueSleepMs,
                   &g_LinkTiming.fwNotReachableSleepMs, &g_LinkTiming.fwNetSendFailSleepMs,
                   &g_LinkTiming.fwNetWakeUpFailSleepMs, &g_LinkTiming.fwNetResetSleepMs,
                   &g_LinkTiming.fwWaitPollMs, &g_LinkTiming.fwNetApplyMs,
                   &g_LinkTiming.fwNetStartMs, &g_LinkTiming.fwNetDataMs,
                   &g_LinkTiming.fwNetEraseMs, &g_LinkTiming.fwNetDspDataMs,
                   &g_LinkTiming.fwNetDspEndMs};
  for (int* f : fields)
    if (*f > 0) *f = *f / divisor > 0 ? *f / divisor : 1;
}
