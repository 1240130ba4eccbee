/*
 * Drives the program's small windows (question box, transparency popup, splash, about box,
 * transmit notice, preferences) through real Qt events and checks their layout, their answers and
 * what they leave in global state. Calls that open a modal box block until it closes, so a test
 * first queues a zero-delay timer that acts inside the box's own event loop and must end the box.
 * Answers come back through Declaration_Module::OKSelect, opacity through TransPar and preferences
 * through Pref_Control, so fixtures and tests put known values there first. Windows go away on a
 * later pass of the event loop, which is why tests wait for current() to become null.
 */
#include "app/About.h"
#include "app/MenuBars.h"
#include "banks/BankManagerShared.h"
#include "banks/MBANK.h"
#include "controls/ManagerGrid.h"
#include "controls/ButtonClass.h"
#include "dialogs/Intr.h"
#include "dialogs/MesQ.h"
#include "dialogs/MessageQuestion.h"
#include "dialogs/MsgTr.h"
#include "dialogs/PrefWin.h"
#include "files/PreferenceFile.h"
#include "files/ReplaceMarked.h"
#include "files/SettingsFile.h"
#include "platform/PlainMessages.h"
#include "dialogs/TransWin.h"
#include "editor/EditX.h"
#include "genetics/gui/Morpher.h"
#include "phantom/gui/PhantomWindows.h"
#include "snapshots/gui/SNAP.h"
#include "transfer/M_REC.h"
#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "support/LogCapture.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <gtest/gtest.h>

namespace {

// Runs action on the question box once it is open (inside its modal loop).
void whenBoxOpen(std::function<void(MesQ &)> action)
{
    // Must be queued before the call that opens the box, because that call does not return until
    // the box is closed. The action is captured by value, as this helper has long returned when
    // the timer fires.
    QTimer::singleShot(0, [action] {
        MesQ *box = MesQ::current();
        // A failed ASSERT leaves just this lambda: the action is skipped, while the test function
        // itself goes on.
        ASSERT_NE(box, nullptr);
        // The action has to end the box, by a button or by withdrawQuestion; otherwise the modal
        // loop keeps the test waiting.
        action(*box);
    });
}

bool waitFor(const std::function<bool()> &condition, int ms = 3000)
{
    // Events are processed while waiting, so timers, deferred deletions and window activation make
    // progress. Returns as soon as the condition holds, or false once ms milliseconds have passed.
    return QTest::qWaitFor(condition, ms);
}

class MessageBox : public ::testing::Test
{
protected:
    void SetUp() override { MesQ::install(); }
};

std::string buttonName(int index)
{
    // Names the test instances by position in cmdOK: 0 gives "Cancel", 1 gives "Ok" and anything
    // else "No". GoogleTest accepts only letters, digits and underscores here.
    return index == 0 ? "Cancel" : index == 1 ? "Ok" : "No";
}

struct ButtonCase
{
    // Position in the box's cmdOK array, which is not the order on the screen: No has index 2 but
    // stands between the other two.
    int index;
    // Value expected in OKSelect after the click.
    int answer;
};

// Inherits the fixture as well as the parameter, so MesQ::install() runs before each parameterised
// case too.
class MessageBoxButtons : public MessageBox, public ::testing::WithParamInterface<ButtonCase>
{
};

TEST_P(MessageBoxButtons, LeaveTheirIndex)
{
    // -1 is none of the expected answers 0, 1 and 2, so a click that stored nothing would fail the
    // check below.
    Declaration_Module::OKSelect = -1;
    // The lambda needs no capture because GetParam() is static; it is still valid inside the modal
    // loop, as the test is running.
    whenBoxOpen([](MesQ &box) { QTest::mouseClick(box.cmdOK[static_cast<size_t>(GetParam().index)], Qt::LeftButton); });
    ZZZZZ::MOKBox(QStringLiteral("Write the programs?"));
    EXPECT_EQ(Declaration_Module::OKSelect, GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MessageBoxButtons,
                         ::testing::Values(ButtonCase{0, 0}, ButtonCase{1, 1}, ButtonCase{2, 2}),
                         [](const auto &info) { return buttonName(info.param.index); });

TEST_F(MessageBox, LayoutPutsNoInTheMiddle)
{
    whenBoxOpen([](MesQ &box) {
        // The program's name, as its other message boxes carry, never the
        // bank browser's title.
        EXPECT_EQ(box.windowTitle(), QCoreApplication::applicationName());
        EXPECT_NE(box.windowTitle(), QStringLiteral("Rodev Sondrevik"));
        EXPECT_EQ(box.size(), QSize(327, 88));
        // The line break reaches the label unchanged, so two lines stay two lines.
        EXPECT_EQ(box.Label->text(), QStringLiteral("line one\nline two"));
        // The three lefts 43, 130 and 217 are 87 apart; with buttons 75 wide that leaves gaps of
        // 12. Index 2 comes before index 1 from left to right.
        EXPECT_EQ(box.cmdOK[0]->geometry(), QRect(43, 59, 75, 20));
        EXPECT_EQ(box.cmdOK[2]->geometry(), QRect(130, 59, 75, 20));
        EXPECT_EQ(box.cmdOK[1]->geometry(), QRect(217, 59, 75, 20));
        EXPECT_TRUE(box.cmdOK[1]->isDefault());
        // Ends the modal loop so that MqBOX below can return.
        box.cmdOK[0]->click();
    });
    ZZZZZ::MqBOX(QStringLiteral("line one\nline two"));
}

// Every question the program asks in the box, with the longest slot labels
// it can name, is shown whole: the box grows downwards with its text, as
// wide as ever, its buttons where they were above its bottom edge.
TEST_F(MessageBox, ShowsEveryQuestionOfTheProgramWhole)
{
    using namespace BankManagerShared;
    const QString program = ProgramShelf::word();
    const QString combo = ComboShelf::word();
    // Questions with a slot label or number use high values such as 127 and 128, as three digits
    // make the text longest. The boolean argument gives the two forms of the write question, so
    // both are measured.
    QStringList questions{
        ReplaceMarked::factoryPresetsQuestion(),
        writeReplaceQuestion(program, ProgramShelf::slotLabel(3, 127), ProgramShelf::slotLabel(3, 127), false),
        writeReplaceQuestion(program, ProgramShelf::slotLabel(3, 0), ProgramShelf::slotLabel(3, 127), true),
        writeReplaceQuestion(combo, ComboShelf::slotLabel(0, 127), ComboShelf::slotLabel(0, 127), false),
        writeReplaceQuestion(combo, ComboShelf::slotLabel(0, 0), ComboShelf::slotLabel(0, 127), true),
        dropQuestion(program, QStringLiteral("127"), QStringLiteral("128")),
        dropQuestion(combo, QStringLiteral("127"), QStringLiteral("128")),
        ProgramShelf::SortQuestion,
        ComboShelf::SortQuestion,
        NewBankQuestion,
        M_REC::TimeOutQuestion,
    };
    // Runs from -1 to 3, which adds five questions; -1 is a case of its own beside the banks 0 to
    // 3.
    for (int bank = -1; bank < 4; ++bank)
        questions << ReplaceMarked::initializeQuestion(bank);

    for (const QString &question : questions) {
        SCOPED_TRACE(question.toStdString());
        // Capturing the loop's question by reference is fine, since MqBOX returns within the same
        // pass of the loop.
        whenBoxOpen([&question](MesQ &box) {
            const QRect label = box.Label->geometry();
            EXPECT_EQ(box.Label->text(), question);
            EXPECT_EQ(label.left(), 7);
            EXPECT_EQ(label.top(), 5);
            EXPECT_EQ(label.width(), 316);
            // Measures the text as wrapped at the label's width. The height of 1000 is just room
            // to grow: boundingRect returns the space the text really takes, which must fit the
            // label.
            const QRect text = QFontMetrics(box.Label->font())
                                   .boundingRect(QRect(0, 0, label.width(), 1000), Qt::AlignCenter | Qt::TextWordWrap,
                                                 question);
            EXPECT_LE(text.width(), label.width());
            EXPECT_LE(text.height(), label.height());
            EXPECT_EQ(box.width(), 327);
            EXPECT_LE(label.bottom(), box.height());
            // Pairs of cmdOK index and left edge, in screen order: Cancel at 43, No at 130, OK at
            // 217.
            const std::pair<int, int> lefts[] = {{0, 43}, {2, 130}, {1, 217}};
            for (const auto &[index, left] : lefts) {
                const QRect button = box.cmdOK[static_cast<size_t>(index)]->geometry();
                EXPECT_EQ(button.size(), QSize(75, 20)) << index;
                EXPECT_EQ(button.left(), left) << index;
                EXPECT_GT(button.top(), label.bottom()) << index;
                // In the box of two lines the buttons start at 59 of a height of 88, so 29 above
                // the bottom edge. A taller box must keep that 29: at a height of 120, for
                // example, they would start at 91.
                EXPECT_EQ(box.height() - button.top(), 88 - 59) << index;
            }
            box.cmdOK[0]->click();
        });
        ZZZZZ::MqBOX(question);
    }
}

// A question naming outside text (a file, a port, a sound) with hostile line
// breaks or a word longer than the box is wide stays inside the box and on
// the screen: every line break counts, a long word breaks where the line
// ends, and a text too tall is cut with "..."; the question is still known
// by its own text.
TEST_F(MessageBox, KeepsHostileTextsInsideTheBoxAndOnTheScreen)
{
    // Joins the lines with the break between them and none at the end: three lines with "\r" give
    // "bank 1\rbank 2\rbank 3", and 100 lines hold 99 breaks.
    const auto lines = [](int count, const QString &lineBreak) {
        QStringList all;
        for (int i = 1; i <= count; ++i)
            all << QStringLiteral("bank %1").arg(i);
        return all.join(lineBreak);
    };
    const struct
    {
        const char *what;
        QString text;
    } cases[] = {
        {"100 lines ended by CR", lines(100, QStringLiteral("\r"))},
        {"100 lines ended by U+2028", lines(100, QChar(0x2028))},
        {"100 lines ended by U+2029", lines(100, QChar(0x2029))},
        {"a path of 150 characters",
         QStringLiteral("Replace \"/home/musician/%1.t4b\"?").arg(QString(150, QLatin1Char('x')))},
        {"one word of 2000 characters", QString(2000, QLatin1Char('W'))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        whenBoxOpen([&c](MesQ &box) {
            // question() must give the full text even where the label shows a shortened one,
            // because a question is taken back by comparing its text.
            EXPECT_EQ(box.question(), c.text);
            // The limit is asked for with the box itself, so the test does not depend on a fixed
            // screen size.
            EXPECT_LE(box.height(), PlainMessages::mostBoxHeight(&box));
            const QRect label = box.Label->geometry();
            EXPECT_EQ(label.width(), 316);
            // Measures what the label shows, not c.text, since a text that is too tall has been
            // cut. The height of 100000 leaves room for a hundred lines or a long broken word.
            const QRect text = QFontMetrics(box.Label->font())
                                   .boundingRect(QRect(0, 0, label.width(), 100000), Qt::AlignCenter | Qt::TextWordWrap,
                                                 box.Label->text());
            EXPECT_LE(text.width(), label.width());
            EXPECT_LE(text.height(), label.height());
            // However tall the text, the buttons must stay below it, or they would be covered.
            EXPECT_GT(box.cmdOK[1]->geometry().top(), label.bottom());
            // Closes the box without a button and shows at once that the full text still
            // identifies it. If it did not match, the box would stay open and MqBOX would not
            // return.
            ZZZZZ::withdrawQuestion(c.text);
        });
        ZZZZZ::MqBOX(c.text);
        EXPECT_EQ(MesQ::current(), nullptr);
    }
}

// Return presses OK, but Cancel where OK would replace or lose something.
TEST_F(MessageBox, ReturnPressesOkOrOnAQuestionThatReplacesCancel)
{
    const struct
    {
        const char *what;
        // Both ways of asking take one text and return nothing, so one loop can run them; they
        // differ in which button Return presses.
        std::function<void(const QString &)> ask;
        int answer;
    } cases[] = {
        {"a question", ZZZZZ::MOKBox, 1},
        {"a question that replaces", ZZZZZ::MqBOXReplacing, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // 2 is the answer of No, which neither case expects, so an answer left over from before
        // cannot pass for a key press that worked.
        Declaration_Module::OKSelect = 2;
        // The key goes to the box and not to a certain button, so the box's own choice of default
        // button decides the answer.
        whenBoxOpen([](MesQ &box) { QTest::keyClick(&box, Qt::Key_Return); });
        c.ask(QStringLiteral("Request again?"));
        EXPECT_EQ(Declaration_Module::OKSelect, c.answer);
    }
}

TEST_F(MessageBox, EscapeAndCloseAnswerNothing)
{
    // Starts from a non-zero answer so that the clearing done by MqBOX can be seen inside the box.
    Declaration_Module::OKSelect = 1;
    whenBoxOpen([](MesQ &box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        // Neither Escape nor a close request may end the box: without a button press the caller
        // would read 0, which is the same as Cancel.
        box.close();
        EXPECT_TRUE(box.isVisible());
        EXPECT_EQ(MesQ::current(), &box);
        // MqBOX cleared the answer before showing the box.
        EXPECT_EQ(Declaration_Module::OKSelect, 0);
        // A button does end the box, and its index 2 replaces the cleared answer.
        box.cmdOK[2]->click();
    });
    ZZZZZ::MqBOX(QStringLiteral("Replace?"));
    EXPECT_EQ(Declaration_Module::OKSelect, 2);
}

TEST_F(MessageBox, EachQuestionGetsAFreshBox)
{
    // Leaves answer 1 behind, which the second box then finds still in OKSelect.
    whenBoxOpen([](MesQ &box) { box.cmdOK[1]->click(); });
    ZZZZZ::MOKBox(QStringLiteral("first"));
    EXPECT_EQ(MesQ::current(), nullptr);
    whenBoxOpen([](MesQ &box) {
        // MOKBox keeps the previous answer while the box is open.
        EXPECT_EQ(Declaration_Module::OKSelect, 1);
        EXPECT_EQ(box.Label->text(), QStringLiteral("second"));
        box.cmdOK[0]->click();
    });
    ZZZZZ::MOKBox(QStringLiteral("second"));
    EXPECT_EQ(Declaration_Module::OKSelect, 0);
}

TEST_F(MessageBox, AQuestionTakenBackClosesItsBoxUnanswered)
{
    Declaration_Module::OKSelect = 1;
    // A QPointer turns null when the box is deleted, so the test can watch for the deletion
    // without touching a box that is gone.
    QPointer<MesQ> shown;
    // The reference to shown stays good because MqBOX blocks in the function that owns it.
    whenBoxOpen([&shown](MesQ &box) {
        shown = &box;
        // Another text takes nothing back.
        ZZZZZ::withdrawQuestion(QStringLiteral("Something else?"));
        EXPECT_TRUE(box.isVisible());
        ZZZZZ::withdrawQuestion(QStringLiteral("Request again?"));
    });
    ZZZZZ::MqBOX(QStringLiteral("Request again?"));
    // MqBOX set the answer to 0 on opening and taking the question back stores none, so the 1 from
    // before must not come back. A caller cannot tell this from Cancel by OKSelect alone.
    EXPECT_EQ(Declaration_Module::OKSelect, 0);
    // Closing and deleting are separate steps; waiting runs the event loop until the box is really
    // gone.
    ASSERT_TRUE(waitFor([&shown] { return shown.isNull(); }));
    EXPECT_EQ(MesQ::current(), nullptr);
    // With no box open it does nothing.
    ZZZZZ::withdrawQuestion(QStringLiteral("Request again?"));
}

TEST_F(MessageBox, AQuestionWhileABoxWaitsGetsItsOwnBox)
{
    whenBoxOpen([](MesQ &outer) {
        // Queued inside the outer box's loop but run by the loop of the inner box, which MOKBox
        // opens next. By then MesQ::current() must be the inner box.
        whenBoxOpen([&outer](MesQ &inner) {
            EXPECT_NE(&inner, &outer);
            EXPECT_EQ(inner.Label->text(), QStringLiteral("Data not received - request again?"));
            inner.cmdOK[1]->click();
        });
        ZZZZZ::MOKBox(QStringLiteral("Data not received - request again?"));
        // Closing the inner box has to return here with its own answer while the outer box is
        // still open.
        EXPECT_EQ(Declaration_Module::OKSelect, 1);
        EXPECT_TRUE(outer.isVisible());
        outer.cmdOK[2]->click();
    });
    ZZZZZ::MqBOX(QStringLiteral("Replace?"));
    // Both boxes write the same OKSelect, so the last one closed decides: first 1 from the inner
    // box, then 2 from the outer. A caller must read its answer before anything else asks a
    // question.
    EXPECT_EQ(Declaration_Module::OKSelect, 2);
}

class Transparency : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears the opacities kept by an earlier test; 0 in TransPar means that nothing is kept
        // for that index.
        Declaration_Module::initialize();
        bankManager.resize(300, 200);
        piano.resize(300, 200);
        bankManager.show();
        piano.show();
        popup = TransWin::accessor();
        // The target is dropped before the slider moves. With a target still set, going to 100
        // would change that window and be stored under its index.
        popup->FFF = nullptr;
        popup->Slider1->setValue(100);
    }
    // Hides the popup instead of deleting it, as the next test takes it from accessor() again and
    // resets it in SetUp.
    void TearDown() override { popup->hide(); }

    QWidget bankManager;
    QWidget piano;
    // Not owned by the fixture; it is what TransWin::accessor() hands out.
    TransWin *popup = nullptr;
};

TEST_F(Transparency, FirstUseLeavesTheWindowOpaque)
{
    popup->ShowMe(&bankManager, 7);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->size(), QSize(160, 35));
    // With 0 kept for index 7 the slider stays at the 100 from SetUp instead of jumping to 0,
    // which would make the window invisible.
    EXPECT_EQ(popup->Slider1->value(), 100);
    EXPECT_EQ(popup->StaticT->text(), QStringLiteral("100 %"));
    EXPECT_DOUBLE_EQ(bankManager.windowOpacity(), 1.0);
    // Showing the popup stores nothing; it takes a move of the slider to do so.
    EXPECT_EQ(Declaration_Module::TransPar[7], 0);
}

TEST_F(Transparency, SliderSetsOpacityAndRemembersIt)
{
    popup->ShowMe(&bankManager, 7);
    popup->Slider1->setValue(10);
    EXPECT_EQ(popup->StaticT->text(), QStringLiteral("10 %"));
    // Qt keeps a window's opacity in steps of 1/255, so 0.10 comes back as about 0.098. Hence the
    // tolerance of 0.01.
    EXPECT_NEAR(bankManager.windowOpacity(), 0.10, 0.01);
    popup->Slider1->setValue(40);
    EXPECT_NEAR(bankManager.windowOpacity(), 0.40, 0.01);
    // TransPar holds the percentage as a whole number, and the last move wins: 10 has been
    // replaced by 40.
    EXPECT_EQ(Declaration_Module::TransPar[7], 40);

    // The combo bank manager shares index 7 and is preset to 40 at once.
    QWidget comboManager;
    // A second window under the same index shows that the value belongs to the index and not to
    // the window it was set on.
    comboManager.show();
    popup->FFF = nullptr;
    popup->Slider1->setValue(100);
    // Guards the set-up: moving the slider to 100 without a target must have left the kept 40
    // alone, or the check of the preset would prove nothing.
    ASSERT_EQ(Declaration_Module::TransPar[7], 40);
    popup->ShowMe(&comboManager, 7);
    EXPECT_EQ(popup->Slider1->value(), 40);
    EXPECT_EQ(popup->StaticT->text(), QStringLiteral("40 %"));

    // The piano's index has nothing kept: the slider stays, its opacity too.
    popup->ShowMe(&piano, 9);
    // The slider still shows 40 from the window before, but since index 9 keeps 0 this is not
    // applied to the piano, which stays opaque.
    EXPECT_EQ(popup->Slider1->value(), 40);
    EXPECT_DOUBLE_EQ(piano.windowOpacity(), 1.0);
    EXPECT_EQ(Declaration_Module::TransPar[9], 0);
}

TEST_F(Transparency, WithoutTargetOnlyTheLabelChanges)
{
    popup->Slider1->setValue(55);
    EXPECT_EQ(popup->StaticT->text(), QStringLiteral("55 %"));
    // Goes through the whole array, so a value stored under a wrong index would be noticed too.
    for (int value : Declaration_Module::TransPar)
        EXPECT_EQ(value, 0);
}

TEST_F(Transparency, AGoneTargetIsForgotten)
{
    // Made on the heap because the test itself deletes it while the popup still has it as its
    // target.
    auto *target = new QWidget;
    target->show();
    popup->ShowMe(target, 9);
    delete target;
    // The slider must neither reach for the deleted window nor store 30 under index 9.
    popup->Slider1->setValue(30);
    EXPECT_EQ(Declaration_Module::TransPar[9], 0);
}

TEST_F(Transparency, HidesWhenAnotherWindowIsActivated)
{
    popup->ShowMe(&bankManager, 7);
    popup->activateWindow();
    // Activation is granted by the window system some time later. The popup has to be active
    // first, or it could not lose activation in the next step.
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup));
    bankManager.activateWindow();
    EXPECT_TRUE(waitFor([this] { return !popup->isVisible(); }));
    // The slider was never moved from 100, so hiding the popup must not alter the window.
    EXPECT_DOUBLE_EQ(bankManager.windowOpacity(), 1.0);
}

// Stand-ins for the windows the splash opens.
struct FakeBankBrowser : BankBrowserOpenerView
{
    // A count and not a flag, so that opening the window twice would be caught.
    int created = 0;
    void createBankBrowser() override { ++created; }
};

struct FakeEditor : EditorWindowOpenerView
{
    int shown = 0;
    void showEditorWindow() override { ++shown; }
};

class Splash : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registered before a test makes its splash, so the splash finds these counters instead of
        // real windows.
        browserRegistration.reset(&browser);
        editorRegistration.reset(&editor);
    }
    void TearDown() override
    {
        // The registrations go first, so nothing done while the splash closes can reach the fakes.
        browserRegistration.reset();
        editorRegistration.reset();
        if (Intr::current())
            Intr::current()->close();
        // Gives the event loop a short run, so that work left by the close is done before the next
        // test asks for a splash.
        QTest::qWait(1);
    }

    FakeBankBrowser browser;
    FakeEditor editor;
    // Declared after the fakes on purpose: members are destroyed in reverse order, so a
    // registration never outlives the object it points to.
    Views::Registration<BankBrowserOpenerView> browserRegistration;
    Views::Registration<EditorWindowOpenerView> editorRegistration;
};

TEST(SplashPlacement, CentresWithTheFractionDropped)
{
    // Half of 1024 - 557 = 467 is 233.5, which becomes 233.
    EXPECT_EQ(Intr::splashLeft(1024, 557), 233);
    EXPECT_EQ(Intr::splashLeft(1920, 557), 681);
    // On a screen narrower than the splash the result is negative: (500 - 557) / 2 is -28.5 and
    // becomes -28. The fraction is dropped towards zero; rounding down would give -29.
    EXPECT_EQ(Intr::splashLeft(500, 557), -28);
    // -0.5 becomes 0 by the same rule.
    EXPECT_EQ(Intr::splashLeft(556, 557), 0);
}

TEST_F(Splash, SixthTickOpensTheWindowsOnceAndCloses)
{
    Intr *splash = Intr::accessor();
    // A second call must return the splash that is already there, not start another one.
    EXPECT_EQ(Intr::accessor(), splash);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->Timer3->isActive());
    EXPECT_EQ(splash->Timer3->interval(), 300);
    EXPECT_EQ(splash->size(), QSize(557, 276));
    EXPECT_EQ(splash->Pic.size(), QSize(557, 276));
    EXPECT_TRUE(splash->Labver->text().startsWith(QStringLiteral("Version ")));
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);

    // From here the ticks are made by hand; a real one in between would upset the exact counts.
    splash->Timer3->stop();
    // The count jumps from 3 to 7 on the fourth tick, so nine is reached on the sixth tick and not
    // on the ninth.
    const int counts[] = {1, 2, 3, 7, 8};
    for (int count : counts) {
        splash->Timer3_Action();
        EXPECT_EQ(splash->g3, count);
        // The sum of both counters is zero only if neither window was opened, as neither count can
        // go down.
        EXPECT_EQ(browser.created + editor.shown, 0);
    }
    splash->Timer3_Action();
    EXPECT_EQ(browser.created, 1);
    EXPECT_EQ(editor.shown, 1);
    // With the timer still running, a further tick could open the windows a second time before the
    // splash is gone.
    EXPECT_FALSE(splash->Timer3->isActive());
    EXPECT_TRUE(waitFor([] { return Intr::current() == nullptr; }));
}

TEST_F(Splash, NinthCountWaitsUntilStartUpHasFinished)
{
    Intr *splash = Intr::accessor();
    splash->Timer3->stop();
    // The flag is static and so outlasts this splash; it is set back to false below, before the
    // tick that should open the windows.
    Intr::setStartUpRunning(true);
    // Eight ticks are two more than the six that normally suffice, so the splash is shown to hold
    // back for as long as start-up runs.
    for (int tick = 0; tick < 8; ++tick)
        splash->Timer3_Action();
    EXPECT_EQ(browser.created + editor.shown, 0);
    // The count waits at 8 and does not run on, so the first tick after start-up brings it to nine
    // and opens the windows.
    EXPECT_EQ(splash->g3, 8);
    Intr::setStartUpRunning(false);
    splash->Timer3_Action();
    EXPECT_EQ(browser.created, 1);
    EXPECT_EQ(editor.shown, 1);
    EXPECT_TRUE(waitFor([] { return Intr::current() == nullptr; }));
}

// The editor window comes first: the hidden bank browser is made once the
// editor's first paint is on the screen.
TEST_F(Splash, TheBankBrowserIsMadeOnceTheEditorWindowIsOnTheScreen)
{
    // Unlike FakeEditor this one has a real window and names it through editorWindow(), which
    // gives the splash something whose painting it can wait for.
    struct ShownEditor : EditorWindowOpenerView
    {
        QWidget window;
        void showEditorWindow() override
        {
            window.resize(300, 200);
            window.show();
        }
        QWidget *editorWindow() override { return &window; }
    } shown;
    // Takes the place of the counting editor that SetUp registered.
    editorRegistration.reset(&shown);
    // -1 stands for "not painted yet". It can't be mistaken for a count of browsers, which starts
    // at 0.
    int createdAtFirstPaint = -1;
    struct Painted : QObject
    {
        int *createdAtFirstPaint;
        const FakeBankBrowser *browser;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Notes the number of browsers at the first paint and ignores later ones, because by
            // then the browser may rightly exist.
            if (event->type() == QEvent::Paint && *createdAtFirstPaint < 0)
                *createdAtFirstPaint = browser->created;
            // False lets the event go on to the window, so it is painted as usual.
            return false;
        }
    } painted;
    painted.createdAtFirstPaint = &createdAtFirstPaint;
    painted.browser = &browser;
    // Installed while the window is still hidden, so the first paint cannot be missed.
    shown.window.installEventFilter(&painted);

    Intr *splash = Intr::accessor();
    splash->Timer3->stop();
    for (int tick = 0; tick < 6; ++tick)
        splash->Timer3_Action();
    EXPECT_TRUE(shown.window.isVisible());
    // The sixth tick shows the editor but must return without having made the browser.
    EXPECT_EQ(browser.created, 0);
    ASSERT_TRUE(waitFor([this] { return browser.created == 1; }, 3000));
    // Painted first, with no browser made yet.
    EXPECT_EQ(createdAtFirstPaint, 0);
    EXPECT_TRUE(waitFor([] { return Intr::current() == nullptr; }));
}

TEST_F(Splash, TimerOpensTheWindowsAfterAboutTwoSeconds)
{
    // On the offscreen platform windows can be transparent.
    Intr *splash = Intr::accessor();
    EXPECT_TRUE(splash->cg);
    EXPECT_TRUE(splash->testAttribute(Qt::WA_TranslucentBackground));
    // Six ticks of 300 ms make 1.8 seconds; waiting up to 4 seconds leaves room for a slow
    // machine.
    EXPECT_TRUE(waitFor([this] { return editor.shown == 1; }, 4000));
    // FakeEditor shows no window that could be painted, so the browser is expected to be there as
    // soon as the editor is.
    EXPECT_EQ(browser.created, 1);
    EXPECT_TRUE(waitFor([] { return Intr::current() == nullptr; }));
}

// Run under the minimal platform (see CMakeLists.txt), where windows cannot be
// transparent. The first start says so, once the settings are read; every
// later one (the settings keep that it was said) only logs it.
TEST_F(Splash, OpaqueWhereTheWindowSystemCannotShowTransparency)
{
    if (QGuiApplication::platformName() != QLatin1String("minimal"))
        GTEST_SKIP() << "needs the minimal platform";
    // Starts from fresh settings, in which the notice has not been given yet.
    ZZZZZ::initializeSettings();
    QStringList messages;
    // Notes and accepts the message box if one is open when the timer fires, and does nothing
    // otherwise. It is therefore also used where no box is expected.
    auto answerBox = [&messages] {
        QTimer::singleShot(0, [&messages] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                messages << box->text();
                box->accept();
            }
        });
    };
    answerBox();
    Intr *splash = Intr::accessor();
    // Runs the queued answer now, while no box is open, so it cannot be left over for the part
    // that follows.
    QApplication::processEvents();
    EXPECT_TRUE(messages.isEmpty()) << "nothing is said before the settings are read";
    // Queued again beforehand, as the box opened by tellIfOpaque() blocks until it is accepted.
    answerBox();
    splash->tellIfOpaque();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Couldn't make window transparent")});
    EXPECT_TRUE(ZZZZZ::TransparencyNoticeGiven);
    {
        // Set up after the first notice and limited to this block, so it holds what the second
        // call logs and nothing from before.
        TestSupport::LogCapture log("rodev.app");
        answerBox();
        splash->tellIfOpaque();
        // A wrongly opened box would have been noted by the queued answer; processing events makes
        // sure that it has run before the count is checked.
        QApplication::processEvents();
        EXPECT_EQ(messages.size(), 1) << "said once";
        ASSERT_EQ(log.messages().size(), 1);
        EXPECT_TRUE(log.messages().first().startsWith(QStringLiteral("Couldn't make window transparent")));
    }
    // Puts the settings back, so the notice given here does not count for tests that follow.
    ZZZZZ::initializeSettings();
    EXPECT_FALSE(splash->cg);
    EXPECT_FALSE(splash->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(splash->Pic.size(), QSize(557, 276));
    EXPECT_TRUE(splash->Timer3->isActive());
    // Without transparency the splash must still go on to open the editor.
    EXPECT_TRUE(waitFor([this] { return editor.shown == 1; }, 4000));
}

TEST(AboutBox, OkCloses)
{
    About *box = About::accessor();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->size(), QSize(570, 356));
    EXPECT_TRUE(box->Labver->text().startsWith(QStringLiteral("Oskavell Version: ")));
    EXPECT_EQ(box->Butt->Caption(), QStringLiteral("OK"));
    // Clicks at a given point inside the button instead of at its centre.
    QTest::mouseClick(box->Butt, Qt::LeftButton, {}, QPoint(30, 9));
    EXPECT_TRUE(waitFor([] { return About::current() == nullptr; }));
}

TEST(AboutBox, ClosesShortlyAfterLosingTheFront)
{
    About *box = About::accessor();
    // Calls the handler directly, so the test does not depend on the window system moving the
    // focus.
    box->Event_Deactivate();
    EXPECT_TRUE(box->Timer1->isActive());
    // A single shot closes the box once; the delay of 100 ms means that it is still there when the
    // handler returns.
    EXPECT_TRUE(box->Timer1->isSingleShot());
    EXPECT_EQ(box->Timer1->interval(), 100);
    EXPECT_TRUE(waitFor([] { return About::current() == nullptr; }, 1000));
}

TEST(AboutBox, ModalBoxReturnsWhenClosed)
{
    // Has to be queued first: showModal() returns only when the box is closed, and this click
    // closes it.
    QTimer::singleShot(0, [] {
        About *box = About::current();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isModal());
        QTest::mouseClick(box->Butt, Qt::LeftButton, {}, QPoint(30, 9));
    });
    About::showModal();
    EXPECT_TRUE(waitFor([] { return About::current() == nullptr; }));
}

// Stands for the computer's web browser: takes the addresses opened.
class PageOpener : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    // Called by name through Qt's meta-object system, so renaming this slot or changing its
    // parameter also needs a change where the handler is set.
    void open(const QUrl &url) { opened << url; }
};

// The help commands open the program's web page with the computer's web
// browser; with none to start, a message says which command failed, on which
// address and why, instead of nothing at all.
TEST(HelpPage, OpensInTheWebBrowserOrSaysWhyNot)
{
    // An empty folder that serves as the whole PATH, so no program can be found there.
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // No browser: nothing on the path to open a page with.
    const QByteArray path = qgetenv("PATH");
    // qgetenv gives a null array for a variable that is not set, unlike one set to an empty text.
    // The end of the test uses that to restore only what was there.
    const QByteArray browser = qgetenv("BROWSER");
    const QByteArray defaultBrowser = qgetenv("DEFAULT_BROWSER");
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    qputenv("PATH", scratch.path().toLocal8Bit());
    PageOpener browserThere;
    struct Case
    {
        // Name under which AppMenuHandlers knows the command.
        const char *item;
        bool withBrowser;
        const char *message; // "" for none
    };
    const Case cases[] = {
        {"HelpHelpOnLine", false,
         "Help On Line could not open https://rodev.example.org/: no web browser could be started on this "
         "computer. Open the address in a web browser yourself."},
        {"HelpDovorovMacHelp", false,
         "Rodev Help could not open https://rodev.example.org/: no web browser could be started on this "
         "computer. Open the address in a web browser yourself."},
        {"HelpHelpOnLine", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.withBrowser ? " with a browser" : " without a browser"));
        // The handler is set for https, the scheme of the page, and receives the address in place
        // of a browser.
        if (c.withBrowser)
            QDesktopServices::setUrlHandler(QStringLiteral("https"), &browserThere, "open");
        QStringList said;
        QStringList titles;
        // Captures said and titles by reference. It runs in the message's own loop or at the
        // latest in processEvents() below, while both still exist.
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                said << box->text();
                titles << box->windowTitle();
                box->accept();
            }
        });
        // Checks the name first, so a renamed command fails clearly here and not as a missing
        // message.
        ASSERT_TRUE(AppMenuHandlers::has(QString::fromLatin1(c.item)));
        AppMenuHandlers::run(QString::fromLatin1(c.item));
        QApplication::processEvents();
        // An empty expected text starts with the terminating zero, which makes this false and
        // selects the check that no message came.
        if (*c.message) {
            EXPECT_EQ(said, QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(titles.size(), 1);
        } else {
            EXPECT_TRUE(said.isEmpty()) << said.join(u'\n').toStdString();
            // One address is expected in all, as a single case uses the handler.
            EXPECT_EQ(browserThere.opened, QList<QUrl>{QUrl(QStringLiteral("https://rodev.example.org/"))});
        }
        // The handler is global to the application, so it is taken away after each case.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
    // The environment belongs to the whole process, so later tests would otherwise run with the
    // empty PATH.
    qputenv("PATH", path);
    if (!browser.isNull())
        qputenv("BROWSER", browser);
    if (!defaultBrowser.isNull())
        qputenv("DEFAULT_BROWSER", defaultBrowser);
}

TEST(TransmitNotice, ShowsTheSlotsAndIsGoneWhenClosed)
{
    // Kept to compare with later calls: accessor() must go on returning this notice for as long as
    // it is open.
    MsgTr *notice = MsgTr::accessor();
    EXPECT_EQ(notice->Stat->text(), QStringLiteral("-"));
    EXPECT_EQ(notice->windowTitle(), QStringLiteral("-"));
    notice->Stat->setText(QStringLiteral("Transmitting..."));
    notice->show();
    // Each slot number replaces the one before, so 6 is what remains.
    for (int slot : {4, 5, 6}) {
        MsgTr::accessor()->Stat->setText(QStringLiteral("Transmitting... ") + QString::number(slot));
        EXPECT_EQ(MsgTr::accessor(), notice);
    }
    EXPECT_EQ(notice->Stat->text(), QStringLiteral("Transmitting... 6"));
    notice->close();
    EXPECT_TRUE(waitFor([] { return MsgTr::current() == nullptr; }));
    // After the close accessor() makes a new notice, which starts with "-" and not with the last
    // slot.
    EXPECT_EQ(MsgTr::accessor()->Stat->text(), QStringLiteral("-"));
    // Closes the notice that the line before has just made.
    MsgTr::current()->close();
}

class Preferences : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Sends the preferences file to a temporary folder, so a test starts without a file and
        // leaves the user's own settings alone.
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        Pref_Module::initialize();
        // Gives the first preference a valid value, 1, which is its item 0.
        Pref_Module::Pref_Control[0] = 1;
    }
    void TearDown() override
    {
        if (PrefWin::current())
            PrefWin::current()->close();
        // Lets the close finish before the fixture's temporary folder is removed.
        QTest::qWait(1);
    }

    QByteArray fileContent() const
    {
        QFile file(ZZZZZ::preferencesFolder() + QStringLiteral("t4prf.ini"));
        // A file that is missing or cannot be opened reads as empty, so a comparison with expected
        // content fails in that case too.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(Preferences, OpenedAndClosedOnFirstRunWritesTheDefaults)
{
    PrefWin *window = PrefWin::accessor();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Preferences"));
    EXPECT_EQ(window->size(), QSize(492, 311));
    // Called directly because the values are loaded on activation, which the window system might
    // deliver late or not at all.
    window->Event_Activate();
    QTest::mouseClick(window->PushButton1, Qt::LeftButton);
    EXPECT_TRUE(waitFor([] { return PrefWin::current() == nullptr; }));
    // Six empty lines, then the three values of Pref_Control (1, 0, 0), then eighteen zeros: 27
    // lines in all.
    EXPECT_EQ(fileContent(), QByteArray("\n\n\n\n\n\n1\n0\n0\n") + QByteArray("0\n").repeated(18));
}

TEST_F(Preferences, ActivationShowsAndStoresTheValues)
{
    // 5 and 7 are out of range for their lists, while 1 is a proper choice for the second.
    Pref_Module::Pref_Control = {5, 1, 7};
    PrefWin *window = PrefWin::accessor();
    window->Event_Activate();
    EXPECT_EQ(window->ECcom[0]->currentText(), QStringLiteral("Scroll Up to Increase values"));
    // The first preference holds 1 or -1 and not an item number. Any value such as 5 that is not
    // one of its own ends up as shown here, and is written back at once.
    EXPECT_EQ(Pref_Module::Pref_Control[0], -1);
    EXPECT_EQ(window->ECcom[1]->currentText(), QStringLiteral("Linear - vertical motion"));
    // A value with no item of its number selects the first item.
    EXPECT_EQ(window->ECcom[2]->currentIndex(), 0);
    EXPECT_EQ(Pref_Module::Pref_Control[2], 0);
}

TEST_F(Preferences, AChoiceIsStoredAtOnce)
{
    PrefWin *window = PrefWin::accessor();
    window->Event_Activate();
    window->ECcom[1]->setCurrentIndex(1);
    // This list stores the item number itself, unlike the first one below.
    EXPECT_EQ(Pref_Module::Pref_Control[1], 1);
    window->ECcom[0]->setCurrentIndex(1);
    // For the first list item 1 is stored as -1 and item 0 as 1, so its index must not be written
    // to Pref_Control directly.
    EXPECT_EQ(Pref_Module::Pref_Control[0], -1);
    window->ECcom[0]->setCurrentIndex(0);
    EXPECT_EQ(Pref_Module::Pref_Control[0], 1);
    // -1 means that no item is selected; this is stored as 0, the first item, so no invalid number
    // gets into the file.
    window->ECcom[2]->setCurrentIndex(-1);
    EXPECT_EQ(Pref_Module::Pref_Control[2], 0);
    window->close();
    // Closing writes the file. After the six empty lines come 1, 1 and 0, the values left by the
    // steps above.
    EXPECT_TRUE(fileContent().startsWith("\n\n\n\n\n\n1\n1\n0\n"));
}

// The labels that show what came from outside (sound names from the synth or
// files, category names from the settings, port names) show it as text: a
// name holding "<b>" shows those characters.
TEST(OutsideText, LabelsShowItAsText)
{
    const struct
    {
        const char *what;
        // A function instead of a pointer, so a window is made when its turn comes and not while
        // the table is built.
        std::function<QLabel *()> label;
    } cases[] = {
        {"the program snapshots' status (a sound's name)", [] { return SNAP_P::accessor()->Stat; }},
        {"the phantom program window's status (a sound's name)", [] { return PhanPrg::accessor()->Stat; }},
        {"the morpher's line (two sounds' names)", [] { return Morpher::accessor()->MorphLabel; }},
        {"the program bank manager's category name", []() -> QLabel * { return MBANK::accessor()->CatN[5]; }},
        {"the editor's synth line (a port's name)", [] { return EditX::accessor()->SynthStatus; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QLabel *label = c.label();
        ASSERT_NE(label, nullptr);
        // A QLabel left at its default, Qt::AutoText, guesses from the content and would treat
        // such a name as markup.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
}

} // namespace

#include "ShellWindowsTest.moc"
