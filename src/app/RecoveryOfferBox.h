#pragma once

// The offer of a recovery copy at start, "Recovered Changes": Open (Return),
// Discard, or Later; Escape and the close box mean Later, so the copy is
// offered again at the next start.

#include "Recovery.h"

struct RecoveryOfferBox : RecoveryOfferView
{
    int offer(const QString &text) override;
};
