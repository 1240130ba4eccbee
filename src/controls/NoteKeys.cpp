#include "NoteKeys.h"

#include "core/ViewRegistry.h"
#include "midi/Key_Piano_Module.h"
#include "midi/VPianoView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace NoteKeys {

namespace {

// Marks the windows whose note keys play.
const char *const PlaysNotes = "rodevPlaysNoteKeys";

// A control that takes typed text. Item views ask for input methods too, for
// their keyboard search, but type nothing.
bool takesText(const QWidget *widget)
{
    return widget && widget->testAttribute(Qt::WA_InputMethodEnabled) && !qobject_cast<const QAbstractItemView *>(widget);
}

// Watches every control of the windows that play: a key press reaches the
// control that has the focus before anything else, so the filter sees it
// there first.
class NoteKeyFilter : public QObject
{
public:
    using QObject::QObject;

    void watch(QObject *object)
    {
        object->installEventFilter(this);
        for (QObject *child : object->children()) {
            if (child->isWidgetType())
                watch(child);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (child->isWidgetType())
                watch(child);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *widget = qobject_cast<QWidget *>(watched);
        // The control a key reaches first is the one that has the focus.
        if (!widget || takesText(widget) || !widget->window()->property(PlaysNotes).toBool())
            return false;
        return play(*static_cast<QKeyEvent *>(event));
    }

private:
    static bool play(const QKeyEvent &key)
    {
        const QString text = key.text();
        if (text.size() != 1)
            return false;
        const int code = text.at(0).unicode();
        if (!Key_Piano_Module::isNoteKey(code))
            return false;
        Views::notify<ComputerKeyNotesView>([code](ComputerKeyNotesView &notes) { notes.PlayNoteON(code); });
        return true;
    }
};

NoteKeyFilter *filter()
{
    static QPointer<NoteKeyFilter> one;
    if (!one)
        one = new NoteKeyFilter(QCoreApplication::instance());
    return one;
}

} // namespace

void playIn(QWidget *window)
{
    if (!window)
        return;
    window->setProperty(PlaysNotes, true);
    filter()->watch(window);
}

bool typingIntoText()
{
    return takesText(QApplication::focusWidget());
}

} // namespace NoteKeys
