#include "controls/Button.h"
#include "banks/Browser.h"
