// Builders that turn bytes of the device image into frames. Each builds in
// its own buffer and hands back a record the caller owns until it enqueues
// it; an argument outside its range gives no record rather than a read
// outside the image. Builders lock ModelMutex() while they read the image.
#pragma once

#include <memory>

#include "model/DeviceFrame.h"
#include "model/SendData.h"

// True when another output shares output i's link group; gives the link byte
// of output frames. False for an index outside 0..11.
bool IsOutputLinked(int i);

// Write frame of one 8-byte group of the working preset. type 1 microphone
// (channel 0, groups 0..13), 2 effect (groups 0..11, channel ignored), 3 music
// input (channels 0..3, groups 0..35), 4 output (channels 0..11, groups
// 0..36); type 7 builds the idle poll.
std::unique_ptr<CSendData> BuildGroupPacket(int type, int channel, int group);

// The idle poll: a status read request (system command 3).
std::unique_ptr<CSendData> BuildIdlePoll();

// Write frame of one whole channel block, taken from the working preset when
// `fromWorking`, else from stored preset `preset` (1..6). An effect block
// with neither flag comes from effect preset record `preset` (21..40).
std::unique_ptr<CSendData> BuildBlockPacket(int preset, int type, int channel, bool fromWorking,
                                            bool fromStored);

// Read request for one channel block of preset 0..6 (types 1..4). The reply
// goes into the working preset when `intoWorking` and preset is not 0, else
// into the preset named (the stored-preset marker).
std::unique_ptr<CSendData> BuildReadRequest(int preset, int type, int channel, bool intoWorking);

// Read request for one system command (any command number 0..255).
std::unique_ptr<CSendData> BuildReadCommand(int command, int preset);

// Write frame of system command 0, 2, 5, 6, 7, 8, 18, 52, 64, 65 or 96 with
// its record; command 0 carries the name of preset `preset` (0..6).
std::unique_ptr<CSendData> BuildCommandPacket(int command, int preset);
