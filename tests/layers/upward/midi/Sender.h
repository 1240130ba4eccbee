#pragma once

#include "core/Sound.h"
