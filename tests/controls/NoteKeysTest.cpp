// The note keys in a window that plays them, whichever of its controls has
// the focus.

#include "controls/NoteKeys.h"
#include "core/ViewRegistry.h"
#include "midi/VPianoView.h"
#include "support/ViewTestSupport.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PlayedKeys : ComputerKeyNotesView
{
    std::vector<int> codes;
    void PlayNoteON(int code) override { codes.push_back(code); }
};

// A window like the bank and genetics windows: a list whose rows begin with
// note letters (so its keyboard search would jump on them), a button and a
// name field.
class NoteKeyWindow : public ::testing::Test
{
protected:
    TestViews::SetAside<ComputerKeyNotesView> aside;
    PlayedKeys played;
    Views::Registration<ComputerKeyNotesView> registration{&played};
    QWidget window;
    QTableWidget *list = new QTableWidget(4, 1);
    QPushButton *button = new QPushButton(QStringLiteral("Edit"));
    QLineEdit *field = new QLineEdit;

    void SetUp() override
    {
        const char *rows[] = {"alpha", "zeta", "sigma", "xray"};
        for (int row = 0; row < 4; ++row)
            list->setItem(row, 0, new QTableWidgetItem(QLatin1String(rows[row])));
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(button);
        layout->addWidget(field);
        NoteKeys::playIn(&window);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        list->setCurrentCell(0, 0);
    }
};

} // namespace

TEST_F(NoteKeyWindow, NoteKeysPlayWhateverHasTheFocusAndGoNoFurther)
{
    QSignalSpy clicks(button, &QPushButton::clicked);
    struct Case
    {
        QWidget *focus;
        Qt::Key key;
        int code;
    };
    const Case cases[] = {
        {list, Qt::Key_Z, 'z'},     {list, Qt::Key_S, 's'},   {list, Qt::Key_X, 'x'}, {list, Qt::Key_Space, ' '},
        {list, Qt::Key_P, 'p'},     {button, Qt::Key_Space, ' '}, {button, Qt::Key_M, 'm'},
        {&window, Qt::Key_U, 'u'},
    };
    for (const Case &c : cases) {
        played.codes.clear();
        c.focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        QTest::keyClick(c.focus, c.key);
        EXPECT_EQ(played.codes, std::vector<int>{c.code}) << c.focus->metaObject()->className() << " " << char(c.code);
        // The list's keyboard search never saw the key.
        EXPECT_EQ(list->currentRow(), 0) << char(c.code);
    }
    EXPECT_EQ(clicks.count(), 0) << "the space bar played; it pressed no button";
}

TEST_F(NoteKeyWindow, OtherKeysAndTypedTextReachTheControls)
{
    // A key that plays nothing still searches the list.
    list->setCurrentCell(2, 0);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(played.codes.empty());

    // A name field types the note keys.
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("zs x"));
    EXPECT_EQ(field->text(), QStringLiteral("zs x"));
    EXPECT_TRUE(played.codes.empty());
}

TEST_F(NoteKeyWindow, ControlsAddedLaterPlayToo)
{
    auto *later = new QTableWidget(2, 1, &window);
    later->setEditTriggers(QAbstractItemView::NoEditTriggers);
    later->setItem(0, 0, new QTableWidgetItem(QStringLiteral("one")));
    later->setItem(1, 0, new QTableWidgetItem(QStringLiteral("zed")));
    later->show();
    later->setCurrentCell(0, 0);
    later->setFocus();
    QTest::keyClick(later, Qt::Key_Z);
    EXPECT_EQ(played.codes, std::vector<int>{'z'});
    EXPECT_EQ(later->currentRow(), 0);
}

TEST_F(NoteKeyWindow, AWindowOfItsOwnKeepsItsKeys)
{
    // A menu opened from the window takes its letters as it always does.
    QMenu menu(&window);
    menu.addAction(QStringLiteral("&Zoom"));
    QTest::keyClick(&menu, Qt::Key_Z);
    EXPECT_TRUE(played.codes.empty());
    // A window that did not hand itself over plays nothing.
    QWidget other;
    QTest::keyClick(&other, Qt::Key_Z);
    EXPECT_TRUE(played.codes.empty());
}
