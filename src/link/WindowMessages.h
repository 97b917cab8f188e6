// The program's own window messages, numbered from WM_USER as the device
// link, the pages and the controls have always numbered them. The view
// receives each as one event carrying (message, wParam, lParam); the numbers
// never change, so every sender and handler shares this one list.
#pragma once

constexpr unsigned kWmUser = 0x400;

enum ViewMessage : unsigned {
  // Response graph to its page: a band was moved.
  UM_GRAPH_CHANGED = kWmUser + 100,

  // Command channel to the view.
  UM_IMAGE_RECEIVED = kWmUser + 110,       // wParam preset byte of the read
  UM_ALL_PRESETS_READ = kWmUser + 111,     // wParam 6
  UM_SYSTEM_DATA = kWmUser + 112,          // data: the system block received
  UM_STATUS_POLL = kWmUser + 113,          // lParam payload length
  UM_RELOAD_EFFECT = kWmUser + 119,
  UM_NOTHING_120 = kWmUser + 120,
  UM_TRANSFER_DONE = kWmUser + 150,        // lParam 0 read, 1 write
  UM_FIRMWARE_DONE = kWmUser + 151,        // lParam 57
  UM_NETWORK_ERROR = kWmUser + 153,
  UM_TRANSFER_ERROR = kWmUser + 154,       // an exchange was abandoned
  UM_REOPEN_USB = kWmUser + 155,
  UM_STARTUP_CONNECT = kWmUser + 156,
  UM_STOP_PING = kWmUser + 157,
  UM_FIRMWARE_FAILED = kWmUser + 158,
  UM_NEED_FIRMWARE = kWmUser + 160,        // empty data reply
  UM_VERSION_RECEIVED = kWmUser + 161,
  UM_PRESET_RENAMED = kWmUser + 162,

  // Output strips to the view; wParam is the output.
  UM_STRIP_ON = kWmUser + 202,
  UM_STRIP_SELECT = kWmUser + 203,
  UM_STRIP_GAIN = kWmUser + 206,
  UM_STRIP_DELAY = kWmUser + 208,
  UM_STRIP_MIX_INPUT0 = kWmUser + 209,     // .. +224: mix inputs 0..15
  UM_STRIP_MIX_INPUT15 = kWmUser + 224,
  UM_STRIP_SPEAKER_TYPE = kWmUser + 225,
  UM_MIX_COLUMN_DEFAULTS = kWmUser + 226,
  UM_STRIP_PHASE = kWmUser + 227,

  UM_WIFI_DEFAULT_RESULT = kWmUser + 300,  // lParam 1 acknowledged, 0 refused
  UM_SHOW_PAGE2 = kWmUser + 301,
  UM_APPLY_LINK_GROUP = kWmUser + 302,     // wParam source output, lParam 1 join, 0 new group
  UM_NOTHING_303 = kWmUser + 303,
  UM_DEVICE_REACHABLE = kWmUser + 500,
  UM_FILE_LOADED = kWmUser + 501,
  UM_NET_DATA = kWmUser + 600,             // lParam byte count
  // Between the input page and the levels-and-delays page: wParam the
  // sender's source flag (byte 4 of block 5), lParam its source, both as
  // they stood before its change.
  UM_SOURCE_PEER = kWmUser + 601,
  UM_SELECTOR_CHANGED = kWmUser + 802,
  UM_MASTER_VOLUME = kWmUser + 8024,
  UM_DELAY_UNIT = kWmUser + 8025,
  UM_SHOW_WORKING_PAGE = kWmUser + 8026,
  UM_MATRIX_LEVEL = kWmUser + 8031,
  UM_MATRIX_SELECT_OUTPUT = kWmUser + 8032,

  // The network connect runs off the UI thread; its result comes back as
  // this notice (wParam 1 when the reachability notice started it, lParam
  // the result).
  UM_NET_CONNECT_DONE = kWmUser + 1001,
  // The serial port refused a system call; the controller reads which, why
  // and on which port from the port (LastPortError) and shows it.
  UM_SERIAL_PORT_ERROR = kWmUser + 1002,
  // The firmware update opened the restarted device under a new path; data:
  // the path. The view remembers it as the device in use.
  UM_FIRMWARE_REOPENED = kWmUser + 1003,
};
