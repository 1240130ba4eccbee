#include "Sound.h"

#include "midi/Sender.h"
