#pragma once

// The user's preferences that the controls read at every mouse or wheel
// event, so that a change in the Preferences window takes effect at once.
namespace ControlPreferences {

// The wheel step: 1 (scrolling down increases values) or -1.
int wheelStep();

inline constexpr int CircularMotion = 0;
inline constexpr int LinearMotion = 1;
// How a knob follows a drag: CircularMotion, LinearMotion (vertical), or
// anything else, which the knobs ignore.
int knobMotion();

} // namespace ControlPreferences
