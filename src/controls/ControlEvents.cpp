/*
 * Reduces mouse, wheel and key input to single steps and works out where a step leads. The
 * functions keep no state; only wheelStep depends on a user preference, read at each call.
 */
#include "ControlEvents.h"

#include "ControlPreferences.h"

#include <QMouseEvent>
#include <QString>
#include <QWheelEvent>

#include <algorithm>
#include <iterator>

namespace ControlEvents {

bool isContextualClick(const QMouseEvent &event)
{
    if (event.button() == Qt::RightButton)
        return true;
#ifdef Q_OS_MACOS
    // Qt names the Control key of a Mac keyboard Meta.
    if (event.button() == Qt::LeftButton && event.modifiers().testFlag(Qt::MetaModifier))
        return true;
#endif
    return false;
}

int wheelDeltaY(const QWheelEvent &event)
{
    // Qt counts a turn away from the user as positive, so the sign is reversed and the size
    // dropped: 120 and 240 both give -1.
    const int y = event.angleDelta().y();
    return y < 0 ? 1 : (y > 0 ? -1 : 0);
}

int wheelDeltaX(const QWheelEvent &event)
{
    const int x = event.angleDelta().x();
    return x < 0 ? 1 : (x > 0 ? -1 : 0);
}

QString arrowKeyText(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left: return QString(QChar(28));
    case Qt::Key_Right: return QString(QChar(29));
    case Qt::Key_Up: return QString(QChar(30));
    case Qt::Key_Down: return QString(QChar(31));
    default: return {};
    }
}

int arrowKeyStep(const QString &key)
{
    if (key.isEmpty())
        return 0;
    switch (key.at(0).unicode()) {
    case 28:
    case 30:
        return -1;
    case 29:
    case 31:
        return 1;
    default:
        return 0;
    }
}

int wheelStep(int deltaY)
{
    const int step = ControlPreferences::wheelStep();
    return deltaY < 0 ? -step : (deltaY > 0 ? step : 0);
}

int nearestInRange(int value, int min, int max)
{
    // std::clamp is undefined when max lies below min, so max is raised first: value 5 with min 10
    // and max 3 gives 10.
    return std::clamp(value, min, std::max(min, max));
}

int nextListed(int value, int step, const std::vector<int> &listed)
{
    if (listed.empty() || step == 0)
        return value;
    if (value < listed.front() || value > listed.back())
        return nearestInRange(value, listed.front(), listed.back());
    if (step > 0) {
        // With 0, 2, 5 listed, a step up from 2 or from the unlisted 3 gives 5.
        const auto above = std::upper_bound(listed.begin(), listed.end(), value);
        return above == listed.end() ? value : *above;
    }
    // In the same list, a step down from 3 finds 5 and takes the entry before it, 2.
    const auto below = std::lower_bound(listed.begin(), listed.end(), value);
    return below == listed.begin() ? value : *std::prev(below);
}

} // namespace ControlEvents
