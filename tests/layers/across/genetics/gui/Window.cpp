#include "genetics/Breeding.h"
#include "controls/Button.h"
