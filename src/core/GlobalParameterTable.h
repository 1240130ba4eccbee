#pragma once

// The table of the synth's global parameters, by global parameter index
// 0-40: name, the values its control on the Global Settings window takes, the
// captions of a pop-up's items and the NRPN number it is sent under. The
// store of their values and what a change does live with the global settings
// (transfer/GlobalParameters.h); Parameters::ofGlobal gives one index's entry
// as a ParameterRecord.

#include <QString>

#include <optional>

namespace PGlobals_Module {

constexpr int ParameterCount = 41;
// The global channel: 0 all channels, 1-16 channel 1-16.
constexpr int ChannelIndex = 2;
constexpr int ChannelItems = 17;
// Received NRPN numbers 384-407 are the global parameters 0-23.
constexpr int FirstReceivedNrpn = 384;
constexpr int LastReceivedNrpn = 407;

// The global parameter's name ("Master Transpose"); empty for an index
// without a control (8, 9, 12-15, 17-19, 21, 24-29, 34-40) or outside 0-40.
QString parameterName(int index);

// The values a control of the Global Settings window can show for that
// index (sliders and pop-ups their range, check boxes 0-1); none for an
// index without a control.
struct ValueRange
{
    int min;
    int max;
};
std::optional<ValueRange> controlRange(int index);

// The item captions of a pop-up (index 2, 3, 4, 6, 7, 16, 20, 22): the
// caption of item `value`, empty past the last item; null for an index
// without a pop-up.
using CaptionList = QString (*)(int value);
CaptionList popUpCaptions(int index);

// The NRPN number that sends index: 384 + index, except the balances 30-33,
// which go as 403, 408, 409 and 410.
int nrpnNumber(int index);

// The index that a received NRPN number stands for: 384-407 give 0-23;
// anything else -1. (So the balances' own numbers do not come back as the
// balances: 403 arrives as index 19, 408-410 not at all.)
int indexOfReceivedNrpn(int number);

} // namespace PGlobals_Module
