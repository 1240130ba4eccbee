/*
 * Polls the computer keyboard and ends notes whose keys are up. start() runs a repeating timer,
 * and each tick compares the held keys with the flags in Key_Piano_Module::notes. Key state and
 * note-offs go through registered views, so only the timer is kept here.
 */
#include "midi/NoteReleaseTimer.h"

#include "core/ViewRegistry.h"
#include "midi/KeyPianoState.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace NoteReleaseTimer {

namespace {

// Made on first use, owned by the application object: it outlives every window.
QTimer *timer()
{
    // Becomes null when the application object deletes the timer, so no dangling pointer is used
    // later.
    static QPointer<QTimer> t;
    if (!t && QCoreApplication::instance()) {
        t = new QTimer(QCoreApplication::instance());
        t->setSingleShot(false);
        t->setInterval(PeriodMs);
        QObject::connect(t, &QTimer::timeout, [] { TimerNote_Action(); });
    }
    return t;
}

bool keyDown(int code)
{
    ComputerKeyState *keys = Views::registered<ComputerKeyState>();
    return keys && keys->TestForAsciiKeyDown(code);
}

} // namespace

void start()
{
    QTimer *t = timer();
    if (t && !t->isActive())
        t->start();
}

void stop()
{
    if (!QCoreApplication::instance())
        return;
    if (QTimer *t = timer())
        t->stop();
}

bool isActive()
{
    if (!QCoreApplication::instance())
        return false;
    QTimer *t = timer();
    return t && t->isActive();
}

void TimerNote_Action()
{
    static_assert(LastKey < static_cast<int>(std::tuple_size_v<decltype(Key_Piano_Module::notes)>));
    bool anyDown = false;
    for (int code = FirstKey; code <= LastKey; ++code) {
        if (keyDown(code)) {
            // A held key keeps the timer running even when its note is not flagged.
            anyDown = true;
        } else if (Key_Piano_Module::notes[static_cast<size_t>(code)] == 1) {
            Views::notify<ComputerKeyNoteOff>([code](ComputerKeyNoteOff &piano) { piano.PlayNoteOff(code); });
        }
    }
    // Decided after the loop, so the last released keys get their note-off before the timer stops.
    if (!anyDown)
        stop();
}

} // namespace NoteReleaseTimer
