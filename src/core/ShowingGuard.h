#pragma once

// While a ShowingGuard lives, the program is showing what it received or
// loaded, not editing: Declarations::GONOT is set, and the roads and handlers
// that would send a change to the synth store and show it but send nothing.
// Guards nest; each puts back what GONOT was when it was made. Nothing else
// sets or clears GONOT (the module initialiser clears it at start).
//
//   {
//       const Declarations::ShowingGuard showing;
//       program.Display();                      // shown, not sent
//   }

namespace Declarations {

class ShowingGuard
{
public:
    ShowingGuard();
    ~ShowingGuard();
    ShowingGuard(const ShowingGuard &) = delete;
    ShowingGuard &operator=(const ShowingGuard &) = delete;

private:
    bool m_before;
};

} // namespace Declarations
