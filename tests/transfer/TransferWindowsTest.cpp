// The Receive, Transmit, Global Settings and OS update windows on the fake
// MIDI backend, offscreen.
#include "controls/PacedProgressBar.h"
#include "dialogs/MessageQuestion.h"
#include "core/BankLists.h"
#include "core/DumpMessages.h"
#include "core/DumpReceivers.h"
#include "core/ParameterRoads.h"
#include "core/PendingRequests.h"
#include "core/Selection.h"
#include "core/RecordNames.h"
#include "core/SlotMarks.h"
#include "core/SoundSenders.h"
#include "core/ZAD_Format.h"
#include "midi/EditBufferRequest.h"
#include "midi/MidiSenders.h"
#include "midi/PortLayer.h"
#include "midi/SendFailures.h"
#include "midi/gui/MIDI_IO.h"
#include "phantom/PhantomBanks.h"
#include "platform/PlainMessages.h"
#include "support/FakeFileDialogs.h"
#include "support/HostileTexts.h"
#include "support/MidiViewFakes.h"
#include "transfer/ADOSUP.h"
#include "transfer/Glb.h"
#include "transfer/GlobalParameters.h"
#include "transfer/M_REC.h"
#include "transfer/M_TRN.h"
#include "transfer/M_UP.h"
#include "transfer/OsUpdate.h"
#include "transfer/StatusText.h"
#include "transfer/TransferFakes.h"
#include "support/ViewTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

using namespace Declaration_Module;
using TestMidi::hex;
using TestSupport::runEventsFor;
using TestSupport::waitUntil;

namespace {

constexpr int Patience = 5000; // ms: the most any one wait may take
// The most a request may take to bring the time-out question: its reply's
// wait after it and after each time the window sent it again unasked.
constexpr int QuestionPatience = (M_REC::AutomaticRequests + 1) * M_REC::ReplyTimeoutMs + Patience;
// The same request, sent once and then again unasked before the question.
QList<QByteArray> sentUntilAsked(const QByteArray &request)
{
    return QList<QByteArray>(1 + M_REC::AutomaticRequests, request);
}

const QString TimeOutQuestion = QStringLiteral(
    "Data not received or received incomplete - request again? NO stops the receive, as Cancel does.");

// The system's question box, answered from a script: each question takes the
// next answer (none left: Cancel) after running the test's hook.
struct ScriptedQuestion : MessageQuestionView
{
    QStringList texts;
    QList<int> answers;
    std::function<void()> onAsk;
    void showQuestion(const QString &text) override
    {
        texts.append(text);
        if (onAsk)
            onAsk();
        OKSelect = answers.isEmpty() ? 0 : answers.takeFirst();
    }
};

struct RecordingBankLists : BankSlotView
{
    std::vector<std::pair<int, int>> programRows;
    std::vector<std::pair<int, int>> comboRows;
    void setProgramRow(int bank, int row, const QByteArray &, const QString &) override
    {
        programRows.emplace_back(bank, row);
    }
    void setComboRow(int bank, int row, const QByteArray &, const QString &) override
    {
        comboRows.emplace_back(bank, row);
    }
};

// Runs `step` every 10 ms in whatever event loop is running (a modal
// dialog's too) until it returns true or the object goes.
class Poller
{
public:
    explicit Poller(std::function<bool()> step, int intervalMs = 10)
        : m_step(std::move(step))
    {
        m_timer.setInterval(intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_step())
                m_timer.stop();
        });
        m_timer.start();
    }

private:
    std::function<bool()> m_step;
    QTimer m_timer;
};

// Presses a button from the event loop, not from the caller: a button that
// opens a modal window would otherwise hold the caller (a poller's timer,
// which cannot fire again while it runs) until that window closes.
void pressLater(QPushButton *button)
{
    QTimer::singleShot(0, button, [button] {
        if (!button->property("pressed").toBool()) {
            button->setProperty("pressed", true);
            button->click();
        }
    });
}

// Presses a button of the next message box that comes up, noting its text.
std::unique_ptr<Poller> answerMessageBox(QMessageBox::StandardButton button, QStringList *texts)
{
    return std::make_unique<Poller>([=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return false;
        texts->append(box->text());
        box->button(button)->click();
        return true;
    });
}

QByteArray programDump(int seed, int bank, int number)
{
    return ZZZZZ::Format_Rodev_Program(*TestRecords::patternProgram(seed), bank, number);
}

QByteArray comboDump(int seed, int number)
{
    return ZZZZZ::Format_Rodev_Combo(*TestRecords::patternCombo(seed), 0, number);
}

QByteArray asReceived(const QByteArray &data)
{
    return data.left(384) + QByteArray(16, '\0');
}

} // namespace

class TransferWindows : public TestMidi::MidiFixture
{
protected:
    ScriptedQuestion question;
    RecordingBankLists bankLists;
    std::optional<TestMidi::Registration<MessageQuestionView>> rq;
    std::optional<TestMidi::Registration<BankSlotView>> rl;

    void SetUp() override
    {
        MidiFixture::SetUp();
        // The Receive window registers itself in the fake's place.
        r11.reset();
        TestRecords::fillBanks();
        rq.emplace(&question);
        rl.emplace(&bankLists);
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MidiFixture::TearDown();
    }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // A001 is the current sound, and the editor holds it with an edit that
    // was sent nowhere.
    static void makeA001CurrentWithAnUnsentEdit()
    {
        Program_Module::CUR_CHANNEL = 0;
        Program_Module::Cur_SBn = 0;
        Program_Module::Cur_SPr = 0;
        T4_PRGE[0]->SetData(EVL_PROG[0][0]->Data);
        T4_PRGE[0]->Data[10] = static_cast<char>(T4_PRGE[0]->Data.at(10) ^ 0x11);
    }
    // What the current A001's slot and edit buffer held before late replies
    // came, to see that they changed nothing.
    struct A001Held
    {
        QByteArray slot = EVL_PROG[0][0]->Data;
        QByteArray editBuffer = T4_PRGE[0]->Data;
        void expectUnchanged() const
        {
            EXPECT_EQ(EVL_PROG[0][0]->Data, slot);
            EXPECT_EQ(T4_PRGE[0]->Data, editBuffer);
        }
    };
    // A round of late replies over A001, current with an unsent edit: no
    // request waits, and neither the synth nor the monitor has heard anything.
    A001Held beginLateRepliesOverA001()
    {
        Program_Module::forgetPendingRequests();
        world->clearSent();
        monitor.notes.clear();
        makeA001CurrentWithAnUnsentEdit();
        return {};
    }
    // A transmit of Program Bank A, started, whose ticks the test gives by
    // hand (Timer1_Action).
    static M_TRN *startTransmitOfBankA()
    {
        MIDI_Module::Receive_TYPE = 1;
        ZAD_Format::Format_Program_Bank(0, true);
        M_TRN *w = M_TRN::accessor();
        w->Show();
        w->StartCom->click();
        w->Timer1->stop();
        return w;
    }
};

// ---- Receive ----

TEST_F(TransferWindows, AProgramBankReceiveRunsRequestByRequest)
{
    MIDI_Module::Receive_TYPE = 3;
    M_REC *w = M_REC::accessor();
    w->Show();
    EXPECT_EQ(w->windowTitle(), "Receive");
    EXPECT_EQ(w->SType->text(), "Receive Program Bank");
    // Nothing is said before Start.
    EXPECT_EQ(w->Stat->text(), "");
    EXPECT_TRUE(toSynth().isEmpty());

    QTest::mouseClick(w->StartCom, Qt::LeftButton);
    EXPECT_TRUE(Program_Module::Receive_ON);
    EXPECT_EQ(toSynth(), (QList<QByteArray>{hex("F0 01 26 05 02 00 F7"), hex("F0 01 26 05 02 00 F7")}));
    EXPECT_EQ(w->Stat->text(), "Requesting Program Bank C");
    // The first request is watched as every later one is.
    EXPECT_TRUE(w->TimerREC->isActive());
    EXPECT_EQ(w->TimerREC->interval(), 1200);

    fromSynth(programDump(500, 2, 0));
    EXPECT_EQ(EVL_PROG[2][0]->Data, asReceived(TestRecords::patternProgram(500)->Data));
    EXPECT_EQ(w->Stat->text(), "Receiving Programs C : 1");
    EXPECT_EQ(w->PBar->value(), 1);
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_TRUE(w->Timer1->isSingleShot());
    EXPECT_EQ(w->Timer1->interval(), 10);
    EXPECT_FALSE(w->TimerREC->isActive());
    // The answer to the second request for program 0 comes late: dropped.
    fromSynth(programDump(501, 2, 0));
    EXPECT_EQ(EVL_PROG[2][0]->Data, asReceived(TestRecords::patternProgram(500)->Data));
    EXPECT_EQ(w->PBar->value(), 1);

    for (int n = 1; n < 128; ++n) {
        ASSERT_TRUE(waitUntil([&] { return toSynth().size() == n + 2; }, Patience)) << n;
        ASSERT_EQ(toSynth().last(), hex("F0 01 26 05 02 00 F7").replace(5, 1, QByteArray(1, static_cast<char>(n))));
        EXPECT_TRUE(w->TimerREC->isActive());
        fromSynth(programDump(500 + n, 2, n));
    }
    // The last reply ends the receive and closes the window.
    EXPECT_EQ(M_REC::current(), nullptr);
    EXPECT_FALSE(Program_Module::Receive_ON);
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 0);
    for (int n = 0; n < 128; ++n)
        ASSERT_EQ(EVL_PROG[2][static_cast<size_t>(n)]->Data, asReceived(TestRecords::patternProgram(500 + n)->Data));
    EXPECT_EQ(bankLists.programRows.size(), 128u);
    runEventsFor(50);
    EXPECT_EQ(toSynth().size(), 129);
}

// A receive over slots that hold sounds only the computer has asks at Start;
// Cancel sends nothing and keeps every sound and mark, OK receives.
TEST_F(TransferWindows, AReceiveOverMarkedSlotsAsksFirst)
{
    const struct
    {
        const char *what;
        int type;
        const char *question;
        QByteArray firstRequest;
    } cases[] = {
        {"Program Bank D", 4,
         "12 slots of Program Bank D hold sounds changed on the computer and not sent to the synth. Replace them?",
         hex("F0 01 26 05 03 00 F7")},
        {"all data", 7,
         "12 slots of Program Bank D and 3 slots of the Combo Bank hold sounds changed on the computer and not sent "
         "to the synth. Replace them?",
         hex("F0 01 26 05 00 00 F7")},
        {"the combo bank", 9,
         "3 slots of the Combo Bank hold sounds changed on the computer and not sent to the synth. Replace them?",
         hex("F0 01 26 21 00 F7")},
        {"Program Bank B, without marks", 2, nullptr, hex("F0 01 26 05 01 00 F7")},
    };
    for (int slot = 0; slot < 12; ++slot)
        SlotMarks::setProgramMark(3, slot, true);
    for (int slot = 0; slot < 3; ++slot)
        SlotMarks::setComboMark(0, slot, true);
    const QByteArray markedSound = EVL_PROG[3][4]->Data;
    for (const auto &c : cases) {
        for (const bool ok : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (ok ? ", OK" : ", Cancel"));
            FakeFileDialogs dialogs;
            dialogs.answers = {ok};
            world->clearSent();
            MIDI_Module::Receive_TYPE = c.type;
            M_REC *w = M_REC::accessor();
            w->Show();
            w->StartCom->click();
            EXPECT_EQ(dialogs.questions, c.question ? QStringList{QString::fromLatin1(c.question)} : QStringList());
            const bool receives = ok || !c.question;
            EXPECT_EQ(Program_Module::Receive_ON, receives);
            EXPECT_EQ(toSynth().isEmpty(), !receives);
            if (receives) {
                EXPECT_EQ(toSynth().first(), c.firstRequest);
            } else {
                EXPECT_EQ(w->Stat->text(), "Nothing received: the marked slots were kept.");
            }
            // Cancel leaves the window open, with Start to try again.
            EXPECT_EQ(M_REC::current(), w);
            w->close();
            settle();
            EXPECT_EQ(SlotMarks::markedCount(), 15);
            EXPECT_EQ(EVL_PROG[3][4]->Data, markedSound);
        }
    }
}

TEST_F(TransferWindows, ATimeOutAsksAndOkRequestsTheSameItemAgain)
{
    MIDI_Module::Receive_TYPE = 9;
    M_REC *w = M_REC::accessor();
    w->Show();
    EXPECT_EQ(w->SType->text(), "Receive Combo Bank");
    question.answers = {1};
    w->StartCom->click();
    ASSERT_EQ(toSynth(), QList<QByteArray>{hex("F0 01 26 21 00 F7")});
    EXPECT_EQ(w->Stat->text(), "Requesting Combo Bank ");

    ASSERT_TRUE(waitUntil([&] { return question.texts.size() == 1; }, QuestionPatience));
    EXPECT_EQ(question.texts.first(), TimeOutQuestion);
    EXPECT_EQ(toSynth(), sentUntilAsked(hex("F0 01 26 21 00 F7")) + QList<QByteArray>{hex("F0 01 26 21 00 F7")});
    EXPECT_TRUE(w->TimerREC->isActive());
    EXPECT_TRUE(Program_Module::Receive_ON);

    fromSynth(comboDump(7, 0));
    EXPECT_EQ(TRT_COMB[0][0]->Data, TestRecords::patternCombo(7)->Data);
    EXPECT_EQ(w->Stat->text(), "Receiving Combo  : 1");
    ASSERT_TRUE(waitUntil([&] { return toSynth().size() == M_REC::AutomaticRequests + 3; }, Patience));
    EXPECT_EQ(toSynth().last(), hex("F0 01 26 21 01 F7"));
}

// A reply lost on the way (an interruption of the server, a busy synth): the
// window asks for the same item again by itself, after the reply's wait, up
// to AutomaticRequests times, and asks the user only when all of them went
// unanswered. Each item is stored once, and the bar counts it once.
TEST_F(TransferWindows, ALostReplyIsAskedForAgainUnaskedBeforeTheQuestion)
{
    for (int lost = 1; lost <= M_REC::AutomaticRequests; ++lost) {
        SCOPED_TRACE(testing::Message() << lost << " replies lost");
        world->clearSent();
        question.texts.clear();
        MIDI_Module::Receive_TYPE = 9;
        M_REC *w = M_REC::accessor();
        w->Show();
        w->StartCom->click();
        const QByteArray first = hex("F0 01 26 21 00 F7");
        ASSERT_TRUE(waitUntil([&] { return toSynth().size() == lost + 1; }, QuestionPatience));
        EXPECT_EQ(toSynth(), QList<QByteArray>(lost + 1, first));
        EXPECT_TRUE(question.texts.isEmpty());
        EXPECT_EQ(w->PBar->value(), 0);
        // The reply to the last one comes, and a late one to an earlier one too.
        fromSynth(comboDump(40, 0));
        fromSynth(comboDump(41, 0));
        EXPECT_EQ(TRT_COMB[0][0]->Data, TestRecords::patternCombo(40)->Data);
        EXPECT_EQ(w->PBar->value(), 1);
        ASSERT_TRUE(waitUntil([&] { return toSynth().size() == lost + 2; }, Patience));
        EXPECT_EQ(toSynth().last(), hex("F0 01 26 21 01 F7"));
        fromSynth(comboDump(42, 1));
        EXPECT_EQ(w->PBar->value(), 2);
        EXPECT_TRUE(question.texts.isEmpty());
        w->close();
        settle();
    }
    // After a stored reply the next item has its own tries again.
    world->clearSent();
    MIDI_Module::Receive_TYPE = 9;
    M_REC *w = M_REC::accessor();
    w->Show();
    w->StartCom->click();
    ASSERT_TRUE(waitUntil([&] { return toSynth().size() == 3; }, QuestionPatience));
    fromSynth(comboDump(43, 0));
    ASSERT_TRUE(waitUntil([&] { return question.texts.size() == 1; }, QuestionPatience));
    EXPECT_EQ(toSynth(), QList<QByteArray>(3, hex("F0 01 26 21 00 F7")) + sentUntilAsked(hex("F0 01 26 21 01 F7")));
    EXPECT_EQ(w->PBar->value(), 1);
}

// NO or Cancel at the time-out question stops the receive where it is, and
// the status line says so and names the item that did not come.
TEST_F(TransferWindows, CancelOrNoOnTheTimeOutEndsTheReceiveCleanly)
{
    const struct
    {
        int answer;
        int type;
        int replies; // items the synth answers before it falls silent
        QByteArray firstRequest;
        QString stopped;
    } cases[] = {
        {0, 7, 0, hex("F0 01 26 05 00 00 F7"), QStringLiteral("Stopped: Program A001 was not received.")},
        {2, 9, 2, hex("F0 01 26 21 00 F7"), QStringLiteral("Stopped: Combo 003 was not received.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer << ", kind " << c.type);
        world->clearSent();
        question.texts.clear();
        question.answers = {c.answer};
        // The round before left requests never answered: none waits now.
        Program_Module::forgetPendingRequests();
        MIDI_Module::Receive_TYPE = c.type;
        M_REC *w = M_REC::accessor();
        w->Show();
        w->StartCom->click();
        for (int n = 0; n < c.replies; ++n) {
            ASSERT_TRUE(waitUntil([&] { return toSynth().size() == n + 1; }, Patience)) << n;
            fromSynth(comboDump(n, n));
        }
        ASSERT_TRUE(waitUntil([&] { return question.texts.size() == 1; }, QuestionPatience));

        EXPECT_FALSE(Program_Module::Receive_ON);
        EXPECT_FALSE(Program_Module::isRequestInFlight());
        EXPECT_FALSE(w->Timer1->isActive());
        EXPECT_FALSE(w->TimerREC->isActive());
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->StartCom->isEnabled());
        EXPECT_EQ(w->Stat->text(), c.stopped);
        EXPECT_EQ(MIDI_Module::Receive_TYPE, c.type);
        // No further request and no further question.
        const qsizetype sent = 1 + c.replies + M_REC::AutomaticRequests;
        runEventsFor(1400);
        EXPECT_EQ(toSynth().size(), sent);
        EXPECT_EQ(question.texts.size(), 1);

        // Start works again from the first request.
        question.answers = {0};
        w->StartCom->click();
        EXPECT_TRUE(Program_Module::Receive_ON);
        EXPECT_EQ(toSynth().size(), sent + 1);
        EXPECT_EQ(toSynth().last(), c.firstRequest);
        EXPECT_NE(w->Stat->text(), c.stopped);
        // Where the stopped receive had asked for that first item (the synth
        // was off: its requests were lost), the replies that come first are
        // taken for those requests all the same and change nothing; as each
        // may have been the new receive's own, it asks for its item again,
        // until one must be its own.
        const qsizetype stoppedRequests = c.replies == 0 ? sent : 0;
        auto reply = [&] { fromSynth(c.type == 9 ? comboDump(9, 0) : programDump(9, 0, 0)); };
        const int bar = w->PBar->value();
        for (qsizetype n = 0; n < stoppedRequests; ++n)
            reply();
        EXPECT_EQ(w->PBar->value(), bar);
        EXPECT_EQ(toSynth().size(), sent + 1 + stoppedRequests);
        reply();
        EXPECT_EQ(w->PBar->value(), 1);
        w->PushButton1->click();
        settle();
    }
}

// The time-out question as a box that waits for its answer.
class RequestAgainQuestion : public TransferWindows
{
protected:
    TestTransfer::WaitingQuestion waiting;

    void SetUp() override
    {
        TransferWindows::SetUp();
        rq.reset();
        rq.emplace(&waiting);
    }
    M_REC *startCombos()
    {
        MIDI_Module::Receive_TYPE = 9;
        M_REC *w = M_REC::accessor();
        w->Show();
        w->StartCom->click();
        return w;
    }
};

TEST_F(RequestAgainQuestion, NothingIsSentWhileItIsOpenAndOkAsksForTheSameItemAgain)
{
    waiting.answerAfterMs = 400;
    qsizetype sentWhenOpen = -1;
    waiting.whenOpen = [&] { sentWhenOpen = toSynth().size(); };
    startCombos();
    ASSERT_TRUE(waitUntil([&] { return !waiting.asked.isEmpty(); }, QuestionPatience));
    EXPECT_EQ(sentWhenOpen, 1 + M_REC::AutomaticRequests);
    EXPECT_EQ(waiting.asked, QStringList{TimeOutQuestion});
    ASSERT_TRUE(waitUntil([&] { return toSynth().size() == M_REC::AutomaticRequests + 2; }, Patience));
    EXPECT_EQ(toSynth(), sentUntilAsked(hex("F0 01 26 21 00 F7")) + QList<QByteArray>{hex("F0 01 26 21 00 F7")});
    EXPECT_EQ(waiting.withdrawn, 0);
}

TEST_F(RequestAgainQuestion, ALateReplyTakesItBackAndTheReceiveGoesOn)
{
    qsizetype sentWhenWithdrawn = -1;
    waiting.whenOpen = [&] { fromSynth(comboDump(7, 0)); };
    waiting.whenWithdrawn = [&] { sentWhenWithdrawn = toSynth().size(); };
    M_REC *w = startCombos();
    ASSERT_TRUE(waitUntil([&] { return toSynth().size() == M_REC::AutomaticRequests + 2; }, QuestionPatience));
    EXPECT_EQ(waiting.withdrawn, 1);
    EXPECT_EQ(sentWhenWithdrawn, 1 + M_REC::AutomaticRequests) << "the next request waited for the question";
    EXPECT_EQ(TRT_COMB[0][0]->Data, TestRecords::patternCombo(7)->Data);
    // The next item, not the one the question was about.
    EXPECT_EQ(toSynth(), sentUntilAsked(hex("F0 01 26 21 00 F7")) + QList<QByteArray>{hex("F0 01 26 21 01 F7")});
    EXPECT_TRUE(w->TimerREC->isActive());
    EXPECT_TRUE(Program_Module::Receive_ON);
}

TEST_F(RequestAgainQuestion, TheLastReplyComingLateEndsTheReceiveAndTakesItBack)
{
    M_REC *w = startCombos();
    for (int n = 0; n < 127; ++n) {
        ASSERT_TRUE(waitUntil([&] { return toSynth().size() == n + 1; }, Patience)) << n;
        fromSynth(comboDump(n, n));
    }
    ASSERT_TRUE(waitUntil([&] { return toSynth().size() == 128; }, Patience));
    waiting.whenOpen = [&] { fromSynth(comboDump(127, 127)); };
    ASSERT_TRUE(waitUntil([&] { return M_REC::current() == nullptr; }, QuestionPatience));
    EXPECT_NE(w, M_REC::current());
    EXPECT_EQ(waiting.withdrawn, 1);
    EXPECT_FALSE(Program_Module::Receive_ON);
    runEventsFor(100);
    EXPECT_EQ(toSynth().size(), 128 + M_REC::AutomaticRequests);
}

TEST_F(RequestAgainQuestion, ASynthSlowerThanTheTimeOutIsAskedAboutOnceNotForEveryItem)
{
    // The first reply comes 300 ms after the question opened, every later one
    // 1.4 s after its request: later than the first time-out, sooner than
    // the slowest reply so far.
    waiting.whenOpen = [&] { QTimer::singleShot(300, [&] { fromSynth(comboDump(0, 0)); }); };
    int answered = 1;
    Poller slowSynth([&] {
        if (answered < 3 && toSynth().size() == answered + 1 + M_REC::AutomaticRequests) {
            const int n = answered++;
            QTimer::singleShot(1400, [this, n] { fromSynth(comboDump(n, n)); });
        }
        return answered == 3;
    });
    startCombos();
    ASSERT_TRUE(waitUntil([&] { return toSynth().size() == 4 + M_REC::AutomaticRequests; }, 3 * Patience));
    EXPECT_EQ(waiting.asked, QStringList{TimeOutQuestion});
    EXPECT_EQ(waiting.withdrawn, 1);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(TRT_COMB[0][static_cast<size_t>(n)]->Data, TestRecords::patternCombo(n)->Data) << n;
    EXPECT_EQ(toSynth().last(), hex("F0 01 26 21 03 F7"));
}

TEST_F(TransferWindows, AfterASlowReplyTheLaterRequestsOfTheReceiveAreWaitedForAsLong)
{
    using namespace std::chrono_literals;
    MIDI_Module::Receive_TYPE = 9;
    M_REC *w = M_REC::accessor();
    w->Show();
    w->StartCom->click();
    EXPECT_EQ(w->TimerREC->interval(), 1200);
    // How long each reply took, and how long the next request is waited for:
    // half as long again as the slowest reply so far, within 1.2 s and 6 s.
    const struct
    {
        std::chrono::milliseconds took;
        int waitMs;
    } cases[] = {{20ms, 1200}, {1000ms, 1500}, {1600ms, 2400}, {300ms, 2400}, {3000ms, 4500}, {9000ms, 6000}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.took.count());
        const auto left = MidiPlatform::MidiClock::now();
        world->injectAt(MidiPlatform::Input::Synth, comboDump(n, n), left + c.took);
        ++n;
        ASSERT_TRUE(waitUntil([&] { return toSynth().size() == n + 1; }, Patience));
        EXPECT_GE(w->TimerREC->interval(), c.waitMs);
        EXPECT_LE(w->TimerREC->interval(), c.waitMs + 50);
    }
    // A receive started again begins with the first time-out.
    w->StartCom->click();
    EXPECT_EQ(w->TimerREC->interval(), 1200);
}

// A synth slower than the reply's wait: its item is asked for again, and its
// first reply comes soon after the request asked again, as if that one's.
// Only the duplicates that follow show which request it answered: with each
// one the reply is timed from an earlier request, and the request in flight
// is waited for half as long again as that, from when it left, so that the
// next items are asked for once. The first item of a program bank is asked
// for twice from the start.
TEST_F(TransferWindows, DuplicatesTimeTheSynthsReplyFromTheRequestItAnswered)
{
    using namespace std::chrono_literals;
    using Clock = MidiPlatform::MidiClock;
    const struct
    {
        const char *name;
        int type;
        int sends; // the first item's requests before its reply comes
        std::chrono::milliseconds took;
        QByteArray first;
        QByteArray second;
        std::function<QByteArray(int seed, int item)> dump;
        QList<int> waitsMs; // the wait after each duplicate
    } rows[] = {
        {"a combo 1.8 s late", 9, 2, 1800ms, hex("F0 01 26 21 00 F7"), hex("F0 01 26 21 01 F7"),
         [](int seed, int item) { return comboDump(seed, item); }, {2700}},
        {"a program bank's first program 1.8 s late", 1, 3, 1800ms, hex("F0 01 26 05 00 00 F7"),
         hex("F0 01 26 05 00 01 F7"), [](int seed, int item) { return programDump(seed, 0, item); }, {2700, 2700}},
        {"a combo 3 s late", 9, 3, 3000ms, hex("F0 01 26 21 00 F7"), hex("F0 01 26 21 01 F7"),
         [](int seed, int item) { return comboDump(seed, item); }, {2700, 4500}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Program_Module::forgetPendingRequests();
        world->clearSent();
        MIDI_Module::Receive_TYPE = row.type;
        M_REC *w = M_REC::accessor();
        w->Show();
        const auto firstAsked = Clock::now();
        w->StartCom->click();
        ASSERT_TRUE(waitUntil([&] { return toSynth().size() == row.sends; }, QuestionPatience));
        ASSERT_EQ(toSynth(), QList<QByteArray>(row.sends, row.first));
        // The first reply: taken, and the next item asked for, waited for
        // as long as ever.
        const auto replied = Clock::now();
        world->injectAt(MidiPlatform::Input::Synth, row.dump(0, 0), firstAsked + row.took);
        ASSERT_TRUE(waitUntil([&] { return toSynth().size() == row.sends + 1; }, Patience));
        const auto secondLeft = Clock::now();
        EXPECT_EQ(toSynth().last(), row.second);
        EXPECT_EQ(w->PBar->value(), 1);
        EXPECT_EQ(w->replyWaitMs(), M_REC::ReplyTimeoutMs);
        for (int n = 0; n < row.waitsMs.size(); ++n) {
            SCOPED_TRACE(n + 1);
            fromSynth(row.dump(100 + n, 0));
            EXPECT_EQ(w->PBar->value(), 1);
            // Each request left a little after the test noted the time.
            EXPECT_GE(w->replyWaitMs(), row.waitsMs[n] - 300);
            EXPECT_LE(w->replyWaitMs(), row.waitsMs[n]);
            // The second item's request left after the reply came and before
            // it was seen sent: it is asked for again that long after it left.
            ASSERT_TRUE(w->TimerREC->isActive());
            const auto askedAgain = Clock::now() + std::chrono::milliseconds(w->TimerREC->remainingTime());
            EXPECT_GE(askedAgain, replied + std::chrono::milliseconds(w->replyWaitMs()) - 5ms);
            EXPECT_LE(askedAgain, secondLeft + std::chrono::milliseconds(w->replyWaitMs()) + 5ms);
        }
        EXPECT_EQ(toSynth().size(), row.sends + 1);
        w->close();
        settle();
    }
}

TEST_F(TransferWindows, WhereTheServiceTimesItsSendsTheNextRequestIsHandedOverAtOnceDueTenMsAfterTheReply)
{
    using namespace std::chrono_literals;
    world->timesSends = true;
    MIDI_Module::Receive_TYPE = 9;
    M_REC *w = M_REC::accessor();
    w->Show();
    w->StartCom->click();
    ASSERT_EQ(toSynth(), QList<QByteArray>{hex("F0 01 26 21 00 F7")});

    const auto arrived = MidiPlatform::MidiClock::now() - 3ms;
    world->injectAt(MidiPlatform::Input::Synth, comboDump(5, 0), arrived);
    // No timer of the GUI thread stands between the reply and the request.
    ASSERT_EQ(toSynth(), (QList<QByteArray>{hex("F0 01 26 21 00 F7"), hex("F0 01 26 21 01 F7")}));
    EXPECT_EQ(world->sent.last().due, arrived + 10ms);
    EXPECT_FALSE(w->Timer1->isActive());
    // Its time-out counts from when it leaves.
    EXPECT_TRUE(w->TimerREC->isActive());
    EXPECT_GE(w->TimerREC->interval(), 1200);
    EXPECT_LE(w->TimerREC->interval(), 1200 + 10);

    // Closing keeps a request that has not left from leaving.
    const int withdrawals = world->withdrawals;
    w->close();
    EXPECT_GT(world->withdrawals, withdrawals);
}

TEST_F(TransferWindows, ClosingEndsTheReceiveItsLateReplyChangesNothingAndLaterDumpsAreSingleDumps)
{
    Declarations::DebugOn = true;
    MIDI_Module::Receive_TYPE = 7;
    M_REC *w = M_REC::accessor();
    w->Show();
    EXPECT_EQ(w->SType->text(), "Receive All Rodev Data");
    w->StartCom->click();
    EXPECT_EQ(toSynth(), QList<QByteArray>{hex("F0 01 26 05 00 00 F7")});
    EXPECT_EQ(w->Stat->text(), "Requesting All Program Banks ");
    fromSynth(programDump(3, 0, 0));
    // Start again while running: the receive begins anew with one request awaited.
    w->StartCom->click();
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(toSynth().last(), hex("F0 01 26 05 00 00 F7"));

    w->close();
    EXPECT_EQ(M_REC::current(), nullptr);
    EXPECT_FALSE(Program_Module::Receive_ON);
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 0);
    settle();
    world->clearSent();
    runEventsFor(1400);
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_TRUE(question.texts.isEmpty());
    // The reply to the request the receive waited for still comes: it is
    // the stopped receive's own, and changes nothing.
    const A001Held held;
    fromSynth(programDump(4, 0, 0));
    held.expectUnchanged();
    EXPECT_EQ(monitor.notes,
              QStringList{"Program A001 was asked for by a receive that was stopped: this reply changes nothing."});
    // A dump that comes after it is an ordinary single dump.
    fromSynth(programDump(5, 0, 0));
    EXPECT_EQ(T4_PRGE[0]->Data, asReceived(TestRecords::patternProgram(5)->Data));
    EXPECT_EQ(EVL_PROG[0][0]->Data, asReceived(TestRecords::patternProgram(5)->Data));
    Declarations::DebugOn = false;
    // A new receive opens a fresh window.
    MIDI_Module::Receive_TYPE = 2;
    M_REC *fresh = M_REC::accessor();
    fresh->Show();
    EXPECT_EQ(fresh->Stat->text(), "");
    EXPECT_EQ(fresh->PBar->value(), 0);
}

// A slow synth: Start is pressed again while the first requests are on their
// way, and the receive then ends (closed, or NO or Cancel to the time-out
// question). The replies of both runs come late, one of them while the
// second run waits: none is taken, neither into the current slot nor into
// the edit buffer with its unsent edit, and the MIDI monitor says why under
// each. A dump after them all is an ordinary single dump.
TEST_F(TransferWindows, AReceiveStartedAgainThenEndedChangesNothingWithTheLateRepliesOfEitherRun)
{
    enum class End { Close, Answer };
    const struct
    {
        const char *name;
        End end;
        int answer;
    } rows[] = {{"closed", End::Close, 0}, {"NO to the time-out question", End::Answer, 2},
                {"Cancel to the time-out question", End::Answer, 0}};
    const QByteArray first = hex("F0 01 26 05 00 00 F7");
    Declarations::DebugOn = true;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        question.texts.clear();
        question.answers = {row.answer};
        const A001Held held = beginLateRepliesOverA001();

        MIDI_Module::Receive_TYPE = 1;
        M_REC *w = M_REC::accessor();
        w->Show();
        w->StartCom->click();
        w->StartCom->click();
        ASSERT_EQ(toSynth(), QList<QByteArray>(4, first));
        // The first run's first reply, while the second run waits.
        fromSynth(programDump(70, 0, 0));
        EXPECT_EQ(w->PBar->value(), 0);
        EXPECT_TRUE(Program_Module::Receive_ON);
        EXPECT_EQ(monitor.notes,
                  QStringList{"Program A001 was asked for by a receive that was started again: this reply changes nothing."});

        if (row.end == End::Close) {
            w->close();
            settle();
        } else {
            ASSERT_TRUE(waitUntil([&] { return !question.texts.isEmpty(); }, QuestionPatience));
        }
        EXPECT_FALSE(Program_Module::Receive_ON);
        const qsizetype sent = toSynth().size();
        EXPECT_EQ(sent, row.end == End::Close ? 4 : 4 + M_REC::AutomaticRequests);
        // Every other reply comes after the end.
        for (qsizetype reply = 1; reply < sent; ++reply)
            fromSynth(programDump(70 + static_cast<int>(reply), 0, 0));
        runEventsFor(50);
        EXPECT_EQ(toSynth().size(), sent) << "nothing asked after the end";
        held.expectUnchanged();
        EXPECT_EQ(SlotMarks::markedCount(), 0);
        QStringList notes{"Program A001 was asked for by a receive that was started again: this reply changes nothing.",
                          "Program A001 was asked for more than once: this reply is a duplicate and changes nothing.",
                          "Program A001 was asked for by a receive that was stopped: this reply changes nothing."};
        while (notes.size() < sent)
            notes.append(QStringLiteral("Program A001 was asked for more than once: this reply is a duplicate and changes nothing."));
        EXPECT_EQ(monitor.notes, notes);

        fromSynth(programDump(99, 0, 0));
        EXPECT_EQ(T4_PRGE[0]->Data, asReceived(TestRecords::patternProgram(99)->Data));
        EXPECT_EQ(monitor.notes.size(), sent);
        if (M_REC *open = M_REC::current())
            open->close();
        settle();
    }
    Declarations::DebugOn = false;
}

// Start pressed on a running receive whose banks still hold marked slots
// (agreed to at the first Start, not reached yet) asks about them again. The
// running run ends as Start is pressed: its replies while the question is
// open change nothing, even the last item's, and the MIDI monitor says so.
// Cancel leaves the receive stopped with its marks kept; OK begins the new
// run at its first item.
TEST_F(TransferWindows, StartOnARunningReceiveOverMarkedSlotsEndsTheRunBeforeItAsks)
{
    struct AskingDialogs : FakeFileDialogs
    {
        std::function<void()> whileAsked;
        bool askOK(const QString &text) override
        {
            if (whileAsked)
                whileAsked();
            return FakeFileDialogs::askOK(text);
        }
    };
    const struct
    {
        const char *name;
        int waitsFor; // the item the first run waits for as Start is pressed again
        bool ok;
    } rows[] = {{"half-way, Cancel", 2, false}, {"at the last item, OK", 127, true}};
    Declarations::DebugOn = true;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        world = TestMidi::openFakeSynthPorts();
        world->timesSends = true; // each next request is handed over at once
        Program_Module::forgetPendingRequests();
        monitor.notes.clear();
        SlotMarks::setProgramMark(0, 127, true);
        AskingDialogs dialogs;
        dialogs.answers = {true, row.ok};

        MIDI_Module::Receive_TYPE = 1;
        const QPointer<M_REC> w = M_REC::accessor();
        w->Show();
        w->StartCom->click();
        for (int n = 0; n < row.waitsFor; ++n)
            fromSynth(programDump(n, 0, n));
        // The first item is asked for twice at Start.
        const qsizetype sent = toSynth().size();
        ASSERT_EQ(sent, row.waitsFor + 2);
        const QByteArray slot = EVL_PROG[0][static_cast<size_t>(row.waitsFor)]->Data;

        // The first run's reply for its item comes while the question is open.
        dialogs.whileAsked = [&] { fromSynth(programDump(200, 0, row.waitsFor)); };
        w->StartCom->click();
        ASSERT_EQ(dialogs.questions.size(), 2);
        EXPECT_EQ(dialogs.questions.at(1), dialogs.questions.at(0));
        EXPECT_EQ(EVL_PROG[0][static_cast<size_t>(row.waitsFor)]->Data, slot);
        EXPECT_TRUE(SlotMarks::programMarked(0, 127));
        EXPECT_EQ(monitor.notes, QStringList{QStringLiteral("Program A%1 was asked for by a receive that was started "
                                                            "again: this reply changes nothing.")
                                                 .arg(row.waitsFor + 1, 3, 10, QLatin1Char('0'))});
        ASSERT_EQ(M_REC::current(), w.data());
        EXPECT_EQ(Program_Module::Receive_ON, row.ok);
        runEventsFor(50);
        if (row.ok) {
            EXPECT_EQ(toSynth().mid(sent), QList<QByteArray>(2, hex("F0 01 26 05 00 00 F7")));
            fromSynth(programDump(201, 0, 0));
            EXPECT_EQ(w->PBar->value(), 1);
        } else {
            EXPECT_EQ(w->Stat->text(), "Nothing received: the marked slots were kept.");
            EXPECT_EQ(toSynth().size(), sent) << "nothing asked after the question";
        }
        w->close();
        settle();
        EXPECT_FALSE(Program_Module::Receive_ON);
        SlotMarks::setProgramMark(0, 127, false);
    }
    Declarations::DebugOn = false;
}

// A receive ends while the reply to its request for the current slot is
// still on its way, and another road is taken before that reply comes: MIDI
// Setup's Reset (the service closed and opened again), the JACK server
// stopping under the running receive and coming back, or a click on the
// current row. None of them makes the late replies dumps nobody asked for:
// they change neither the slot nor the edit buffer with its unsent edit, and
// the MIDI monitor says why under each. The click's own reply is then taken.
TEST_F(TransferWindows, ALateReplyOfAStoppedReceiveChangesNothingWhicheverRoadCameBetween)
{
    enum class Road { Reset, ServerStopsAndComesBack, RowClicked };
    const struct
    {
        const char *name;
        Road road;
    } rows[] = {{"MIDI Setup's Reset", Road::Reset},
                {"the JACK server stops and comes back", Road::ServerStopsAndComesBack},
                {"the current row clicked", Road::RowClicked}};
    const QByteArray first = hex("F0 01 26 05 00 00 F7");
    Declarations::DebugOn = true;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const A001Held held = beginLateRepliesOverA001();

        MIDI_Module::Receive_TYPE = 1;
        const QPointer<M_REC> w = M_REC::accessor();
        w->Show();
        w->StartCom->click();
        ASSERT_EQ(toSynth(), QList<QByteArray>(2, first));
        switch (row.road) {
        case Road::Reset: {
            w->close();
            r2.reset(); // MIDI Setup shows the status itself
            MIDI_IO *setup = MIDI_IO::accessor();
            setup->MidiReset();
            setup->close();
            break;
        }
        case Road::ServerStopsAndComesBack:
            world->stopped = true;
            world->connectedDestination.clear();
            world->connectedSynthSource.clear();
            world->tell(MidiPlatform::ServiceNews::ServiceLost);
            // The request asked again after the wait cannot leave.
            w->TimerREC_Action();
            EXPECT_TRUE(w->Stat->text().startsWith(QStringLiteral("Request not sent: "))) << w->Stat->text().toStdString();
            EXPECT_FALSE(Program_Module::Receive_ON);
            world->stopped = false;
            world->tell(MidiPlatform::ServiceNews::ServiceBack);
            w->close();
            break;
        case Road::RowClicked:
            w->close();
            Program_Module::SelectPrg(0, 0);
            EXPECT_EQ(toSynth().count(first), 4);
            break;
        }
        settle();
        ASSERT_FALSE(world->connectedSynthSource.isEmpty());
        EXPECT_FALSE(Program_Module::Receive_ON);

        fromSynth(programDump(70, 0, 0));
        fromSynth(programDump(71, 0, 0));
        held.expectUnchanged();
        EXPECT_EQ(monitor.notes,
                  (QStringList{"Program A001 was asked for by a receive that was stopped: this reply changes nothing.",
                               "Program A001 was asked for more than once: this reply is a duplicate and changes nothing."}));
        if (row.road == Road::RowClicked) {
            fromSynth(programDump(72, 0, 0));
            EXPECT_EQ(EVL_PROG[0][0]->Data, asReceived(TestRecords::patternProgram(72)->Data));
            EXPECT_EQ(T4_PRGE[0]->Data, asReceived(TestRecords::patternProgram(72)->Data));
        }
        settle();
    }
    Declarations::DebugOn = false;
}

// An item whose reply is slower than the window's wait is asked for again;
// the first reply is taken, and the second, a duplicate, changes nothing
// whenever it comes: during the receive, or after its last item ended it
// (where the current combo and the edit buffer with its unsent edit stay).
TEST_F(TransferWindows, AReplyToAnItemAskedAgainIsADuplicateWheneverItComes)
{
    const struct
    {
        const char *name;
        int slow;
    } rows[] = {{"the last item", 127}, {"an item half-way", 5}};
    Declarations::DebugOn = true;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Program_Module::forgetPendingRequests();
        world->clearSent();
        monitor.notes.clear();
        Program_Module::Cur_CBn = 0;
        Program_Module::Cur_CPr = row.slow;
        T4_CMBE->SetData(TRT_COMB[0][static_cast<size_t>(row.slow)]->Data);
        T4_CMBE->Data[20] = static_cast<char>(T4_CMBE->Data.at(20) ^ 0x11);
        const QByteArray editBuffer = T4_CMBE->Data;

        MIDI_Module::Receive_TYPE = 9;
        M_REC *w = M_REC::accessor();
        w->Show();
        w->StartCom->click();
        for (int n = 0; n < row.slow; ++n) {
            ASSERT_TRUE(waitUntil([&] { return toSynth().size() == n + 1; }, Patience)) << n;
            fromSynth(comboDump(n, n));
        }
        // Asked again once its reply's wait ran out; then both replies come.
        const QByteArray slowRequest = hex("F0 01 26 21 00 F7").replace(4, 1, QByteArray(1, static_cast<char>(row.slow)));
        ASSERT_TRUE(waitUntil([&] { return toSynth().size() == row.slow + 2; }, QuestionPatience));
        EXPECT_EQ(toSynth().mid(row.slow), QList<QByteArray>(2, slowRequest));
        fromSynth(comboDump(300, row.slow));
        EXPECT_EQ(TRT_COMB[0][static_cast<size_t>(row.slow)]->Data, TestRecords::patternCombo(300)->Data);
        EXPECT_EQ(Program_Module::Receive_ON, row.slow < 127);
        fromSynth(comboDump(301, row.slow));
        EXPECT_EQ(TRT_COMB[0][static_cast<size_t>(row.slow)]->Data, TestRecords::patternCombo(300)->Data);
        EXPECT_EQ(T4_CMBE->Data, editBuffer);
        EXPECT_EQ(monitor.notes, QStringList{QStringLiteral("Combo %1 was asked for more than once: this reply is a "
                                                            "duplicate and changes nothing.")
                                                 .arg(row.slow + 1, 3, 10, QLatin1Char('0'))});
        if (row.slow < 127) {
            // The receive goes on from the next item, once.
            ASSERT_TRUE(waitUntil([&] { return toSynth().size() == row.slow + 3; }, Patience));
            EXPECT_EQ(toSynth().last(), hex("F0 01 26 21 00 F7").replace(4, 1, QByteArray(1, static_cast<char>(row.slow + 1))));
            fromSynth(comboDump(302, row.slow + 1));
            EXPECT_EQ(w->PBar->value(), row.slow + 2);
            w->close();
        }
        settle();
        EXPECT_EQ(M_REC::current(), nullptr);
    }
    Declarations::DebugOn = false;
}

// A receive that ends while a request of it still waits for the MIDI service
// (held while the service opens, or kept by a service that hangs, as a JACK
// server stopped by a signal keeps what was written for it, also one held
// and then handed to a server that opened and hangs) withdraws that
// request: once the service opens or answers again, nothing of the ended run
// leaves. Start pressed again leaves only the new run's first request, and
// where the service had not opened, its first reply is the new run's own.
TEST_F(TransferWindows, AReceiveEndedWhileItsRequestWaitsForTheServiceSendsNothingAfterward)
{
    enum class Wait { WhileOpening, KeptByAHungService, OpenedIntoAHungService };
    enum class End { Closed, No, Cancel, StartedAgain, LastItem };
    const struct
    {
        const char *name;
        Wait wait;
        End end;
    } rows[] = {
        {"held while opening, the window closed", Wait::WhileOpening, End::Closed},
        {"held while opening, NO to the time-out question", Wait::WhileOpening, End::No},
        {"held while opening, Cancel to the time-out question", Wait::WhileOpening, End::Cancel},
        {"held while opening, Start pressed again", Wait::WhileOpening, End::StartedAgain},
        {"kept by a hung service, the window closed", Wait::KeptByAHungService, End::Closed},
        {"kept by a hung service, NO to the time-out question", Wait::KeptByAHungService, End::No},
        {"kept by a hung service, Cancel to the time-out question", Wait::KeptByAHungService, End::Cancel},
        {"kept by a hung service, Start pressed again", Wait::KeptByAHungService, End::StartedAgain},
        {"kept by a hung service, the last item asked again", Wait::KeptByAHungService, End::LastItem},
        {"opened into a hung service, the window closed", Wait::OpenedIntoAHungService, End::Closed},
        {"opened into a hung service, NO to the time-out question", Wait::OpenedIntoAHungService, End::No},
        {"opened into a hung service, Start pressed again", Wait::OpenedIntoAHungService, End::StartedAgain},
    };
    const QByteArray first = hex("F0 01 26 21 00 F7");
    Declarations::DebugOn = true;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        world = TestMidi::openFakeSynthPorts();
        Program_Module::forgetPendingRequests();
        question.texts.clear();
        question.answers = {row.end == End::No ? 2 : 0};
        monitor.notes.clear();
        const bool opening = row.wait == Wait::WhileOpening;
        const bool opensIntoHung = row.wait == Wait::OpenedIntoAHungService;
        if (!opening)
            world->timesSends = true; // as JACK's service does
        if (opening || opensIntoHung)
            TestMidi::beginOpening(*world);

        MIDI_Module::Receive_TYPE = 9;
        const QPointer<M_REC> w = M_REC::accessor();
        w->Show();
        if (row.end == End::LastItem) {
            // Every item but the last comes; the last is asked for again
            // after its wait while the service hangs, and its first reply
            // then ends the receive.
            w->StartCom->click();
            for (int n = 0; n < 127; ++n)
                fromSynth(comboDump(n, n));
            ASSERT_EQ(toSynth().size(), 128);
            world->hung = true;
            w->TimerREC_Action();
            fromSynth(comboDump(127, 127));
            EXPECT_EQ(TRT_COMB[0][127]->Data, TestRecords::patternCombo(127)->Data);
            EXPECT_FALSE(Program_Module::Receive_ON);
        } else {
            world->hung = !opening && !opensIntoHung;
            w->StartCom->click();
            if (opensIntoHung) {
                // The service opens and hangs before the held request left.
                world->hung = true;
                TestMidi::endOpening(*world, TestMidi::OpeningEnd::Opens);
            }
            if (row.end == End::Closed) {
                w->close();
            } else if (row.end == End::StartedAgain) {
                w->StartCom->click();
            } else {
                // Asked again after each wait, and then the question.
                for (int wait = 0; wait <= M_REC::AutomaticRequests; ++wait)
                    w->TimerREC_Action();
                EXPECT_EQ(question.texts, QStringList{TimeOutQuestion});
                EXPECT_EQ(w->Stat->text(), "Stopped: Combo 001 was not received.");
            }
        }
        EXPECT_EQ(Program_Module::Receive_ON, row.end == End::StartedAgain);
        const qsizetype before = toSynth().size();
        EXPECT_EQ(before, opening ? 0 : (row.end == End::LastItem ? 128 : 0));

        // The service opens, or answers again.
        if (opening)
            TestMidi::endOpening(*world, TestMidi::OpeningEnd::Opens);
        else
            world->resume();
        if (row.end != End::StartedAgain) {
            EXPECT_TRUE(toSynth().mid(before).isEmpty()) << "nothing of the ended run leaves";
        } else {
            EXPECT_EQ(toSynth().mid(before), QList<QByteArray>{first}) << "the new run's first request only";
            if (opening) {
                fromSynth(comboDump(5, 0));
                EXPECT_EQ(w->PBar->value(), 1);
                EXPECT_EQ(TRT_COMB[0][0]->Data, TestRecords::patternCombo(5)->Data);
                EXPECT_TRUE(monitor.notes.isEmpty()) << monitor.notes.join(QLatin1Char('\n')).toStdString();
                EXPECT_TRUE(waitUntil([&] { return toSynth().size() == before + 2; }, Patience));
                EXPECT_EQ(toSynth().last(), hex("F0 01 26 21 01 F7"));
            }
        }
        if (w)
            w->close();
        settle();
        EXPECT_FALSE(Program_Module::Receive_ON);
    }
    Declarations::DebugOn = false;
}


// A receive started while the MIDI service opens (slowly: the window waits
// as long as it takes) waits for its reply from when its request left. Once
// the service opens, its first requests leave, and its first reply is taken
// at once: nothing was asked again meanwhile, and the MIDI monitor says
// nothing. Closed and started again in a new window while the service
// opens, only the new run's requests leave. Where the opening ends without
// sending them (the service did not open, or opened without the synth's
// port), they never left: the receive stops at once, its status line the
// one report of it (beside the service's own message where it did not
// open). When the port is there again, the user gets the first item and
// closes the window; a click on that row then asks twice, as any click
// does, and takes its reply at once.
TEST_F(TransferWindows, AReceiveStartedWhileTheServiceOpensWaitsForItsRepliesFromWhenItsRequestsLeft)
{
    using TestMidi::OpeningEnd;
    const struct
    {
        const char *name;
        OpeningEnd end;
        bool closedAndStartedAgain;
        const char *said;    // once stopped; none: it runs on
        int serviceMessages; // the service's own reports
    } rows[] = {
        {"it opens", OpeningEnd::Opens, false, nullptr, 0},
        {"it opens after the receive was closed and started again", OpeningEnd::Opens, true, nullptr, 0},
        {"it opens without the synth's port", OpeningEnd::SynthPortsGone, false,
         "Request not sent: the synth's port \"Synth:in\" is not connected", 0},
        {"it does not open", OpeningEnd::Fails, false, "Request not sent: the MIDI service did not open", 1},
    };
    const QByteArray first = hex("F0 01 26 05 00 00 F7");
    Declarations::DebugOn = true;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        world = TestMidi::openFakeSynthPorts();
        Program_Module::forgetPendingRequests();
        monitor.notes.clear();
        notice.messages.clear();
        makeA001CurrentWithAnUnsentEdit();
        TestMidi::beginOpening(*world);
        MIDI_Module::Receive_TYPE = 1;
        QPointer<M_REC> w = M_REC::accessor();
        w->Show();
        w->StartCom->click();
        if (row.closedAndStartedAgain) {
            w->close();
            settle();
            MIDI_Module::Receive_TYPE = 1;
            w = M_REC::accessor();
            w->Show();
            w->StartCom->click();
        }
        EXPECT_TRUE(toSynth().isEmpty());
        EXPECT_FALSE(w->TimerREC->isActive()) << "no reply is awaited before its request left";

        TestMidi::endOpening(*world, row.end);
        if (!row.said) {
            ASSERT_EQ(toSynth(), QList<QByteArray>(2, first)) << "the running run's first requests, once";
            EXPECT_TRUE(w->TimerREC->isActive());
            EXPECT_EQ(w->TimerREC->interval(), M_REC::ReplyTimeoutMs);
            fromSynth(programDump(70, 0, 0));
            EXPECT_EQ(w->PBar->value(), 1);
            EXPECT_EQ(EVL_PROG[0][0]->Data, asReceived(TestRecords::patternProgram(70)->Data));
            EXPECT_TRUE(waitUntil([&] { return toSynth().size() == 3; }, Patience)) << "the receive goes on";
            EXPECT_EQ(w->replyWaitMs(), M_REC::ReplyTimeoutMs) << "the opening was no slow reply";
            EXPECT_TRUE(monitor.notes.isEmpty()) << monitor.notes.join(QLatin1Char('\n')).toStdString();
            w->close();
            settle();
            continue;
        }
        EXPECT_FALSE(Program_Module::Receive_ON);
        EXPECT_EQ(w->Stat->text(), row.said);
        QCoreApplication::processEvents();
        EXPECT_EQ(notice.messages.size(), row.serviceMessages) << notice.messages.join(QLatin1Char('\n')).toStdString();

        // The synth's port is there again: plugged in again (the program
        // connects it by itself), or the service opened anew (MIDI Setup's
        // Reset).
        if (row.end == OpeningEnd::SynthPortsGone) {
            world->plugIn({QStringLiteral("synth-out"), QStringLiteral("Synth:out")},
                          {QStringLiteral("synth-in"), QStringLiteral("Synth:in")});
            world->tell(MidiPlatform::ServiceNews::PortsChanged);
        } else {
            world = TestMidi::openFakeSynthPorts();
        }
        ASSERT_FALSE(world->connectedDestination.isEmpty());
        world->clearSent();
        // The user gets the first item: where the receive still ran, its wait
        // runs out and it asks again; where it stopped, Start again.
        if (Program_Module::Receive_ON)
            w->TimerREC_Action();
        else
            w->StartCom->click();
        const qsizetype left = toSynth().count(first);
        ASSERT_GE(left, 1);
        for (qsizetype reply = 0; reply < left; ++reply)
            fromSynth(programDump(70, 0, 0));
        EXPECT_EQ(w->PBar->value(), 1);
        w->close();
        settle();

        world->clearSent();
        monitor.notes.clear();
        Program_Module::SelectPrg(0, 0);
        ASSERT_EQ(toSynth().count(first), 2);
        fromSynth(programDump(71, 0, 0));
        EXPECT_EQ(T4_PRGE[0]->Data, asReceived(TestRecords::patternProgram(71)->Data));
        EXPECT_EQ(EVL_PROG[0][0]->Data, asReceived(TestRecords::patternProgram(71)->Data));
        EXPECT_TRUE(monitor.notes.isEmpty()) << monitor.notes.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(toSynth().count(first), 2) << "nothing asked again";
    }
    Declarations::DebugOn = false;
}

// The editor's own requests held while the MIDI service opens (a click on a
// bank row; start-up's request for the synth's edit buffer), whose opening
// then ends without sending them (the service did not open, opened without
// the synth's port, MIDI Setup's Reset closed it, or another backend
// replaced it): they never left and wait for no reply. Once MIDI works
// again, the first reply answers a request that did leave: a receive takes
// its own first reply at once; the row clicked again after a write to its
// slot takes its reply without asking again; the edit buffer asked for after
// an edit takes its reply without asking again; the MIDI monitor says
// nothing.
TEST_F(TransferWindows, TheEditorsRequestHeldForAnOpeningThatEndedUnsentWaitsForNoReply)
{
    enum class End { Fails, SynthPortsGone, Reset, BackendChanged };
    enum class Then { Receive, RowClickedAfterAWrite, EditBufferAfterAnEdit };
    const std::pair<const char *, End> ends[] = {
        {"the service did not open", End::Fails},
        {"it opened without the synth's port", End::SynthPortsGone},
        {"MIDI Setup's Reset", End::Reset},
        {"another backend", End::BackendChanged},
    };
    const std::pair<const char *, Then> thens[] = {
        {"a row's request, then a receive", Then::Receive},
        {"a row's request, then the row after a write", Then::RowClickedAfterAWrite},
        {"start-up's edit-buffer request, then the edit buffer after an edit", Then::EditBufferAfterAnEdit},
    };
    const QByteArray first = hex("F0 01 26 05 00 00 F7");
    const QByteArray editBufferRequest = hex("F0 01 26 06 F7");
    Program_Module::Rodev_Mode = Program_Module::ModeProgram;
    Program_Module::Layer_ID = 0;
    Declarations::DebugOn = true;
    for (const auto &[thenName, then] : thens) {
        for (const auto &[endName, end] : ends) {
            SCOPED_TRACE(testing::Message() << thenName << ", " << endName);
            world = TestMidi::openFakeSynthPorts();
            Program_Module::forgetPendingRequests();
            SlotMarks::initialize();
            TestMidi::beginOpening(*world);
            if (then == Then::EditBufferAfterAnEdit)
                Module_Conf::requestEditBuffer();
            else
                Program_Module::SelectPrg(0, 0);
            switch (end) {
            case End::Fails:
                TestMidi::endOpening(*world, TestMidi::OpeningEnd::Fails);
                break;
            case End::SynthPortsGone:
                TestMidi::endOpening(*world, TestMidi::OpeningEnd::SynthPortsGone);
                break;
            case End::Reset: {
                r2.reset(); // MIDI Setup shows the status itself
                MIDI_IO *setup = MIDI_IO::accessor();
                setup->MidiReset();
                setup->close();
                r2.emplace(&setupStatus);
                break;
            }
            case End::BackendChanged:
                MIDI_OSX_Module::Initialize_MIDI_OSX();
                break;
            }
            settle();
            ASSERT_EQ(toSynth().count(first), 0);
            ASSERT_EQ(toSynth().count(editBufferRequest), 0);
            // What the service says of the opening, shown after the event.
            QCoreApplication::processEvents();
            notice.messages.clear();

            // MIDI works again.
            world = TestMidi::openFakeSynthPorts();
            monitor.notes.clear();
            switch (then) {
            case Then::Receive: {
                MIDI_Module::Receive_TYPE = 1;
                const QPointer<M_REC> w = M_REC::accessor();
                w->Show();
                w->StartCom->click();
                ASSERT_EQ(toSynth(), QList<QByteArray>(2, first));
                fromSynth(programDump(70, 0, 0));
                EXPECT_EQ(w->PBar->value(), 1) << "the receive's own reply, taken at once";
                EXPECT_EQ(EVL_PROG[0][0]->Data, asReceived(TestRecords::patternProgram(70)->Data));
                w->close();
                settle();
                break;
            }
            case Then::RowClickedAfterAWrite:
                ZZZZZ::Send_Write_Program(*TestRecords::patternProgram(60), 0, 0);
                ASSERT_FALSE(SlotMarks::programMarked(0, 0));
                world->clearSent();
                Program_Module::SelectPrg(0, 0);
                ASSERT_EQ(toSynth().count(first), 2);
                fromSynth(programDump(70, 0, 0));
                EXPECT_EQ(EVL_PROG[0][0]->Data, asReceived(TestRecords::patternProgram(70)->Data));
                EXPECT_EQ(T4_PRGE[0]->Data, asReceived(TestRecords::patternProgram(70)->Data));
                EXPECT_EQ(toSynth().count(first), 2) << "nothing asked again";
                break;
            case Then::EditBufferAfterAnEdit: {
                Program_Module::PRG_Parameter(0, 10, 99);
                Module_Conf::requestEditBuffer();
                ASSERT_EQ(toSynth().count(editBufferRequest), 1);
                fromSynth(ZZZZZ::Format_Rodev_Program_Edit(*TestRecords::patternProgram(80)));
                EXPECT_EQ(T4_PRGE[0]->Data, asReceived(TestRecords::patternProgram(80)->Data))
                    << "the reply to the request that left, taken";
                EXPECT_EQ(toSynth().count(editBufferRequest), 1) << "nothing asked again";
                break;
            }
            }
            EXPECT_TRUE(monitor.notes.isEmpty()) << monitor.notes.join(QLatin1Char('\n')).toStdString();
        }
    }
    Declarations::DebugOn = false;
}

TEST_F(TransferWindows, ARequestThatCannotBeSentStopsTheReceiveWithoutAQuestion)
{
    world->connectedDestination.clear();
    MIDI_Module::Receive_TYPE = 3;
    M_REC *w = M_REC::accessor();
    w->Show();
    w->StartCom->click();
    EXPECT_EQ(w->Stat->text(), "Request not sent: the synth's port \"Synth:in\" is not connected");
    EXPECT_FALSE(Program_Module::Receive_ON);
    EXPECT_FALSE(w->TimerREC->isActive());
    EXPECT_TRUE(w->StartCom->isEnabled());
    runEventsFor(1400);
    EXPECT_TRUE(question.texts.isEmpty());
    EXPECT_TRUE(notice.messages.isEmpty()) << "the window says it itself";
    EXPECT_TRUE(w->isVisible());
}

// A status text longer than the line (the MIDI service's own words on why a
// send failed) is wrapped and shown whole: the window grows for it, the
// buttons move down with it and stay inside; the next short text brings the
// designed layout back.
TEST_F(TransferWindows, ALongStatusTextShowsWholeAndTheWindowGrowsForIt)
{
    const QString why = QStringLiteral("the JACK server has shut down, the client was closed and every port it held went away");
    struct Case
    {
        const char *window;
        std::function<QDialog *()> open;          // shown, nothing started
        std::function<void(QDialog *)> failStart; // starts with every send refused
        std::function<void(QDialog *)> shortText; // a short status
    };
    const Case cases[] = {
        {"Receive",
         [] {
             MIDI_Module::Receive_TYPE = 3;
             M_REC *w = M_REC::accessor();
             w->Show();
             return w;
         },
         [](QDialog *w) { static_cast<M_REC *>(w)->StartCom->click(); },
         [](QDialog *w) { static_cast<M_REC *>(w)->setStatus(QStringLiteral("Receiving Programs C : 1")); }},
        {"Transmit",
         [] {
             MIDI_Module::Receive_TYPE = 1;
             ZAD_Format::Format_Program_Bank(0, true);
             M_TRN *w = M_TRN::accessor();
             w->Show();
             return w;
         },
         [](QDialog *w) {
             auto *t = static_cast<M_TRN *>(w);
             t->StartCom->click();
             ASSERT_TRUE(waitUntil([&] { return !t->Timer1->isActive(); }, Patience));
         },
         [](QDialog *w) { static_cast<M_TRN *>(w)->StartCom->click(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        world->failSends.clear();
        QDialog *w = c.open();
        StatusText *stat = w->findChild<StatusText *>();
        ASSERT_NE(stat, nullptr);
        auto *close = w->findChild<QPushButton *>();
        const QSize designed = w->size();
        const QRect designedLine = stat->geometry();
        const int buttonsTop = close->y();

        world->failSends = why;
        c.failStart(w);
        ASSERT_TRUE(stat->text().endsWith(QStringLiteral("(%1)").arg(why))) << stat->text().toStdString();
        EXPECT_GT(stat->heightForWidth(stat->width()), designedLine.height()) << "more than one line";
        EXPECT_LE(stat->heightForWidth(stat->width()), stat->height()) << "every line shows";
        EXPECT_EQ(stat->width(), designedLine.width());
        EXPECT_GE(close->y(), stat->geometry().bottom()) << "the buttons stand below the text";
        EXPECT_EQ(close->y() - buttonsTop, w->height() - designed.height());
        EXPECT_LE(close->geometry().bottom(), w->height());
        EXPECT_EQ(w->width(), designed.width());

        world->failSends.clear();
        c.shortText(w);
        // A receive's count is shown once its frame is over.
        EXPECT_TRUE(waitUntil([&] { return stat->QLabel::text() == stat->text(); }, Patience));
        EXPECT_EQ(stat->geometry(), designedLine);
        EXPECT_EQ(w->size(), designed);
        EXPECT_EQ(close->y(), buttonsTop);
        w->close();
        settle();
    }
}

// When the status line took each new text. A label takes a text without an
// event of its own, so the text is looked at as each event starts: a text was
// taken after the last look that found the one before it and at or before the
// first look that finds it. The paint that shows it can come late on a busy
// machine; these looks do not wait for it.
struct TextChanges : QObject
{
    explicit TextChanges(StatusText *status)
        : status(status)
        , seen(status->QLabel::text())
    {
        clock.start();
        qApp->installEventFilter(this);
    }
    ~TextChanges() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *) override
    {
        const double now = clock.nsecsElapsed() / 1e6;
        if (status->QLabel::text() != seen) {
            seen = status->QLabel::text();
            after.append(now);
            before.append(lastLook);
        }
        lastLook = now;
        return false;
    }
    StatusText *status;
    QString seen;
    QElapsedTimer clock;
    double lastLook = 0;
    // For each new text: the look before it was taken, and the look that found it.
    QList<double> before;
    QList<double> after;
};

// Notes each paint of the whole bar (when, and what it showed) and what each
// paint of the status line showed.
struct PaintLog : QObject
{
    PaintLog(PacedProgressBar *bar, StatusText *status)
        : bar(bar)
        , status(status)
    {
        clock.start();
        bar->installEventFilter(this);
        status->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (watched == bar && QRegion(bar->rect()).subtracted(static_cast<QPaintEvent *>(event)->region()).isEmpty()) {
            atMs.append(clock.nsecsElapsed() / 1e6);
            values.append(bar->value());
        } else if (watched == status) {
            texts.append(status->QLabel::text());
        }
        return false;
    }
    PacedProgressBar *bar;
    StatusText *status;
    QElapsedTimer clock;
    QList<double> atMs;
    QList<int> values;
    QStringList texts;
};

TEST_F(TransferWindows, TheReceiveWindowShowsItsCountAtMostOnceAFrameAndEndsOnTheLastItem)
{
    MIDI_Module::Receive_TYPE = 1;
    M_REC *w = M_REC::accessor();
    w->Show();
    w->StartCom->click();
    QApplication::processEvents();
    PaintLog paints(w->PBar, w->Stat);
    const TextChanges changes(w->Stat);
    const int items = 24;
    for (int n = 0; n < items; ++n) {
        SCOPED_TRACE(n);
        // Each reply as soon as its request has left: far more often than a
        // frame.
        fromSynth(programDump(n, 0, n));
        ASSERT_TRUE(waitUntil([&] { return toSynth().size() == n + 3; }, Patience));
    }
    // The last count and the bar's last step are shown, at the latest once a
    // second frame is over.
    const QString last = QStringLiteral("Receiving Programs A : %1").arg(items);
    ASSERT_TRUE(waitUntil([&] { return !paints.texts.isEmpty() && paints.texts.last() == last; }, Patience));
    ASSERT_TRUE(waitUntil([&] { return !paints.values.isEmpty() && paints.values.last() == items; }, Patience));
    const double frame = w->PBar->frameMs() - 1.0;
    for (qsizetype i = 1; i < paints.atMs.size(); ++i)
        EXPECT_GE(paints.atMs[i] - paints.atMs[i - 1], frame) << "bar paint " << i;
    // A new text is taken a frame or more after the one before it: the
    // longest it can have been is a frame or more.
    ASSERT_FALSE(changes.after.isEmpty());
    for (qsizetype i = 1; i < changes.after.size(); ++i)
        EXPECT_GE(changes.after[i] - changes.before[i - 1], frame) << "status text " << i;
    EXPECT_LT(changes.after.size(), items) << "fewer texts than items";
    EXPECT_LT(paints.texts.size(), items) << "fewer pictures than items";
}

// ---- Transmit ----

TEST_F(TransferWindows, ATransmitThatCannotSendStopsAndNeverSaysSent)
{
    struct Case
    {
        int sentFirst; // messages that go out before the port fails
        bool refused;  // the MIDI service refuses, or no port is open
        const char *status;
    };
    const Case cases[] = {
        {0, false, "Stopped, 0 of 128 sent: the synth's port \"Synth:in\" is not connected"},
        {5, true, "Stopped, 5 of 128 sent: the MIDI service refused it (port vanished)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        world->connectedDestination = QStringLiteral("synth-in");
        world->failSends.clear();
        world->clearSent();
        M_TRN *w = startTransmitOfBankA();
        for (int p = 0; p < c.sentFirst; ++p)
            w->Timer1_Action();
        if (c.refused)
            world->failSends = QStringLiteral("port vanished");
        else
            world->connectedDestination.clear();
        w->Timer1->start();
        ASSERT_TRUE(waitUntil([&] { return !w->Timer1->isActive(); }, Patience));

        EXPECT_EQ(w->Stat->text(), c.status);
        EXPECT_EQ(toSynth().size(), c.sentFirst);
        EXPECT_EQ(w->PBar->value(), c.sentFirst);
        EXPECT_TRUE(w->StartCom->isEnabled());
        // No closing step: the window stays open with what happened.
        EXPECT_FALSE(w->Timer2->isActive());
        runEventsFor(200);
        EXPECT_EQ(M_TRN::current(), w);
        EXPECT_EQ(toSynth().size(), c.sentFirst);
        EXPECT_TRUE(notice.messages.isEmpty()) << "the window says it itself";
        w->close();
        settle();
    }
}

// A stopped transmit said why in its window: closing it, and the editor
// asking the synth for its edit buffer as it comes forward, bring no second
// report of the same failure.
TEST_F(TransferWindows, ClosingAStoppedTransmitBringsNoSecondReport)
{
    const bool refusals[] = {false, true};
    for (const bool refused : refusals) {
        SCOPED_TRACE(refused ? "refused" : "port gone");
        world->connectedDestination = QStringLiteral("synth-in");
        world->failSends.clear();
        MIDI_Module::forgetReportedSendFailure();
        M_TRN *w = startTransmitOfBankA();
        w->Timer1_Action();
        if (refused)
            world->failSends = QStringLiteral("port vanished");
        else
            world->connectedDestination.clear();
        w->Timer1_Action();
        ASSERT_TRUE(w->Stat->text().startsWith(QStringLiteral("Stopped, 1 of 128 sent")));
        w->close();
        settle();
        world->clearSent();
        Program_Module::Rodev_Mode = Program_Module::ModeProgram;
        Module_Conf::requestEditBuffer();
        runEventsFor(50);
        EXPECT_TRUE(notice.messages.isEmpty()) << notice.messages.join(QLatin1Char('\n')).toStdString();
        // A message that goes out again makes the next failure news.
        world->connectedDestination = QStringLiteral("synth-in");
        world->failSends.clear();
        EXPECT_TRUE(MIDI_Module::Send_CC(true, 0xB0, 7, 100));
    }
}

// Interruptions of the MIDI service before a transmit stopped are said with
// why it stopped. A dump counts as sent only when no interruption was told
// from its hand-over until the next dump left: the one that left across it
// and the one before (JACK tells of one a moment late) keep their slots
// marked and are not counted.
TEST_F(TransferWindows, AStoppedTransmitAlsoSaysTheInterruptionsMeanwhile)
{
    world->leavesLater = true;
    SlotMarks::setProgramBankMarks(0, true);
    M_TRN *w = startTransmitOfBankA();
    for (int item = 0; item < 3; ++item) {
        w->Timer1_Action();
        if (item == 1)
            ++world->interruptions;
        world->settle(MidiPlatform::Delivery::Delivered);
    }
    w->Timer1_Action();
    world->settle(MidiPlatform::Delivery::Lost);
    w->Timer1_Action();
    EXPECT_EQ(w->Stat->text(),
              "Stopped, 1 of 128 sent: the synth's port was disconnected before the message left. "
              "1 interruption of the JACK server during the transfer: check the sounds or send again.");
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(SlotMarks::programMarked(0, slot), slot != 2) << slot;
    w->close();
    settle();
}

TEST_F(TransferWindows, ABankGoesOutOneMessagePerTick)
{
    MIDI_Module::Receive_TYPE = 2;
    ZAD_Format::Format_Program_Bank(1, true);
    for (int slot : {0, 127})
        EVL_PROG[1][static_cast<size_t>(slot)]->SetName(QByteArray("Name ") + QByteArray::number(slot));
    ZAD_Format::Format_Program_Bank(1, true);
    const QList<QByteArray> queue = ZAD_Format::Q_BANK_Q;
    ASSERT_EQ(queue.size(), 128);
    Program_Module::Cur_SBn = 3;
    Program_Module::Cur_SPr = 9;

    M_TRN *w = M_TRN::accessor();
    w->Show();
    EXPECT_EQ(w->windowTitle(), "Transmit");
    EXPECT_EQ(w->SType->text(), "Transmit Program Bank");
    w->StartCom->click();
    EXPECT_TRUE(Program_Module::Receive_ON);
    EXPECT_EQ(w->Stat->text(), "Check MIDI Communication");
    EXPECT_FALSE(w->StartCom->isEnabled());
    EXPECT_EQ(w->PBar->maximum(), 129);
    EXPECT_EQ(w->PBar->value(), 0);
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_FALSE(w->Timer1->isSingleShot());
    EXPECT_EQ(w->Timer1->interval(), 50);
    EXPECT_TRUE(toSynth().isEmpty());

    // Each tick sends exactly the next message.
    w->Timer1->stop();
    for (int p = 0; p < 128; ++p) {
        w->Timer1_Action();
        ASSERT_EQ(toSynth().size(), p + 1);
        ASSERT_EQ(toSynth().last(), queue[p]);
        ASSERT_EQ(w->PBar->value(), p + 1);
        ASSERT_TRUE(w->Stat->text().startsWith(QStringLiteral("Transmiting Program: B%1 ").arg(p + 1, 3, 10, QChar('0'))));
    }
    EXPECT_EQ(w->Stat->text(), "Transmiting Program: B128 Name 127        ");
    EXPECT_EQ(bankLists.programRows.size(), 128u);
    EXPECT_EQ(bankLists.programRows.front(), std::make_pair(1, 0));
    EXPECT_EQ(bankLists.programRows.back(), std::make_pair(1, 127));

    w->Timer1_Action();
    EXPECT_EQ(w->Stat->text(), "Program Bank B Sent!");
    EXPECT_EQ(w->PBar->value(), 0);
    EXPECT_TRUE(w->StartCom->isEnabled());
    EXPECT_TRUE(w->Timer2->isActive());
    EXPECT_TRUE(w->Timer2->isSingleShot());
    EXPECT_EQ(w->Timer2->interval(), 100);
    EXPECT_EQ(toSynth().size(), 128);

    // 100 ms later the current program is selected again, and asked for
    // once, and the window closes.
    ASSERT_TRUE(waitUntil([] { return M_TRN::current() == nullptr; }, Patience));
    EXPECT_EQ(toSynth().mid(128), (QList<QByteArray>{hex("B0 20 03"), hex("C0 09"), hex("F0 01 26 05 03 09 F7")}));
    EXPECT_FALSE(Program_Module::Receive_ON);
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 0);
    EXPECT_EQ(ZAD_Format::Q_BANK_Q, queue);
}

// A transmit clears the mark of each slot whose dump went out, and only of
// those: one stopped by a refused message leaves the rest marked.
TEST_F(TransferWindows, ATransmitClearsTheMarksOfWhatWentOutOnly)
{
    SlotMarks::setProgramBankMarks(0, true);
    M_TRN *w = startTransmitOfBankA();
    for (int p = 0; p < 5; ++p)
        w->Timer1_Action();
    world->failSends = QStringLiteral("port vanished");
    w->Timer1_Action();
    EXPECT_TRUE(w->Stat->text().startsWith(QStringLiteral("Stopped, 5 of 128 sent")));
    for (int slot = 0; slot < 128; ++slot)
        EXPECT_EQ(SlotMarks::programMarked(0, slot), slot >= 5) << slot;
    w->close();
    settle();
}

// Where the MIDI service sends later (JACK), an item counts as sent once it
// has left for a connected port: nothing more goes out meanwhile. An item
// that found the port gone is not counted, its slot stays marked, and the
// transmit stops there saying why.
TEST_F(TransferWindows, ATransmitCountsAnItemOnlyOnceItHasLeft)
{
    world->leavesLater = true;
    SlotMarks::setProgramBankMarks(0, true);
    M_TRN *w = startTransmitOfBankA();
    w->Timer1_Action();
    ASSERT_EQ(toSynth().size(), 1);
    EXPECT_EQ(w->PBar->value(), 0);
    EXPECT_TRUE(SlotMarks::programMarked(0, 0));
    // Not left yet: the next tick waits for it.
    w->Timer1_Action();
    EXPECT_EQ(toSynth().size(), 1);
    for (int item = 0; item < 4; ++item) {
        world->settle(MidiPlatform::Delivery::Delivered);
        w->Timer1_Action();
    }
    EXPECT_EQ(toSynth().size(), 5);
    EXPECT_EQ(w->PBar->value(), 4);
    world->settle(MidiPlatform::Delivery::Lost);
    w->Timer1_Action();
    EXPECT_EQ(w->Stat->text(),
              "Stopped, 4 of 128 sent: the synth's port was disconnected before the message left");
    EXPECT_EQ(toSynth().size(), 5);
    EXPECT_TRUE(w->StartCom->isEnabled());
    EXPECT_FALSE(w->Timer1->isActive());
    for (int slot = 0; slot < 128; ++slot)
        EXPECT_EQ(SlotMarks::programMarked(0, slot), slot >= 4) << slot;
    w->close();
    settle();
}

// An item that the MIDI service holds and never sends (a server that takes
// nothing from the output) stops the transmit after a while; it stays marked.
TEST_F(TransferWindows, ATransmitItemThatNeverLeavesStopsTheTransmit)
{
    world->leavesLater = true;
    SlotMarks::setProgramBankMarks(0, true);
    M_TRN *w = startTransmitOfBankA();
    w->Timer1_Action();
    world->settle(MidiPlatform::Delivery::Delivered);
    w->Timer1_Action();
    ASSERT_EQ(toSynth().size(), 2);
    for (int tick = 1; tick < M_TRN::LongestDeliveryWaitTicks; ++tick)
        w->Timer1_Action();
    EXPECT_FALSE(w->Stat->text().startsWith(QStringLiteral("Stopped")));
    w->Timer1_Action();
    EXPECT_EQ(w->Stat->text(), "Stopped, 1 of 128 sent: the MIDI service did not send it within 2 seconds");
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_TRUE(w->StartCom->isEnabled());
    EXPECT_EQ(toSynth().size(), 2);
    EXPECT_FALSE(SlotMarks::programMarked(0, 0));
    EXPECT_TRUE(SlotMarks::programMarked(0, 1));
    w->close();
    settle();
}

// A transmit started while the MIDI service opens counts an item only once
// it has left for the synth's port: the held item waits for the opening,
// and one that never leaves (the service did not open, or opened without
// the synth's port) stops the transmit with its slot marked. The window's
// status line is the one report of it; where the service did not open, the
// service's own message says that.
TEST_F(TransferWindows, ATransmitWhileTheServiceOpensCountsOnlyWhatLeft)
{
    using TestMidi::OpeningEnd;
    const struct
    {
        const char *name;
        OpeningEnd end;
        const char *said; // once stopped
        int messages;     // the service's own
    } rows[] = {
        {"opens", OpeningEnd::Opens, nullptr, 0},
        {"fails to open", OpeningEnd::Fails, "Stopped, 0 of 128 sent: the MIDI service did not open", 1},
        {"opens without the synth's port", OpeningEnd::SynthPortsGone,
         "Stopped, 0 of 128 sent: the synth's port \"Synth:in\" is not connected", 0},
    };
    for (const auto &row : rows) {
        const bool opens = row.end == OpeningEnd::Opens;
        SCOPED_TRACE(row.name);
        world = TestMidi::openFakeSynthPorts();
        notice.messages.clear();
        SlotMarks::setProgramBankMarks(0, true);
        TestMidi::beginOpening(*world);
        M_TRN *w = startTransmitOfBankA();
        w->Timer1_Action();
        w->Timer1_Action();
        EXPECT_TRUE(toSynth().isEmpty());
        EXPECT_EQ(w->PBar->value(), 0);
        EXPECT_TRUE(SlotMarks::programMarked(0, 0)) << "held, not sent";

        TestMidi::endOpening(*world, row.end);
        w->Timer1_Action();
        EXPECT_EQ(toSynth().size(), opens ? 2 : 0);
        EXPECT_EQ(w->PBar->value(), opens ? 2 : 0);
        if (row.said) {
            EXPECT_EQ(w->Stat->text(), row.said);
        }
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(SlotMarks::programMarked(0, slot), !opens || slot == 2) << slot;
        w->close();
        settle();
        QCoreApplication::processEvents();
        EXPECT_EQ(notice.messages.size(), row.messages) << notice.messages.join(QLatin1Char('\n')).toStdString();
    }
}

// A transmit stopped before its item left withdraws that item: held while
// the MIDI service is still opening, kept by a JACK server that hangs, or
// held and then handed to a server that opened in the wait's last moment and
// hangs. Once the service opens (or the server answers again), nothing the
// window said it stopped reaches the synth, and the slot stays marked. So for every
// kind of transmit, and every way it stops: its wait, Close, Escape (Start
// is disabled while it runs). Start again sends the first item once.
TEST_F(TransferWindows, ATransmitStoppedBeforeItsItemLeftSendsNothingAfterward)
{
    enum class Wait { ServiceOpening, ServerHung, OpenedIntoAHungServer };
    enum class Stop { WaitRunsOut, Closed, Escape, FlagCleared, WaitRunsOutThenStartAgain };
    enum Kind { ProgramBankA = 1, Everything = 7, ComboBank = 9 };
    struct Case
    {
        const char *name;
        Wait wait;
        Stop stop;
        Kind kind;
        QString said; // the status line once stopped; empty: not looked at
    };
    const QString notOpened = QStringLiteral("Stopped, 0 of 128 sent: the MIDI service had not opened after 2 seconds");
    const QList<Case> cases{
        {"the wait runs out", Wait::ServiceOpening, Stop::WaitRunsOut, ProgramBankA, notOpened},
        {"the window is closed", Wait::ServiceOpening, Stop::Closed, ProgramBankA, {}},
        {"the transfer flag is cleared", Wait::ServiceOpening, Stop::FlagCleared, ProgramBankA, {}},
        {"the wait runs out, then Start again", Wait::ServiceOpening, Stop::WaitRunsOutThenStartAgain, ProgramBankA,
         notOpened},
        {"Escape, everything", Wait::ServiceOpening, Stop::Escape, Everything, {}},
        {"the wait runs out, everything", Wait::ServiceOpening, Stop::WaitRunsOut, Everything,
         QStringLiteral("Stopped, 0 of 640 sent: the MIDI service had not opened after 2 seconds")},
        {"the window is closed, the combo bank", Wait::ServiceOpening, Stop::Closed, ComboBank, {}},
        {"a hung server, the wait runs out", Wait::ServerHung, Stop::WaitRunsOut, ComboBank,
         QStringLiteral("Stopped, 0 of 128 sent: the MIDI service did not send it within 2 seconds")},
        {"a hung server, the window is closed", Wait::ServerHung, Stop::Closed, ProgramBankA, {}},
        {"a hung server, Escape", Wait::ServerHung, Stop::Escape, Everything, {}},
        {"opened into a hung server as the wait ran out", Wait::OpenedIntoAHungServer, Stop::WaitRunsOut,
         ProgramBankA, QStringLiteral("Stopped, 0 of 128 sent: the MIDI service did not send it within 2 seconds")},
        {"opened into a hung server, the window is closed", Wait::OpenedIntoAHungServer, Stop::Closed, ComboBank, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        world = TestMidi::openFakeSynthPorts();
        SlotMarks::setProgramBankMarks(0, true);
        SlotMarks::setComboBankMarks(0, true);
        if (c.wait != Wait::ServerHung)
            TestMidi::beginOpening(*world);
        if (c.wait != Wait::ServiceOpening) {
            // As JACK's service: it keeps what is written with a due time,
            // and tells later whether it left.
            world->timesSends = true;
            world->leavesLater = true;
            world->hung = c.wait == Wait::ServerHung;
        }
        // The server opens and hangs before the held item has left.
        auto openIntoAHungServer = [&] {
            world->hung = true;
            TestMidi::endOpening(*world, TestMidi::OpeningEnd::Opens);
        };
        MIDI_Module::Receive_TYPE = c.kind;
        if (c.kind == ComboBank) {
            ZAD_Format::Format_Combo_Bank(0, true);
        } else {
            ZAD_Format::Format_Program_Bank(0, true);
            if (c.kind == Everything) {
                for (int bank = 1; bank < Declaration_Module::ProgramBanks; ++bank)
                    ZAD_Format::Format_Program_Bank(bank, false);
                ZAD_Format::Format_Combo_Bank(0, false);
            }
        }
        const QPointer<M_TRN> w = M_TRN::accessor();
        w->Show();
        w->StartCom->click();
        w->Timer1->stop();
        EXPECT_FALSE(w->StartCom->isEnabled()) << "Start is not pressed again while it runs";
        const QByteArray first = ZAD_Format::Q_BANK_Q.first();
        if (c.stop == Stop::FlagCleared)
            Program_Module::Receive_ON = false;
        w->Timer1_Action();
        if (c.stop == Stop::WaitRunsOut || c.stop == Stop::WaitRunsOutThenStartAgain) {
            for (int tick = 0; tick < M_TRN::LongestDeliveryWaitTicks; ++tick) {
                if (c.wait == Wait::OpenedIntoAHungServer && tick == M_TRN::LongestDeliveryWaitTicks - 1)
                    openIntoAHungServer();
                w->Timer1_Action();
            }
        } else if (c.wait == Wait::OpenedIntoAHungServer) {
            openIntoAHungServer();
        }
        if (c.stop == Stop::Closed)
            w->close();
        else if (c.stop == Stop::Escape)
            QTest::keyClick(w, Qt::Key_Escape);
        else
            EXPECT_TRUE(w->StartCom->isEnabled()) << "stopped";
        EXPECT_EQ(w.isNull() || !w->isVisible(), c.stop == Stop::Closed || c.stop == Stop::Escape);
        if (!c.said.isEmpty()) {
            EXPECT_EQ(w->Stat->text(), c.said);
        }
        if (c.stop == Stop::WaitRunsOutThenStartAgain) {
            w->StartCom->click();
            w->Timer1->stop();
            w->Timer1_Action();
        }

        if (c.wait == Wait::ServiceOpening)
            TestMidi::endOpening(*world, TestMidi::OpeningEnd::Opens);
        else
            world->resume();
        runEventsFor(100);
        const bool combo = c.kind == ComboBank;
        auto firstMarked = [combo] {
            return combo ? SlotMarks::comboMarked(0, 0) : SlotMarks::programMarked(0, 0);
        };
        if (c.stop == Stop::WaitRunsOutThenStartAgain) {
            EXPECT_EQ(toSynth(), QList<QByteArray>{first}) << "the first item once, of the second run";
            w->Timer1_Action();
            EXPECT_EQ(toSynth().size(), 2) << "the transmit goes on";
            EXPECT_FALSE(firstMarked());
        } else {
            EXPECT_TRUE(toSynth().isEmpty());
            EXPECT_TRUE(firstMarked());
            EXPECT_TRUE(combo ? SlotMarks::comboMarked(0, 1) : SlotMarks::programMarked(0, 1));
        }
        if (w)
            w->close();
        settle();
        Program_Module::Receive_ON = false;
    }
}

// Interruptions of the MIDI service during a transfer are counted and said
// at its end. A transmit that says so stays open, and the slot of an item
// that left across an interruption stays marked, as does the one before it
// (told before the next left, the interruption may be one of its period,
// told late). A receive took every item
// whole as the reply to its own request, asked again for what was lost: it
// says so to the MIDI monitor and closes as any receive does.
TEST_F(TransferWindows, ATransferTheServiceInterruptedSaysSoAtItsEnd)
{
    // Transmit.
    world->leavesLater = true;
    SlotMarks::setProgramBankMarks(0, true);
    M_TRN *sender = startTransmitOfBankA();
    for (int item = 0; item < 128; ++item) {
        sender->Timer1_Action();
        if (item == 7 || item == 90)
            ++world->interruptions;
        world->settle(MidiPlatform::Delivery::Delivered);
    }
    sender->Timer1_Action();
    EXPECT_EQ(sender->Stat->text(), "2 interruptions of the JACK server during the transfer: check the sounds or send again.");
    for (int slot = 0; slot < 128; ++slot)
        EXPECT_EQ(SlotMarks::programMarked(0, slot), slot == 6 || slot == 7 || slot == 89 || slot == 90) << slot;
    runEventsFor(300);
    EXPECT_EQ(M_TRN::current(), sender) << "it stays open with what it says";
    sender->close();
    settle();

    // Receive, the MIDI monitor on (and off: the window closes all the same).
    for (const bool monitorOn : {true, false}) {
        SCOPED_TRACE(monitorOn ? "monitor on" : "monitor off");
        Declarations::DebugOn = monitorOn;
        monitor.notes.clear();
        MIDI_Module::Receive_TYPE = 3;
        const QPointer<M_REC> receiver = M_REC::accessor();
        receiver->Show();
        receiver->StartCom->click();
        for (int n = 0; n < 128; ++n) {
            ASSERT_TRUE(waitUntil([&] { return !toSynth().isEmpty(); }, Patience)) << n;
            if (n == 64 || n == 101)
                ++world->interruptions;
            world->clearSent();
            fromSynth(programDump(500 + n, 2, n));
        }
        settle();
        EXPECT_TRUE(receiver.isNull()) << "it closes as a receive without interruptions does";
        EXPECT_EQ(M_REC::current(), nullptr);
        EXPECT_FALSE(Program_Module::Receive_ON);
        for (int n = 0; n < 128; ++n)
            ASSERT_EQ(EVL_PROG[2][static_cast<size_t>(n)]->Data, asReceived(TestRecords::patternProgram(500 + n)->Data)) << n;
        if (monitorOn) {
            EXPECT_EQ(monitor.notes, QStringList{"2 interruptions of the JACK server during the transfer: every item was "
                                                 "checked, and asked for again where needed."});
        } else {
            EXPECT_TRUE(monitor.notes.isEmpty());
        }
        if (receiver)
            receiver->close();
        settle();
    }
    Declarations::DebugOn = false;
}

// A phantom bank dumped to a synth bank: once a dump went out, the
// computer's copy of that slot is the phantom bank's sound, its row shows
// it and it carries no mark. Slots the phantom bank left empty, and
// everything before Start, stay as they were.
TEST_F(TransferWindows, ADumpedPhantomBankIsWhatTheComputersBankHoldsAfterward)
{
    auto &phantom = Phantom_Module_Prg::store();
    phantom.initialize();
    for (int slot = 0; slot < 10; ++slot) {
        phantom.record(4, slot)->CopyFrom(*TestRecords::patternProgram(800 + slot));
        phantom.record(4, slot)->SetName(QByteArray("Phantom ") + QByteArray::number(slot).rightJustified(8, '0'));
    }
    // The last name each row of bank B showed.
    struct ShownNames : BankSlotView
    {
        std::map<int, QByteArray> names;
        void setProgramRow(int bank, int row, const QByteArray &name, const QString &) override
        {
            if (bank == 1)
                names[row] = name;
        }
        void setComboRow(int, int, const QByteArray &, const QString &) override {}
    } rows;
    TestMidi::Registration<BankSlotView> rowsRegistration{&rows};
    SlotMarks::setProgramMark(1, 3, true);
    const QByteArray slot10 = EVL_PROG[1][10]->Data;
    const QByteArray slot3 = EVL_PROG[1][3]->Data;
    ASSERT_EQ(phantom.DumpPhantomBank(1, 4), 10);

    M_TRN *w = M_TRN::accessor();
    w->Show();
    EXPECT_EQ(EVL_PROG[1][3]->Data, slot3);
    FakeFileDialogs dialogs;
    dialogs.answers = {true}; // the marked slot 3 may be replaced
    w->StartCom->click();
    w->Timer1->stop();
    for (int p = 0; p < 10; ++p)
        w->Timer1_Action();
    EXPECT_EQ(toSynth().size(), 10);
    for (int slot = 0; slot < 10; ++slot) {
        EXPECT_EQ(EVL_PROG[1][static_cast<size_t>(slot)]->Data, phantom.record(4, slot)->Data) << slot;
        EXPECT_NE(EVL_PROG[1][static_cast<size_t>(slot)], phantom.record(4, slot)) << slot;
        EXPECT_FALSE(SlotMarks::programMarked(1, slot)) << slot;
    }
    EXPECT_EQ(EVL_PROG[1][10]->Data, slot10);
    EXPECT_EQ(rows.names[9], QByteArray("Phantom 00000009"));
    EXPECT_EQ(rows.names.count(10), 0u);
    w->close();
    settle();
    phantom.initialize();
}

// A phantom bank dumped over marked slots replaces sounds that only the
// computer holds: Start asks first, as a receive does. Cancel sends nothing,
// keeps every sound and mark and says so; OK sends. A marked slot that the
// dump gives its own sound again loses nothing and is not asked about.
TEST_F(TransferWindows, APhantomDumpOverMarkedSlotsAsksAtStart)
{
    auto &programs = Phantom_Module_Prg::store();
    auto &combos = Phantom_Module_Cmb::store();
    programs.initialize();
    combos.initialize();
    for (int slot = 0; slot < 128; ++slot) {
        programs.record(2, slot)->CopyFrom(*TestRecords::patternProgram(900 + slot));
        combos.record(2, slot)->CopyFrom(*TestRecords::patternCombo(900 + slot));
    }
    const struct
    {
        const char *what;
        bool combo;
        int target; // Dump Bank to Bank A-C (combos: the combo bank)
        bool sameSound; // the phantom slot holds the marked slot's own sound
        const char *question;
    } cases[] = {
        {"programs to Bank A", false, 0, false,
         "2 slots of Program Bank A hold sounds changed on the computer and not sent to the synth. Replace them?"},
        {"programs to Bank C", false, 2, false,
         "1 slot of Program Bank C holds a sound changed on the computer and not sent to the synth. Replace it?"},
        {"combos", true, 0, false,
         "1 slot of the Combo Bank holds a sound changed on the computer and not sent to the synth. Replace it?"},
        {"the marked slots' own sounds", false, 0, true, nullptr},
    };
    for (const auto &c : cases) {
        for (const bool ok : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (ok ? ", OK" : ", Cancel"));
            TestRecords::fillBanks();
            SlotMarks::initialize();
            // Marked: A005 and A100, C002, and combo 002.
            SlotMarks::setProgramMark(0, 4, true);
            SlotMarks::setProgramMark(0, 99, true);
            SlotMarks::setProgramMark(2, 1, true);
            SlotMarks::setComboMark(0, 1, true);
            const int marked = c.combo ? 1 : c.target == 0 ? 4 : 1;
            auto slotData = [&]() -> QByteArray & {
                return c.combo ? TRT_COMB[0][static_cast<size_t>(marked)]->Data
                               : EVL_PROG[static_cast<size_t>(c.target)][static_cast<size_t>(marked)]->Data;
            };
            if (c.sameSound) {
                programs.record(2, 4)->Data = EVL_PROG[0][4]->Data;
                programs.record(2, 99)->Data = EVL_PROG[0][99]->Data;
            }
            const QByteArray before = slotData();
            const QByteArray phantomSound = c.combo ? combos.record(2, marked)->Data : programs.record(2, marked)->Data;
            ASSERT_EQ(c.combo ? combos.DumpPhantomBank(c.target, 2) : programs.DumpPhantomBank(c.target, 2), 128);
            world->clearSent();
            FakeFileDialogs dialogs;
            dialogs.answers = {ok};

            M_TRN *w = M_TRN::accessor();
            w->Show();
            w->StartCom->click();

            EXPECT_EQ(dialogs.questions, c.question ? QStringList{QString::fromLatin1(c.question)} : QStringList());
            if (ok || !c.question) {
                w->Timer1->stop();
                for (int tick = 0; tick <= marked; ++tick)
                    w->Timer1_Action();
                EXPECT_EQ(toSynth().size(), marked + 1);
                EXPECT_EQ(slotData(), phantomSound);
                EXPECT_EQ(SlotMarks::markedCount(), 3);
            } else {
                EXPECT_EQ(w->Stat->text(), "Nothing sent: the marked slots were kept.");
                EXPECT_TRUE(w->StartCom->isEnabled());
                runEventsFor(3 * M_TRN::TickMs);
                EXPECT_TRUE(toSynth().isEmpty());
                EXPECT_EQ(slotData(), before);
                EXPECT_EQ(SlotMarks::markedCount(), 4);
            }
            w->close();
            settle();
        }
    }
    programs.initialize();
    combos.initialize();
}


// At its end a transmit selects the current sound on the synth again and
// asks for it. That request is the editor's own: a knob turned before its
// reply comes is not undone by the reply (the sound as the synth held it
// before the change), and the synth's edit buffer, which has the change, is
// asked for instead.
TEST_F(TransferWindows, AChangeMadeBeforeTheReplyAskedForAtATransmitsEndIsKept)
{
    const struct
    {
        const char *name;
        bool combo;
    } rows[] = {{"a program bank, in program mode", false}, {"the combo bank, in combo mode", true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Program_Module::forgetPendingRequests();
        world->clearSent();
        Program_Module::Rodev_Mode = row.combo ? Program_Module::ModeCombo : Program_Module::ModeProgram;
        Program_Module::Layer_ID = row.combo ? 0x200 : 0;
        Program_Module::CUR_CHANNEL = 0;
        Program_Module::Cur_SBn = 0;
        Program_Module::Cur_SPr = 0;
        Program_Module::Cur_CBn = 0;
        Program_Module::Cur_CPr = 0;
        T4_PRGE[0]->SetData(EVL_PROG[0][0]->Data);
        T4_CMBE->SetData(TRT_COMB[0][0]->Data);
        MIDI_Module::Receive_TYPE = row.combo ? 9 : 1;
        if (row.combo)
            ZAD_Format::Format_Combo_Bank(0, true);
        else
            ZAD_Format::Format_Program_Bank(0, true);
        M_TRN *w = M_TRN::accessor();
        w->Show();
        w->StartCom->click();
        w->Timer1->stop();
        for (int tick = 0; tick <= 128; ++tick)
            w->Timer1_Action();
        ASSERT_TRUE(waitUntil([] { return M_TRN::current() == nullptr; }, Patience));
        ASSERT_EQ(toSynth().last(), row.combo ? hex("F0 01 26 21 00 F7") : hex("F0 01 26 05 00 00 F7"));
        settle();

        // The synth's copy as the request found it; the knob turns first.
        const QByteArray reply = row.combo ? ZZZZZ::Format_Rodev_Combo(*TRT_COMB[0][0], 0, 0)
                                           : ZZZZZ::Format_Rodev_Program(*EVL_PROG[0][0], 0, 0);
        Program_Module::PRG_Parameter(0, (row.combo ? 0x300 : 0) + 10, 99);
        const QByteArray edited = row.combo ? T4_CMBE->Data : T4_PRGE[0]->Data;
        world->clearSent();
        fromSynth(reply);
        EXPECT_EQ(row.combo ? T4_CMBE->Data : T4_PRGE[0]->Data, edited) << "the change is kept";
        EXPECT_EQ(toSynth(), QList<QByteArray>{row.combo ? hex("F0 01 26 38 F7") : hex("F0 01 26 06 F7")});
    }
}

TEST_F(TransferWindows, StartStopsAPendingClosingStep)
{
    MIDI_Module::Receive_TYPE = 9;
    ZAD_Format::newQueue();
    for (int slot : {0, 1, 2})
        ZAD_Format::Format_Combo_Set(*TRT_COMB[0][static_cast<size_t>(slot)], 0, slot);
    Program_Module::Rodev_Mode = Program_Module::ModeCombo;
    M_TRN *w = M_TRN::accessor();
    w->Show();
    w->StartCom->click();
    ASSERT_TRUE(waitUntil([&] { return w->Timer2->isActive(); }, Patience));
    EXPECT_EQ(w->Stat->text(), "Combo Bank  Sent!");

    // Start again at once: the closing step of the first transmit must not cut the second short.
    w->StartCom->click();
    EXPECT_FALSE(w->Timer2->isActive());
    runEventsFor(120);
    ASSERT_EQ(M_TRN::current(), w);
    EXPECT_EQ(w->Stat->text(), QStringLiteral("Transmiting Combo: 00%1 ").arg(w->PBar->value()) + RecordNames::shown(TRT_COMB[0][static_cast<size_t>(w->PBar->value() - 1)]->Name()));
    ASSERT_TRUE(waitUntil([] { return M_TRN::current() == nullptr; }, Patience));
    const QList<QByteArray> sent = toSynth();
    ASSERT_EQ(sent.size(), 3 + 3 + 3); // twice the queue, then controller 32, program change, one request
    EXPECT_EQ(sent.mid(0, 3), ZAD_Format::Q_BANK_Q);
    EXPECT_EQ(sent.mid(3, 3), ZAD_Format::Q_BANK_Q);
    EXPECT_EQ(sent.last(), hex("F0 01 26 21 00 F7"));
}

TEST_F(TransferWindows, AClearedFlagStopsTheTransmitAndStartSendsAllAgain)
{
    MIDI_Module::Receive_TYPE = 7;
    ZAD_Format::Format_Program_Bank(0, true);
    ZAD_Format::Format_Program_Bank(1, false);
    ZAD_Format::Format_Program_Bank(2, false);
    ZAD_Format::Format_Program_Bank(3, false);
    ZAD_Format::Format_Combo_Bank(0, false);
    ASSERT_EQ(ZAD_Format::Q_BANK_Q.size(), 640);
    M_TRN *w = M_TRN::accessor();
    w->Show();
    EXPECT_EQ(w->SType->text(), "Transmit All Rodev Data");
    w->StartCom->click();
    EXPECT_EQ(w->PBar->maximum(), 641);
    w->Timer1->stop();
    w->Timer1->setInterval(60000); // ticks come from the test only
    for (int p = 0; p < 129; ++p)
        w->Timer1_Action();
    EXPECT_EQ(w->Stat->text(), QStringLiteral("Transmiting Program: B001 ") + RecordNames::shown(EVL_PROG[1][0]->Name()));
    w->Timer1->start();
    Program_Module::Receive_ON = false;
    w->Timer1_Action();
    EXPECT_EQ(toSynth().size(), 130);
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_TRUE(w->StartCom->isEnabled());
    EXPECT_EQ(w->Stat->text(), QStringLiteral("Transmiting Program: B002 ") + RecordNames::shown(EVL_PROG[1][1]->Name()));
    EXPECT_FALSE(w->Timer2->isActive());

    w->StartCom->click();
    EXPECT_EQ(w->TRNINcR, 1);
    EXPECT_EQ(w->PBar->value(), 0);
    w->Timer1->stop();
    for (int p = 0; p < 513; ++p)
        w->Timer1_Action();
    EXPECT_EQ(toSynth()[130], ZAD_Format::Q_BANK_Q[0]);
    EXPECT_EQ(w->Stat->text(), QStringLiteral("Transmiting Combo001 ") + RecordNames::shown(TRT_COMB[0][0]->Name()));
    for (int p = 513; p < 641; ++p)
        w->Timer1_Action();
    EXPECT_EQ(w->Stat->text(), "All Rodev Data Sent!");
    EXPECT_EQ(toSynth().size(), 130 + 640);
}

TEST_F(TransferWindows, AnEmptyQueueEndsAtOnceAndMultiModeSelectsNothing)
{
    MIDI_Module::Receive_TYPE = 2;
    ZAD_Format::newQueue();
    Program_Module::Rodev_Mode = Program_Module::ModeMulti;
    M_TRN *w = M_TRN::accessor();
    w->Show();
    w->StartCom->click();
    ASSERT_TRUE(waitUntil([] { return M_TRN::current() == nullptr; }, Patience));
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_FALSE(Program_Module::Receive_ON);
}

TEST_F(TransferWindows, ClosingBeforeStartSendsNothingAndAnUnknownKindDoesNothing)
{
    MIDI_Module::Receive_TYPE = 5;
    ZAD_Format::Format_Program_Bank(0, true);
    M_TRN *w = M_TRN::accessor();
    w->Show();
    // An unknown kind has no heading, and before Start nothing is said.
    EXPECT_EQ(w->SType->text(), "");
    EXPECT_EQ(w->Stat->text(), "");
    w->StartCom->click();
    runEventsFor(150);
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_EQ(w->Stat->text(), "Check MIDI Communication");
    w->close();
    EXPECT_FALSE(Program_Module::Receive_ON);
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 0);

    MIDI_Module::Receive_TYPE = 1;
    M_TRN *again = M_TRN::accessor();
    again->Show();
    again->PushButton1->click();
    runEventsFor(100);
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_FALSE(Program_Module::Receive_ON);
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 0);
}

// ---- Global Settings ----

class GlobalSettingsWindow : public TransferWindows
{
protected:
    TestTransfer::FakeKeyPiano piano;
    std::optional<TestMidi::Registration<ComputerKeyNotesView>> rp;

    void SetUp() override
    {
        TransferWindows::SetUp();
        PGlobals_Module::initialize();
        r4.reset();
        PGlobals_Module::installDumpReader();
        rp.emplace(&piano);
    }
    void TearDown() override
    {
        TransferWindows::TearDown();
        TestViews::forget<GlobalDumpHandler>();
        PGlobals_Module::initialize();
    }
    static QByteArray dumpOf(const std::map<int, int> &values)
    {
        QByteArray m = hex("F0 01 26 0F");
        for (int k = 0; k < PGlobals_Module::DumpValues; ++k) {
            const auto found = values.find(k);
            const int v = found == values.end() ? 0 : found->second;
            m.append(static_cast<char>(v & 0x0F));
            m.append(static_cast<char>(v >> 4));
        }
        return m + '\xF7';
    }
    QList<QByteArray> nrpn(int number, int value) const
    {
        const char status = static_cast<char>(0xB0 + Key_Piano_Module::MIDI_CH[0]);
        auto cc = [&](int c, int v) { return QByteArray(1, status) + static_cast<char>(c) + static_cast<char>(v); };
        return {cc(99, number / 128), cc(98, number % 128), cc(6, value / 128), cc(38, value % 128)};
    }
    // What was sent, without the global requests that go out whenever the
    // window comes to the front again (after a message box, say).
    QList<QByteArray> changesSent() const
    {
        QList<QByteArray> sent = toSynth();
        sent.removeAll(hex("F0 01 26 0E F7"));
        return sent;
    }
    Glb *openWindow()
    {
        Glb *w = Glb::accessor();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_TRUE(waitUntil([&] { return toSynth().contains(hex("F0 01 26 0E F7")); }, Patience));
        world->clearSent();
        return w;
    }
};

TEST_F(GlobalSettingsWindow, OpensWithTheStoredValuesAndAsksTheSynth)
{
    Glb *w = Glb::accessor();
    EXPECT_EQ(w->windowTitle(), "Global Settings");
    EXPECT_EQ(Win_Main, 1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(toSynth(), QList<QByteArray>{hex("F0 01 26 0E F7")});
    EXPECT_EQ(w->Qsp[0]->text(), "-12");
    EXPECT_EQ(w->Qsp[1]->text(), "-50");
    EXPECT_EQ(w->qSc[2]->currentText(), "All Channels");
    EXPECT_EQ(w->qSc[2]->count(), 17);
    EXPECT_EQ(w->qSc[2]->itemText(16), "Channel 16");
    for (int index : {3, 4, 6, 7, 16, 20, 22})
        EXPECT_EQ(w->qSc[static_cast<size_t>(index)]->currentIndex(), 0) << index;
    for (int index : {5, 10, 11, 23})
        EXPECT_FALSE(w->qSk[static_cast<size_t>(index)]->isChecked()) << index;
    for (int index = 30; index <= 33; ++index)
        EXPECT_EQ(w->Qsp[static_cast<size_t>(index)]->text(), "-14");
    EXPECT_TRUE(toSynth().size() == 1); // showing the stored values sent nothing
    EXPECT_TRUE(w->NothingReceived->isVisible());

    // The synth's answer fills the window and sends nothing back.
    fromSynth(dumpOf({{0, 20}, {1, 77}, {2, 5}, {9, 3}, {3, 2}, {11, 1}, {7, 1}, {6, 1}, {12, 3}, {18, 28}}));
    EXPECT_EQ(w->VS[0]->value(), 20);
    EXPECT_EQ(w->Qsp[0]->text(), "8");
    EXPECT_EQ(w->Qsp[1]->text(), "27");
    EXPECT_EQ(w->qSc[2]->currentText(), "Channel 5");
    EXPECT_EQ(w->qSc[3]->currentText(), "Out 8");
    EXPECT_EQ(w->qSc[4]->currentText(), "External");
    EXPECT_EQ(w->qSc[16]->currentText(), "Q LR34");
    EXPECT_TRUE(w->qSk[5]->isChecked());
    EXPECT_TRUE(w->qSk[10]->isChecked());
    EXPECT_TRUE(w->qSk[11]->isChecked());
    EXPECT_EQ(w->Qsp[33]->text(), "14");
    EXPECT_EQ(Key_Piano_Module::MIDI_CH[0], 4);
    EXPECT_EQ(toSynth().size(), 1);
    EXPECT_FALSE(w->NothingReceived->isVisible());

    // "Get" asks again each time.
    w->PushButton2->click();
    w->PushButton2->click();
    EXPECT_EQ(toSynth().size(), 3);
    EXPECT_EQ(toSynth().last(), hex("F0 01 26 0E F7"));
    EXPECT_EQ(w->PushButton2->toolTip(), "Request Global Settings");

    w->PushButton1->click();
    EXPECT_EQ(Glb::current(), nullptr);
    EXPECT_EQ(Win_Main, 0);
    // With the window closed a dump is only stored.
    fromSynth(dumpOf({{0, 1}}));
    EXPECT_EQ(PGlobals_Module::MAIN_PAR[0], 1);
}

TEST_F(GlobalSettingsWindow, EveryChangeIsSent)
{
    Glb *w = openWindow();
    fromSynth(dumpOf({{0, 12}, {7, 1}, {6, 1}, {11, 1}}));
    world->clearSent();

    w->VS[0]->setValue(13);
    EXPECT_EQ(toSynth(), nrpn(384, 13));
    EXPECT_EQ(w->Qsp[0]->text(), "1");

    world->clearSent();
    w->VS[31]->setValue(20);
    EXPECT_EQ(toSynth(), (QList<QByteArray>{hex("B0 63 03"), hex("B0 62 18"), hex("B0 06 00"), hex("B0 26 14")}));
    EXPECT_EQ(w->Qsp[31]->text(), "6");

    world->clearSent();
    w->qSc[16]->setCurrentIndex(w->qSc[16]->findText(QStringLiteral("Q LR34")));
    EXPECT_EQ(toSynth(), nrpn(400, 3));

    // The channel goes as the channel sequence; the stored channel waits for the synth.
    world->clearSent();
    w->qSc[2]->setCurrentIndex(5);
    ASSERT_EQ(toSynth().size(), 36);
    EXPECT_EQ(toSynth()[3], hex("B0 26 05"));
    EXPECT_EQ(toSynth().last(), hex("BF 26 05"));
    EXPECT_EQ(PGlobals_Module::MAIN_PAR[2], 0);
    EXPECT_EQ(Key_Piano_Module::MIDI_CH[0], 4);

    // Local Control goes off without a question.
    world->clearSent();
    w->qSk[5]->click();
    EXPECT_FALSE(w->qSk[5]->isChecked());
    EXPECT_EQ(toSynth(), nrpn(389, 0));
}

TEST_F(GlobalSettingsWindow, SwitchingSysexOffAsksFirst)
{
    Glb *w = openWindow();
    fromSynth(dumpOf({{7, 1}}));
    ASSERT_TRUE(w->qSk[11]->isChecked());
    world->clearSent();
    const QString warning = QStringLiteral(
        "If MIDI Sysex Send/Receive Off/On is set to OFF - the editor will not communicate with the Rodev!");

    QStringList texts;
    auto ok = answerMessageBox(QMessageBox::Ok, &texts);
    w->qSk[11]->click();
    EXPECT_EQ(texts, QStringList{warning});
    EXPECT_TRUE(w->qSk[11]->isChecked());
    EXPECT_TRUE(changesSent().isEmpty());

    auto cancel = answerMessageBox(QMessageBox::Cancel, &texts);
    w->qSk[11]->click();
    EXPECT_EQ(texts.size(), 2);
    EXPECT_FALSE(w->qSk[11]->isChecked());
    EXPECT_EQ(changesSent(), nrpn(395, 0));

    // Switching it on again asks nothing.
    world->clearSent();
    w->qSk[11]->click();
    EXPECT_TRUE(w->qSk[11]->isChecked());
    EXPECT_EQ(changesSent(), nrpn(395, 1));
    EXPECT_EQ(texts.size(), 2);
}

TEST_F(GlobalSettingsWindow, KeysPlayNotes)
{
    Glb *w = openWindow();
    QTest::keyClick(w, Qt::Key_Z);
    QTest::keyClick(w, Qt::Key_S);
    EXPECT_EQ(piano.keys, (QStringList{"z", "s"}));
}

// ---- OS update ----

class OsUpdateWindows : public TransferWindows
{
protected:
    FakeFileDialogs dialogs;
    QTemporaryDir dir;

    void TearDown() override
    {
        MIDI_Module::SYSEXSTR.clear();
        // A box a test showed itself (the program only runs it modally, and
        // deletes it after) goes with the test, also one that has closed.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<ADOSUP *>(window))
                delete box;
        }
        TransferWindows::TearDown();
    }
    QString file(const QByteArray &contents)
    {
        const QString path = dir.filePath(QStringLiteral("update.syx"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
        return path;
    }
    static QByteArray update(int messages, int dataBytes)
    {
        QByteArray all;
        for (int i = 0; i < messages; ++i)
            all += hex("F0 01 26 40") + QByteArray(dataBytes, static_cast<char>(i % 100)) + hex("F7");
        return all;
    }
    // Opens the update chosen in the box, starts it and, once its status line
    // says it stopped, hands the sender to `stopped` and closes it. `atOnce`
    // sends without the pause before the send. Says whether it stopped.
    bool updateUntilStopped(const std::function<void(M_UP *)> &stopped, bool atOnce)
    {
        bool seen = false;
        Poller driver([&] {
            if (ADOSUP *box = ADOSUP::current(); box && box->isVisible() && !M_UP::current()) {
                pressLater(box->PushBut[2]);
                return false;
            }
            M_UP *sender = M_UP::current();
            if (!sender || !sender->isVisible())
                return false;
            if (sender->StartCom->isEnabled()) {
                sender->StartCom->click();
                if (atOnce) {
                    sender->Timer1->stop();
                    sender->Timer1_Action();
                }
                return false;
            }
            if (!sender->Stat->text().startsWith(QStringLiteral("Stopped")))
                return false;
            stopped(sender);
            seen = true;
            sender->PushButton1->click();
            return true;
        });
        ZAD_FileL_Module::OSUPDATER();
        return seen;
    }
};

TEST_F(OsUpdateWindows, ACancelledDialogOrAnEmptyFileLeavesTheBoxOpen)
{
    ADOSUP *box = ADOSUP::accessor();
    box->show();
    EXPECT_EQ(box->PushBut[2]->text(), "OS Update From File...");
    box->PushBut[2]->click();
    EXPECT_EQ(dialogs.openDialogs.size(), 1);
    dialogs.openPaths << file(QByteArray());
    box->PushBut[2]->click();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(M_UP::current(), nullptr);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(OsUpdateWindows, AFileThatIsNotAnUpdateIsRefused)
{
    ADOSUP *box = ADOSUP::accessor();
    box->show();
    for (const QByteArray &contents : {QByteArray(1, '\0') + update(3, 20), update(2, 20) + hex("F0 41 10 F7"),
                                       update(1, 20).chopped(1)}) {
        dialogs.openPaths << file(contents);
        box->PushBut[2]->click();
        EXPECT_EQ(dialogs.messages.last(), MIDI_Module::osUpdateRefusalText());
        EXPECT_TRUE(MIDI_Module::SYSEXSTR.isEmpty());
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(M_UP::current(), nullptr);
    }
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(OsUpdateWindows, AFileAboveFourMiBIsRefusedBeforeAnythingIsSent)
{
    // 4096 messages of 1 KiB: exactly 4 MiB, taken; one byte more is refused.
    const QByteArray largest = update(4096, 1024 - 5);
    ASSERT_EQ(largest.size(), 4 * 1024 * 1024);
    ADOSUP *box = ADOSUP::accessor();
    box->show();
    dialogs.openPaths << file(largest + QByteArray(1, '\0'));
    box->PushBut[2]->click();
    EXPECT_EQ(dialogs.messages, QStringList{"This file is too large for a Rodev OS update: 4097 KiB, where an "
                                            "update has at most 4096 KiB. Nothing was sent."});
    EXPECT_TRUE(MIDI_Module::SYSEXSTR.isEmpty());
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(M_UP::current(), nullptr);

    dialogs.openPaths << file(largest);
    bool offered = false;
    Poller cancel([&] {
        M_UP *sender = M_UP::current();
        if (!sender || !sender->isVisible())
            return false;
        offered = true;
        sender->PushButton1->click();
        return true;
    });
    box->PushBut[2]->click();
    EXPECT_TRUE(offered);
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(toSynth().isEmpty());
}

TEST_F(OsUpdateWindows, SentMessageByMessageThenTheWaitKeepsTheWindowsDisabled)
{
    // 12 messages of 500 bytes: 6000 bytes, a wait of two seconds. The wait
    // counts whole seconds, so a send that crosses a second's boundary takes
    // one off it: one second is still left to look at.
    const QByteArray data = update(12, 495);
    ASSERT_EQ(data.size(), 6000);
    dialogs.openPaths << file(data);
    QWidget otherWindow;
    otherWindow.show();

    struct Seen
    {
        bool started = false;
        std::vector<int> progress;
        bool disabledInWait = false;
        bool closeRefusedInWait = false;
        QString status;
        QString waitStatus;
    } seen;
    Poller driver([&] {
        if (ADOSUP *box = ADOSUP::current(); box && box->isVisible() && !M_UP::current() && !seen.started) {
            pressLater(box->PushBut[2]);
            return false;
        }
        M_UP *sender = M_UP::current();
        if (!sender || !sender->isVisible())
            return false;
        if (!seen.started) {
            EXPECT_EQ(sender->Stat->text(), "-");
            sender->StartCom->click();
            seen.started = true;
            seen.status = sender->Stat->text();
            EXPECT_FALSE(sender->PushButton1->isVisible());
            return false;
        }
        if (sender->busy() && sender->WaitTimer->isActive() && !otherWindow.isEnabled()) {
            seen.waitStatus = sender->Stat->text();
            seen.disabledInWait = true;
            sender->close();
            seen.closeRefusedInWait = sender->isVisible();
        }
        return false;
    });
    // The bar, looked at on every turn of the event loop until all is sent.
    Poller watcher(
        [&] {
            M_UP *sender = M_UP::current();
            if (!sender || !sender->busy())
                return false;
            if (seen.progress.empty() || seen.progress.back() != sender->PBar->value())
                seen.progress.push_back(sender->PBar->value());
            return sender->PBar->value() == 12;
        },
        0);
    ZAD_FileL_Module::OSUPDATER();

    EXPECT_EQ(seen.status, "Transmitting OS... DO NOT TURN OFF POWER! ");
    QList<QByteArray> expected = MIDI_Module::splitOsUpdate(data);
    ASSERT_EQ(expected.size(), 12);
    expected << hex("F0 7E 7F 06 01 F7");
    EXPECT_EQ(toSynth(), expected);
    // The bar moved on message by message, with the event loop running between them.
    EXPECT_GT(seen.progress.size(), 6u);
    EXPECT_TRUE(std::is_sorted(seen.progress.begin(), seen.progress.end()));
    EXPECT_EQ(seen.progress.back(), 12);
    EXPECT_TRUE(seen.disabledInWait);
    EXPECT_EQ(seen.waitStatus, "The Rodev takes the update in: 1 s left. DO NOT TURN OFF POWER!");
    EXPECT_TRUE(seen.closeRefusedInWait);
    EXPECT_TRUE(otherWindow.isEnabled());
    EXPECT_EQ(M_UP::current(), nullptr);
    EXPECT_EQ(ADOSUP::current(), nullptr);
}

TEST_F(OsUpdateWindows, CancelInTheSenderSendsNothingAndClosesBoth)
{
    dialogs.openPaths << file(update(2, 10));
    bool cancelled = false;
    Poller driver([&] {
        if (ADOSUP *box = ADOSUP::current(); box && box->isVisible() && !M_UP::current() && !cancelled) {
            pressLater(box->PushBut[2]);
            return false;
        }
        if (M_UP *sender = M_UP::current(); sender && sender->isVisible()) {
            sender->PushButton1->click();
            cancelled = true;
            return true;
        }
        return false;
    });
    ZAD_FileL_Module::OSUPDATER();
    EXPECT_TRUE(cancelled);
    runEventsFor(700);
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_EQ(M_UP::current(), nullptr);
    EXPECT_EQ(ADOSUP::current(), nullptr);
}

TEST_F(OsUpdateWindows, AnUpdateThatCannotBeSentStopsWithoutTheWaitOrTheInquiry)
{
    world->connectedDestination.clear();
    dialogs.openPaths << file(update(3, 10));
    QString status;
    bool closable = false;
    EXPECT_TRUE(updateUntilStopped(
        [&](M_UP *sender) {
            status = sender->Stat->text();
            closable = sender->PushButton1->isVisible() && !sender->busy();
        },
        false));
    EXPECT_EQ(status, "Stopped, 0 of 3 sent: the synth's port \"Synth:in\" is not connected");
    EXPECT_TRUE(closable);
    runEventsFor(200);
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_EQ(M_UP::current(), nullptr);
    EXPECT_EQ(ADOSUP::current(), nullptr);
}

// What is sent is the file as its size and messages were checked: the file
// is read once. Before, the check read it and the send read it again, so a
// file that changed (grew) between the two went out unchecked.
TEST_F(OsUpdateWindows, TheFileIsReadOnceAndWhatWasCheckedIsSent)
{
#ifndef Q_OS_LINUX
    GTEST_SKIP() << "counts the opens of the file with inotify";
#else
    const QByteArray data = update(3, 20);
    const QString path = file(data);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Each open followed by its close: two opens in a row would be told as one.
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE), 0);
    dialogs.openPaths << path;
    QByteArray offered;
    Poller cancel([&] {
        M_UP *sender = M_UP::current();
        if (!sender || !sender->isVisible())
            return false;
        offered = MIDI_Module::SYSEXSTR;
        sender->PushButton1->click();
        return true;
    });
    ADOSUP *box = ADOSUP::accessor();
    box->show();
    box->PushBut[2]->click();
    EXPECT_EQ(offered, data);

    int opens = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(events + at);
            opens += (event->mask & IN_OPEN) ? 1 : 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    EXPECT_EQ(opens, 1);
#endif
}

// The limit holds for the very bytes that go out, whatever set them.
TEST_F(OsUpdateWindows, TheSenderChecksTheSizeOfWhatItSends)
{
    MIDI_Module::SYSEXSTR = update(4097, 1024 - 5);
    bool started = false;
    bool sending = false;
    Poller start([&] {
        M_UP *sender = M_UP::current();
        if (!sender || !sender->isVisible())
            return false;
        if (!started) {
            sender->StartCom->click();
            started = true;
            return false;
        }
        if (!sender->busy())
            return false;
        // It sends: ended here, not after the wait of such an update.
        sending = true;
        sender->SendTimer->stop();
        sender->WaitTimer->stop();
        sender->deleteLater();
        return true;
    });
    M_UP::run();
    EXPECT_TRUE(started);
    EXPECT_FALSE(sending);
    EXPECT_EQ(dialogs.messages, QStringList{"This file is too large for a Rodev OS update: 4097 KiB, where an update "
                                            "has at most 4096 KiB. Nothing was sent."});
    EXPECT_TRUE(toSynth().isEmpty());
    EXPECT_EQ(M_UP::current(), nullptr);
}

// An update started while the MIDI service is still opening waits for it:
// its first message leaves once the service has opened, and the rest after
// it. Where the service does not open, or not within 2 seconds, the update
// stops and says so, and nothing of it leaves afterwards. Before, the window
// counted every message as sent and the synth's wait down, and closed.
TEST_F(OsUpdateWindows, AnUpdateStartedWhileTheServiceOpensWaitsForIt)
{
    using TestMidi::OpeningEnd;
    const struct
    {
        const char *name;
        std::optional<OpeningEnd> end; // none: it is still opening 2 seconds on
        const char *said;              // once stopped; none: it runs to its end
    } rows[] = {
        {"it opens", OpeningEnd::Opens, nullptr},
        {"it does not open", OpeningEnd::Fails, "Stopped, 0 of 3 sent: the MIDI service did not open"},
        {"it opens without the synth's port", OpeningEnd::SynthPortsGone,
         "Stopped, 0 of 3 sent: the synth's port \"Synth:in\" is not connected"},
        {"it has not opened after 2 seconds", std::nullopt,
         "Stopped, 0 of 3 sent: the MIDI service had not opened after 2 seconds"},
    };
    const QByteArray data = update(3, 10);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        world = TestMidi::openFakeSynthPorts();
        TestMidi::beginOpening(*world);
        MIDI_Module::SYSEXSTR = data;
        bool started = false;
        bool opened = false;
        QString said;
        int progressWhileOpening = -1;
        Poller driver([&] {
            M_UP *sender = M_UP::current();
            if (!sender || !sender->isVisible())
                return false;
            if (!started) {
                sender->StartCom->click();
                sender->Timer1->stop();
                sender->Timer1_Action();
                started = true;
                return false;
            }
            // The service opens (or not) while the first message waits for it.
            if (!opened && row.end && sender->OpeningTimer->isActive()) {
                EXPECT_TRUE(toSynth().isEmpty());
                progressWhileOpening = sender->PBar->value();
                TestMidi::endOpening(*world, *row.end);
                opened = true;
            }
            if (!sender->Stat->text().startsWith(QStringLiteral("Stopped")))
                return false;
            said = sender->Stat->text();
            EXPECT_FALSE(sender->busy());
            if (!opened)
                TestMidi::endOpening(*world, OpeningEnd::Opens);
            sender->PushButton1->click();
            return true;
        });
        M_UP::run();
        runEventsFor(100);
        EXPECT_EQ(M_UP::current(), nullptr);
        if (row.end) {
            EXPECT_EQ(progressWhileOpening, 0) << "nothing counts as sent before it left";
        }
        if (!row.said) {
            EXPECT_TRUE(said.isEmpty()) << said.toStdString();
            QList<QByteArray> expected = MIDI_Module::splitOsUpdate(data);
            expected << hex("F0 7E 7F 06 01 F7");
            EXPECT_EQ(toSynth(), expected);
            continue;
        }
        EXPECT_EQ(said, row.said);
        EXPECT_TRUE(toSynth().isEmpty()) << "what the window stopped does not leave afterwards";
    }
}

TEST_F(OsUpdateWindows, NothingLoadedSendsNothing)
{
    MIDI_Module::SYSEXSTR.clear();
    M_UP::run();
    EXPECT_EQ(dialogs.messages, QStringList{"Nothing loaded..."});
    EXPECT_EQ(M_UP::current(), nullptr);
    EXPECT_TRUE(toSynth().isEmpty());
}


// ---- Outside words on a status line ----

// The name of the synth's port comes from the MIDI service or the settings
// file, and a transfer that stops because the port is not connected names it
// on its status line. There it shows on one line as every port name does; a
// word too long for the line breaks where the line ends, and the window grows
// for the text but never past its screen, the text then cut with "...".
TEST_F(OsUpdateWindows, APortsNameOnAStatusLineShowsOnOneLineAndTheWindowStaysOnItsScreen)
{
    QList<HostileTexts::Case> names = HostileTexts::all();
    for (const QChar lineBreak : {QChar(u'\n'), QChar(u'\r'), QChar(0x2028), QChar(0x2029)}) {
        QStringList lines;
        for (int i = 0; i < 100; ++i)
            lines << QStringLiteral("Port%1").arg(i);
        names.append({"100 lines", lines.join(lineBreak)});
    }
    names.append({"2000 wide letters", QString(2000, QLatin1Char('W'))});
    // Each window, stopped as its first message found no port; the check runs
    // while it is open.
    const struct
    {
        const char *window;
        std::function<void(const std::function<void(QDialog *)> &)> stopped;
    } windows[] = {
        {"Receive",
         [](const auto &check) {
             MIDI_Module::Receive_TYPE = 3;
             M_REC *w = M_REC::accessor();
             w->Show();
             w->StartCom->click();
             check(w);
             w->close();
         }},
        {"Transmit",
         [](const auto &check) {
             MIDI_Module::Receive_TYPE = 1;
             ZAD_Format::Format_Program_Bank(0, true);
             M_TRN *w = M_TRN::accessor();
             w->Show();
             w->StartCom->click();
             ASSERT_TRUE(waitUntil([&] { return !w->Timer1->isActive(); }, Patience));
             check(w);
             w->close();
         }},
        {"OS update",
         [this](const auto &check) {
             dialogs.openPaths << file(update(3, 10));
             EXPECT_TRUE(updateUntilStopped([&](M_UP *sender) { check(sender); }, true));
         }},
    };
    world->connectedDestination.clear();
    const QString kept = MIDI_Module::MIDI_OUT_STRING;
    for (const auto &window : windows) {
        SCOPED_TRACE(window.window);
        for (const HostileTexts::Case &name : names) {
            SCOPED_TRACE(name.what);
            MIDI_Module::MIDI_OUT_STRING = name.text;
            window.stopped([&name](QDialog *w) {
                QApplication::processEvents();
                StatusText *stat = w->findChild<StatusText *>();
                ASSERT_NE(stat, nullptr);
                EXPECT_TRUE(stat->text().endsWith(
                    QStringLiteral("the synth's port \"%1\" is not connected").arg(RecordNames::shown(name.text))))
                    << stat->text().toStdString();
                // What the label draws: no word wider than its line, and
                // every line within the label.
                const QString drawn = stat->QLabel::text();
                const int line = stat->contentsRect().width();
                for (const QString &word : QString(drawn).replace(QChar(0x200B), QLatin1Char(' ')).split(QRegularExpression(QStringLiteral("\\s+"))))
                    EXPECT_LE(stat->fontMetrics().horizontalAdvance(word), line) << word.toStdString();
                EXPECT_LE(stat->heightForWidth(stat->width()), stat->height()) << "every line shows";
                EXPECT_LE(w->height(), PlainMessages::mostBoxHeight(w)) << "the window fits its screen";
                for (const QPushButton *button : w->findChildren<QPushButton *>()) {
                    EXPECT_GE(button->y(), stat->geometry().bottom()) << "the buttons stand below the text";
                    EXPECT_LE(button->geometry().bottom(), w->height());
                }
                if (name.text.size() == 2000) {
                    EXPECT_TRUE(drawn.endsWith(QStringLiteral("..."))) << "a text cut says so";
                }
            });
            settle();
        }
    }
    MIDI_Module::MIDI_OUT_STRING = kept;
}
