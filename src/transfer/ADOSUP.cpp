/*
 * Runs the modal box that leads from picking an update file to sending it. OSUPDATER takes the
 * single box and waits in exec while the file button reads the file, checks size and content,
 * leaves the bytes in MIDI_Module::SYSEXSTR and runs M_UP. Finishing, cancelling and closing each
 * clear the shared instance pointer, so the next accessor call builds a new box.
 */
#include "transfer/ADOSUP.h"

#include "files/FileDialogs.h"
#include "files/FilesModule.h"
#include "platform/SingleWindow.h"
#include "platform/SkinFonts.h"
#include "transfer/M_UP.h"
#include "transfer/OsUpdate.h"

#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>

namespace {

SingleWindow<ADOSUP> instance;

} // namespace

namespace ZAD_FileL_Module {

void OSUPDATER()
{
    // exec runs its own event loop, in which the box may be destroyed; the QPointer then turns
    // null and deleteLater is skipped.
    const QPointer<ADOSUP> box(ADOSUP::accessor());
    box->exec();
    if (box)
        box->deleteLater();
}

} // namespace ZAD_FileL_Module

ADOSUP *ADOSUP::accessor()
{
    return instance.get([] { return new ADOSUP; });
}

ADOSUP *ADOSUP::current()
{
    return instance;
}

ADOSUP::ADOSUP()
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Rodev OS Update"));
    setFixedSize(399, 111);
    setModal(true);

    auto *choose = new QPushButton(QStringLiteral("OS Update From File..."), this);
    choose->setGeometry(32, 39, 211, 20);
    choose->setFont(Skin::font(QStringLiteral("System"), 11));
    choose->setAutoDefault(false);
    PushBut[2] = choose;
    PushButton1 = new QPushButton(QStringLiteral("Cancel"), this);
    PushButton1->setGeometry(275, 39, 80, 20);
    PushButton1->setFont(Skin::font(QStringLiteral("System"), 11));
    PushButton1->setAutoDefault(false);

    connect(choose, &QPushButton::clicked, this, [this] { PushBut_Action(2); });
    connect(PushButton1, &QPushButton::clicked, this, &ADOSUP::PushButton1_Action);
}

QByteArray ADOSUP::OpenUpdate()
{
    // The load hands its bytes over in the shared FILEMANData; an empty result makes
    // PushBut_Action return with the box still open.
    Files_Module::F_LOAD(Files_Module::Kind::RawSysex, QString(), 0);
    return Files_Module::FILEMANData;
}

void ADOSUP::PushBut_Action(int /*index*/)
{
    const QByteArray chosen = OpenUpdate();
    if (chosen.isEmpty())
        return;
    // Tested before SYSEXSTR is assigned, so an oversized file leaves its earlier content alone.
    if (chosen.size() > MIDI_Module::MaxOsUpdateBytes) {
        FileDialogCalls::showMessage(MIDI_Module::osUpdateTooLargeText(chosen.size()));
        return;
    }
    // What was checked is what is sent: the file is not read a second time,
    // when it may have changed.
    MIDI_Module::SYSEXSTR = chosen;
    // Only the synth's own complete messages are sent; anything else is refused
    // and the box stays open for another try.
    if (!MIDI_Module::SYSEXSTR.isEmpty() && MIDI_Module::splitOsUpdate(MIDI_Module::SYSEXSTR).isEmpty()) {
        // Refused bytes must not stay in the shared buffer.
        MIDI_Module::SYSEXSTR.clear();
        FileDialogCalls::showMessage(MIDI_Module::osUpdateRefusalText());
        return;
    }
    const QPointer<ADOSUP> self(this);
    M_UP::run();
    if (self)
        done(QDialog::Accepted);
}

void ADOSUP::PushButton1_Action()
{
    done(QDialog::Rejected);
}

void ADOSUP::done(int result)
{
    if (instance == this)
        instance = nullptr;
    QDialog::done(result);
}

void ADOSUP::closeEvent(QCloseEvent *event)
{
    // QDialog::closeEvent rejects a visible box, which comes back through done; the pointer no
    // longer matches there, so nothing is cleared twice.
    if (instance == this)
        instance = nullptr;
    QDialog::closeEvent(event);
}
