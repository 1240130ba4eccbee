#include "midi/SendFailures.h"

#include "core/RecordNames.h"
#include "core/ViewRegistry.h"
#include "midi/MidiState.h"
#include "midi/MidiViews.h"
#include "platform/Logging.h"

#include <QCoreApplication>
#include <QTimer>

namespace MIDI_Module {

namespace {

SendWatch *innermost = nullptr;
// The failure since the last message that went out has been reported (or
// logged): the next one stays quiet.
bool reported = false;
bool logged = false;

void show(const QString &text)
{
    Views::notify<MidiUserNotice>([&](MidiUserNotice &notice) { notice.showMessage(text); });
}

// After the event that sent: a box in the middle of a send would run the
// event loop under it.
void showLater(const QString &text)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QTimer::singleShot(0, app, [text] { show(text); });
    else
        show(text);
}

} // namespace

QString noOutputPortReason()
{
    return QStringLiteral("no synth port is chosen in MIDI Setup (Rodev sends to the port chosen there; connections "
                          "made elsewhere are not the synth)");
}

QString notConnectedReason(const QString &port)
{
    // The port's name from the service or the settings file, on one line
    // as every port name shows.
    return QStringLiteral("the synth's port \"%1\" is not connected").arg(RecordNames::shown(port));
}

QString lostOnTheWayReason()
{
    return QStringLiteral("the synth's port was disconnected before the message left");
}

QString notOpenedReason()
{
    return QStringLiteral("the MIDI service did not open");
}

QString resetBeforeOpenedReason()
{
    return QStringLiteral("the MIDI service had not opened when MIDI Setup's Reset closed it");
}

QString resetBeforeSentReason()
{
    return QStringLiteral("still waiting in the MIDI service when MIDI Setup's Reset closed it");
}

QString closedBeforeSentReason()
{
    return QStringLiteral("still waiting in the MIDI service when it was closed");
}

QString quitBeforeSentReason()
{
    return QStringLiteral("still waiting in the MIDI service when Rodev quit");
}

QString quitBeforeOpenedReason()
{
    return QStringLiteral("the MIDI service had not opened when Rodev quit");
}

QString closedBeforeOpenedReason()
{
    return QStringLiteral("the MIDI service was closed before it had opened");
}

QString withdrawnReason()
{
    return QStringLiteral("it was withdrawn before the MIDI service opened");
}

QString refusedReason(const QString &serviceWords)
{
    return QStringLiteral("the MIDI service refused it (%1)").arg(serviceWords.trimmed());
}

void noteSendToSynth(const QByteArray &message, bool sent, const QString &why)
{
    if (sent) {
        reported = false;
        logged = false;
        return;
    }
    if (!logged) {
        logged = true;
        qCWarning(lcMidi).noquote() << "Not sent to the synth:" << why << "-" << message.left(16).toHex(' ')
                                    << (message.size() > 16 ? "..." : "");
    }
    if (innermost) {
        for (SendWatch *watch = innermost; watch; watch = watch->m_outer) {
            if (watch->m_failure.isEmpty())
                watch->m_failure = why;
        }
        // Its owner says it: what fails after it (a request as a window
        // closes) adds no second report.
        reported = true;
        return;
    }
    // With no output port chosen at all the user knows that nothing goes out.
    const bool noneChosen = why == noOutputPortReason() && MIDI_OUT_STRING.isEmpty();
    if (reported || noneChosen)
        return;
    reported = true;
    showLater(notSentText(why));
}

QString notSentText(const QString &why)
{
    QString text = QStringLiteral("Not sent to the synth: %1.").arg(why);
    if (why == notConnectedReason(MIDI_OUT_STRING))
        text += QStringLiteral(" Choose the synth's port in MIDI Setup.");
    return text;
}

QString heldNotSentText(const QStringList &written, const QString &why)
{
    // A slot written more than once meanwhile is named once.
    QStringList slots = written;
    slots.removeDuplicates();
    // A long list is cut: the marks show every slot.
    constexpr qsizetype NamedAtMost = 8;
    QString named = slots.mid(0, NamedAtMost).join(QStringLiteral(", "));
    if (slots.size() > NamedAtMost)
        named += QStringLiteral(" and %1 more").arg(slots.size() - NamedAtMost);
    QString text = QStringLiteral("Not sent to the synth: %1 (%2); marked as changed on the computer.").arg(named, why);
    if (why == notConnectedReason(MIDI_OUT_STRING))
        text += QStringLiteral(" Choose the synth's port in MIDI Setup.");
    return text;
}

void tellUserLater(const QString &text)
{
    showLater(text);
}

void countAsReported()
{
    reported = true;
}

void forgetReportedSendFailure()
{
    reported = false;
    logged = false;
}

SendWatch::SendWatch()
    : m_outer(innermost)
{
    innermost = this;
}

SendWatch::~SendWatch()
{
    innermost = m_outer;
}

void reportSendFailure(const QString &text)
{
    reported = true;
    show(text);
}

} // namespace MIDI_Module
