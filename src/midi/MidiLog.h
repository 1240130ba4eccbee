#pragma once

#include <QLoggingCategory>

// What the MIDI layer refuses to send or cannot deliver, for the log.
Q_DECLARE_LOGGING_CATEGORY(lcMidi)
