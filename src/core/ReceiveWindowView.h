#pragma once

#include <QString>

// The bulk Receive window M_REC, which the dump receivers drive during a bulk
// receive: its progress bar PBar, status text Stat, next request and close.
struct ReceiveWindowView
{
    virtual ~ReceiveWindowView() = default;
    // Schedules the next request of the chain (Dump_Reqest kind, hi, lo) on the
    // window's pacing timer and stops its reply time-out.
    virtual void Fire_Req(int kind, int hi, int lo) = 0;
    virtual void setProgress(int value) = 0;
    virtual void setStatus(const QString &text) = 0;
    // Closes the window, which ends the transfer.
    virtual void closeWindow() = 0;
    // A reply for the item awaited was taken for an older request's (of a
    // receive stopped or started again): if that request was lost, the reply
    // was the awaited one's. The request in flight is sent once more.
    virtual void askAgain() = 0;
    // A second (or later) reply for an item of the running receive that was
    // asked for more than once came: a duplicate, which changes nothing. It
    // shows that the item's first reply answered an earlier request than
    // the last one sent (Dump_Reqest kind, hi, lo as in Fire_Req).
    virtual void duplicateCame(int kind, int hi, int lo) = 0;
};
