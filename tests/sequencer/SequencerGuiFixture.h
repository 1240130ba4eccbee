#pragma once

// The sequencer page on its own, over the fake MIDI backend, with the mouse
// driven as a user drives it.

#include "sequencer/ComboWin.h"
#include "sequencer/SeqAE.h"
#include "sequencer/SeqClass.h"
#include "sequencer/SeqEdit.h"
#include "sequencer/SeqFn.h"
#include "core/ShowingGuard.h"
#include "support/SequencerFixture.h"

#include <QApplication>
#include <QMouseEvent>

#include <memory>

namespace TestSequencer {

// Mouse events as the window system delivers them: a press and a release
// carry the left button, a move carries the buttons held.
inline void mouse(QWidget *widget, QEvent::Type type, QPoint at, bool held = true)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || !held ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void press(QWidget *w, QPoint at) { mouse(w, QEvent::MouseButtonPress, at); }
inline void moveTo(QWidget *w, QPoint at) { mouse(w, QEvent::MouseMove, at); }
inline void release(QWidget *w, QPoint at) { mouse(w, QEvent::MouseButtonRelease, at); }
inline void click(QWidget *w, QPoint at)
{
    press(w, at);
    release(w, at);
}

// The middle of step `step`'s column on a track.
inline int columnX(int step) { return 28 * step + 14; }

class PageFixture : public Fixture
{
protected:
    std::unique_ptr<SeqAE> page;

    void SetUp() override
    {
        Fixture::SetUp();
        page = std::make_unique<SeqAE>();
        page->InitializeMe();
        world->clearSent();
    }

    void TearDown() override
    {
        closeWindows();
        page.reset();
        Declaration_Module::GrMode = 0;
        Fixture::TearDown();
    }

    static void closeWindows()
    {
        if (SeqFn *functions = SeqFn::current()) {
            functions->close();
            delete functions;
        }
        if (SeqEdit *entry = SeqEdit::current()) {
            entry->close();
            delete entry;
        }
        delete ComboWin::current();
    }

    // Shows another layer or voice as the editor's layer switch does.
    void showLayer(int base)
    {
        Program_Module::Layer_ID = base;
        page->InitializeMe();
        world->clearSent();
    }
};

} // namespace TestSequencer
