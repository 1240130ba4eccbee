/*
 * Reads each preference from Pref_Module::Pref_Control at every call, keeping no copy.
 */
#include "ControlPreferences.h"

#include "files/PreferenceFile.h"

namespace ControlPreferences {

int wheelStep()
{
    return Pref_Module::Pref_Control[0];
}

int knobMotion()
{
    return Pref_Module::Pref_Control[1];
}

} // namespace ControlPreferences
