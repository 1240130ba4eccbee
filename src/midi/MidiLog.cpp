/*
 * Defines the lcMidi logging category under the name rodev.midi.
 */
#include "midi/MidiLog.h"

Q_LOGGING_CATEGORY(lcMidi, "rodev.midi")
