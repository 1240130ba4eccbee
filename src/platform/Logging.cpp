#include "Logging.h"

// Debug messages show only when asked for (QT_LOGGING_RULES); the rest always.
Q_LOGGING_CATEGORY(lcApp, "rodev.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMidi, "rodev.midi", QtInfoMsg)
Q_LOGGING_CATEGORY(lcViews, "rodev.views", QtInfoMsg)
