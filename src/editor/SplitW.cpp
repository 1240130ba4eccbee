/*
 * Turns presses on a piano strip into sends of the parameter named by ParAdj, in a window of which
 * one is current at a time. ShowMe sets the parameter, KeyON sends the key as its value, and
 * KeyOFF remembers the key and may close the window. The instance pointer and Win_split are
 * cleared as soon as a close is accepted, before the widget itself is deleted.
 */
#include "SplitW.h"

#include "ControlViews.h"

#include "controls/GrandPiano_Cl.h"
#include "core/ParameterRoads.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "platform/SingleWindow.h"

#include <QCloseEvent>
#include <QPointer>

namespace Declaration_Module {
int Win_split = 0;
} // namespace Declaration_Module

namespace {

SingleWindow<SplitW> instance;

// Lets callers open the picker through the view interface; accessor makes the window if there is
// none.
struct PickerView : SplitPointPickerView
{
    void ShowMe(int parameter, int left, int top) override { SplitW::accessor()->ShowMe(parameter, left, top); }
};

} // namespace

SplitW *SplitW::accessor()
{
    return instance.get([] { return new SplitW; });
}

SplitW *SplitW::current()
{
    return instance;
}

void SplitW::closePicker()
{
    if (instance)
        instance->close();
}

void SplitW::install()
{
    // Both objects are static so that the registered view outlives this call. A repeated call
    // changes nothing while the registration is active.
    static PickerView view;
    static Views::Registration<SplitPointPickerView> registration;
    if (!registration.active())
        registration.reset(&view);
}

SplitW::SplitW()
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("SplitW"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Split Point"));
    setFixedSize(PickerWidth, PickerHeight);
    GrandPiano_Cl1 = new GrandPiano_Cl(this);
    GrandPiano_Cl1->setObjectName(QStringLiteral("GrandPiano_Cl1"));
    GrandPiano_Cl1->setGeometry(0, 0, PickerWidth, PickerHeight);
    connect(GrandPiano_Cl1, &GrandPiano_Cl::KeyON, this, &SplitW::GrandPiano_Cl1_KeyON);
    connect(GrandPiano_Cl1, &GrandPiano_Cl::KeyOFF, this, &SplitW::GrandPiano_Cl1_KeyOFF);
    Declaration_Module::Win_split = 1;
}

SplitW::~SplitW()
{
    // Deletion after a close comes later, when a new picker may already be current. The test keeps
    // the old window's destructor from clearing the new one's flag.
    if (instance == this)
        Declaration_Module::Win_split = 0;
}

void SplitW::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    // Discarded: the next use makes a new picker.
    Declaration_Module::Win_split = 0;
    if (instance == this)
        instance = nullptr;
}

void SplitW::ShowMe(int parameter, int left, int top)
{
    // KeyON reads ParAdj at each press, so an open picker can be turned to another parameter
    // without being rebuilt.
    ParAdj = parameter;
    move(left, top);
    // Every opening, also of the picker already open, brings it in front of
    // the editor, where the next click lands.
    showInFront(*this);
}

void SplitW::GrandPiano_Cl1_KeyON(int key)
{
    int value = key;
    // For parameter 99 key 127 is sent as 120; for other parameters it is sent as 127.
    if (ParAdj == 99 && key > 120)
        value = 120;
    Program_Module::PRG_Parameter(Program_Module::CUR_CHANNEL, ParAdj, value);
}

void SplitW::GrandPiano_Cl1_KeyOFF(int key)
{
    // Releases of 60 and 60 close the window, while 60, 62, 60 do not. The flag test stops a
    // release that arrives after an accepted close from closing again.
    const bool again = key == mValue && Declaration_Module::Win_split == 1;
    mValue = key;
    if (again)
        close();
}
