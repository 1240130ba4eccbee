/*
 * Delays the edit-buffer request with one shared single-shot timer, so arming it repeatedly within
 * 100 ms leads to a single request.
 */
#include "midi/EditBufferRequest.h"

#include "core/PendingRequests.h"
#include "midi/DumpRequests.h"

#include <QTimer>

namespace Module_Conf {

namespace {

QTimer &timer1()
{
    static QTimer *timer = [] {
        auto *t = new QTimer;
        t->setSingleShot(true);
        t->setInterval(100);
        QObject::connect(t, &QTimer::timeout, [] { requestEditBuffer(); });
        return t;
    }();
    return *timer;
}

} // namespace

void armEditBufferRequest()
{
    timer1().start();
}

void disarmEditBufferRequest()
{
    timer1().stop();
}

void requestEditBuffer()
{
    // A kind of 0 means no request is wanted, and nothing is sent.
    if (const int kind = Program_Module::wantedEditBufferRequest())
        ZAD_MIDI_Module::Dump_Reqest(kind, 0, 0);
}

} // namespace Module_Conf
