// Bulk transfers and the global settings through the real port layer (the
// JACK backend) against the synth simulator, over a JACK server with the
// dummy driver that each test starts and stops. The full receive and
// transmit print how long they took.
#include "controls/PacedProgressBar.h"
#include "dialogs/MessageQuestion.h"
#include "core/SlotMarks.h"
#include "core/Selection.h"
#include "core/Stores.h"
#include "core/ZAD_Format.h"
#include "midi/DumpRequests.h"
#include "midi/MidiSenders.h"
#include "midi/MidiSettingsFile.h"
#include "midi/PortLayer.h"
#include "support/JackServer.h"
#include "support/MidiViewFakes.h"
#include "support/SynthSimulator.h"
#include "transfer/Glb.h"
#include "transfer/GlobalParameters.h"
#include "transfer/M_REC.h"
#include "transfer/M_TRN.h"
#include "transfer/TransferFakes.h"
#include "support/ViewTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>

// Texts in failure messages as text.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace Declaration_Module;
using TestJack::SynthSimulator;
using TestMidi::hex;
using TestSupport::waitUntil;

namespace {

constexpr int Patience = 5000;        // ms: the most a single exchange may take
constexpr int WholeTransfer = 120000; // ms: the most a whole bulk transfer may take
// The most a request may take to bring the time-out question: its reply's
// wait after it and after each time it was sent again unasked.
constexpr int QuestionPatience = (M_REC::AutomaticRequests + 1) * M_REC::ReplyTimeoutMs + Patience;
// Frames per period of the test server: MIDI moves once a period (5.3 ms).
constexpr int PeriodFrames = 256;

// The MIDI monitor: every sysex sent and received, with the time it was
// handed over and, while the Transmit window sends, its bar's value then.
struct TimedMonitor : MidiMonitorView
{
    struct Line
    {
        qint64 atNs;
        bool sent;
        QByteArray message;
        int bar;
    };
    QElapsedTimer clock;
    QList<Line> lines;
    QStringList notes;
    TimedMonitor() { clock.start(); }
    void PrintNote(const QString &text) override { notes.append(text); }
    // The notes on replies that changed nothing (not those on the server's
    // interruptions, which a busy machine brings now and then).
    QStringList replyNotes() const
    {
        QStringList replies;
        for (const QString &note : notes)
            if (note.contains(QStringLiteral(": this reply ")))
                replies.append(note);
        return replies;
    }
    void PrintXR(const QByteArray &m) override { lines.append({clock.nsecsElapsed(), false, m, -1}); }
    // The messages shown as sent, and as received, in their order.
    QList<QByteArray> sent() const
    {
        QList<QByteArray> messages;
        for (const Line &line : lines)
            if (line.sent)
                messages.append(line.message);
        return messages;
    }
    QList<QByteArray> received() const
    {
        QList<QByteArray> messages;
        for (const Line &line : lines)
            if (!line.sent)
                messages.append(line.message);
        return messages;
    }
    void PrintXS(const QByteArray &m) override
    {
        const M_TRN *transmit = M_TRN::current();
        lines.append({clock.nsecsElapsed(), true, m, transmit ? transmit->PBar->value() : -1});
    }
};

// Stands between the dump receivers and the Receive window and notes every
// status text and request it is given.
struct ReceiveRecorder : ReceiveWindowView
{
    QPointer<M_REC> window;
    QStringList status;
    QList<int> progress;
    int requests = 0;
    // Called after the window was given the next request.
    std::function<void(int kind, int hi, int lo)> afterRequest;
    void Fire_Req(int kind, int hi, int lo) override
    {
        ++requests;
        if (window)
            window->Fire_Req(kind, hi, lo);
        if (afterRequest)
            afterRequest(kind, hi, lo);
    }
    void setProgress(int value) override
    {
        progress.append(value);
        if (window)
            window->setProgress(value);
    }
    void setStatus(const QString &text) override
    {
        status.append(text);
        if (window)
            window->setStatus(text);
    }
    void closeWindow() override
    {
        if (window)
            window->closeWindow();
    }
    void askAgain() override
    {
        if (window)
            window->askAgain();
    }
    void duplicateCame(int kind, int hi, int lo) override
    {
        if (window)
            window->duplicateCame(kind, hi, lo);
    }
};

struct AnsweringQuestion : MessageQuestionView
{
    QStringList texts;
    std::function<int()> answer = [] { return 0; };
    void showQuestion(const QString &text) override
    {
        texts.append(text);
        Declaration_Module::OKSelect = answer();
    }
};

QByteArray asSent(const QByteArray &data)
{
    return data.left(384) + QByteArray(16, '\0');
}

QByteArray request(int bank, int program)
{
    return hex("F0 01 26 05") + static_cast<char>(bank) + static_cast<char>(program) + hex("F7");
}

QByteArray comboRequest(int combo)
{
    return hex("F0 01 26 21") + static_cast<char>(combo) + hex("F7");
}

} // namespace

class TransferEndToEnd : public ::testing::Test
{
protected:
    TestSupport::ScopedConfigHome configHome;
    TestJack::JackServer server;
    SynthSimulator synth;
    TimedMonitor monitor;
    ReceiveRecorder recorder;
    // The recorder stands in front of the Receive window, whose own
    // registration is put aside meanwhile.
    std::optional<TestViews::SetAside<ReceiveWindowView>> receiveWindowAside;
    Views::Registration<ReceiveWindowView> recorderRegistration;
    AnsweringQuestion question;
    std::optional<TestMidi::Registration<MidiMonitorView>> r1;
    std::optional<TestMidi::Registration<MessageQuestionView>> r2;

    void SetUp() override
    {
        server.setPeriodFrames(PeriodFrames);
        QString why;
        ASSERT_TRUE(server.start(&why)) << why.toStdString();
        qputenv("RODEV_MIDI_API", "jack");
        TestRecords::resetStores();
        TestRecords::fillBanks();
        MIDI_Module::initialize();
        Key_Piano_Module::initializeNoteState();
        PGlobals_Module::initialize();
        MIDI_OSX_Module::setBackendFactory({});
        r1.emplace(&monitor);
        r2.emplace(&question);
        ASSERT_TRUE(synth.start());
        openPorts();
        Declarations::DebugOn = true;
    }

    void TearDown() override
    {
        recorderRegistration.reset();
        // The Receive window closes itself when a transfer ends; gone while
        // set aside, its registration went with it.
        if (receiveWindowAside && !recorder.window)
            receiveWindowAside->forgetSaved();
        receiveWindowAside.reset();
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TestViews::forget<GlobalDumpHandler>();
        MIDI_OSX_Module::releaseBackend();
        synth.stop();
        if (HasFailure())
            std::cerr << "JACK server log:\n" << server.log().toStdString() << std::endl;
        server.stop();
        qunsetenv("RODEV_MIDI_API");
        MIDI_Module::initialize();
        PGlobals_Module::initialize();
        Declarations::DebugOn = false;
    }

    void openPorts()
    {
        MIDI_Module::MIDI_IN_STRING = SynthSimulator::sourceName();
        MIDI_Module::MIDI_OUT_STRING = SynthSimulator::destinationName();
        ASSERT_TRUE(MIDI_Module::ReadWriteMIDI(QStringLiteral("W")));
        MIDI_Module::initialize();
        MIDI_OSX_Module::Initialize_MIDI_OSX();
        ASSERT_GE(MIDI_Module::MIDI_IN_NUMBER, 0);
        ASSERT_GE(MIDI_Module::MIDI_OUT_NUMBER, 0);
    }

    // Starts the server again at `frames` a period, the synth on it and the
    // editor's ports open on the synth's (requests armed in the JACK client).
    void restartAt(int frames)
    {
        MIDI_OSX_Module::releaseBackend();
        synth.stop();
        server.stop();
        server.setPeriodFrames(frames);
        QString why;
        ASSERT_TRUE(server.start(&why)) << why.toStdString();
        ASSERT_TRUE(synth.start());
        ASSERT_NO_FATAL_FAILURE(openPorts());
        ASSERT_TRUE(MIDI_OSX_Module::armsRequests());
    }

    // Waits until the transfer window has closed after its end, or stays
    // open saying that the JACK server was interrupted meanwhile (a loaded
    // machine makes the dummy driver late now and then), and closes it then.
    template <typename Window>
    static bool waitForTransferEnd(Window *w)
    {
        const QPointer<Window> window(w);
        const bool ended = waitUntil(
            [&] { return !window || window->Stat->text().contains(QStringLiteral("of the JACK server during the transfer")); },
            WholeTransfer);
        if (window && ended) {
            std::cerr << window->Stat->text().toStdString() << std::endl;
            // What the window does after its end still happens.
            TestSupport::runEventsFor(300);
            if (window)
                window->close();
        }
        return ended;
    }

    // Opens the Receive window for the kind, with the recorder in front of it, and presses Start.
    M_REC *startReceive(int type)
    {
        MIDI_Module::Receive_TYPE = type;
        M_REC *w = M_REC::accessor();
        w->Show();
        recorder.window = w;
        receiveWindowAside.emplace();
        recorderRegistration.reset(&recorder);
        w->StartCom->click();
        return w;
    }

    // Receives program bank A and closes the Receive window as the reply to
    // the item before stopAt has been handled, so that the request it set off
    // (to leave in the next period) is withdrawn; waits until the window has
    // gone and puts the registrations back.
    void receiveStoppedAsItsRequestIsSetOff(int stopAt)
    {
        synth.clearReceived();
        monitor.lines.clear();
        bool stopped = false;
        recorder.afterRequest = [this, &stopped, stopAt](int, int, int lo) {
            if (lo == stopAt && !stopped) {
                stopped = true;
                recorder.window->close();
            }
        };
        startReceive(1);
        ASSERT_TRUE(waitUntil([&] { return stopped && !Program_Module::Receive_ON; }, WholeTransfer));
        // Closed, the window goes once the events run: its registration with it.
        ASSERT_TRUE(waitUntil([&] { return !recorder.window; }, Patience));
        recorder.afterRequest = {};
        recorderRegistration.reset();
        if (receiveWindowAside && !recorder.window)
            receiveWindowAside->forgetSaved();
        receiveWindowAside.reset();
    }

    QList<QByteArray> requestsSeenBySynth() const
    {
        QList<QByteArray> requests;
        for (const QByteArray &m : synth.received())
            if (m.startsWith(hex("F0 01 26 05")) || m.startsWith(hex("F0 01 26 21")))
                requests.append(m);
        return requests;
    }

    // How long a receive took, from its first request to its last reply, and
    // per request. (bench/run-receive-pacing measures it against an ideal
    // client.)
    void printReceiveSpeed(const char *what) const
    {
        qint64 first = -1, last = -1;
        int requests = 0;
        for (const TimedMonitor::Line &line : monitor.lines) {
            const bool isRequest = line.sent && (line.message.size() == 6 || line.message.size() == 7);
            const bool isReply = !line.sent && line.message.size() > 400;
            if (isRequest) {
                if (first < 0)
                    first = line.atNs;
                ++requests;
            } else if (isReply) {
                last = line.atNs;
            }
        }
        if (requests == 0 || last < 0)
            return;
        const double measuredS = (last - first) / 1e9;
        std::cout << "[ SPEED    ] " << what << ": " << requests << " requests in " << measuredS << " s, "
                  << measuredS * 1e3 / requests << " ms a request" << std::endl;
    }

    void printTransmitSpeed(const char *what, qint64 startNs) const
    {
        qint64 last = -1;
        int messages = 0;
        for (const TimedMonitor::Line &line : monitor.lines) {
            if (line.sent && line.message.size() > 400) {
                last = line.atNs;
                ++messages;
            }
        }
        if (messages == 0)
            return;
        const double measuredS = (last - startNs) / 1e9;
        const double floorS = messages * M_TRN::TickMs / 1e3;
        std::cout << "[ SPEED    ] " << what << ": " << messages << " messages in " << measuredS
                  << " s; pacing floor " << floorS << " s; ratio " << measuredS / floorS << std::endl;
    }
};

TEST_F(TransferEndToEnd, ReceivesProgramBankC)
{
    const auto before = EVL_PROG;
    std::array<QByteArray, 128> bankB;
    for (int s = 0; s < 128; ++s)
        bankB[static_cast<size_t>(s)] = EVL_PROG[1][static_cast<size_t>(s)]->Data;

    M_REC *w = startReceive(3);
    EXPECT_EQ(w->SType->text(), "Receive Program Bank");
    EXPECT_EQ(w->Stat->text(), "Requesting Program Bank C");
    ASSERT_TRUE(waitForTransferEnd(w));

    for (int s = 0; s < 128; ++s)
        ASSERT_EQ(EVL_PROG[2][static_cast<size_t>(s)]->Data, synth.program(2, s)) << s;
    for (int s = 0; s < 128; ++s)
        ASSERT_EQ(EVL_PROG[1][static_cast<size_t>(s)]->Data, bankB[static_cast<size_t>(s)]) << s;
    EXPECT_EQ(recorder.status.first(), "Receiving Programs C : 1");
    EXPECT_EQ(recorder.status[126], "Receiving Programs C : 127");
    EXPECT_EQ(recorder.status.last(), "Bank C Received");
    EXPECT_EQ(recorder.status.size(), 128);

    // Program 0 twice, then 1-127 once each, in order; the second answer to
    // program 0 moved nothing on.
    const QList<QByteArray> requests = requestsSeenBySynth();
    ASSERT_EQ(requests.size(), 129);
    EXPECT_EQ(requests[0], request(2, 0));
    EXPECT_EQ(requests[1], request(2, 0));
    for (int n = 1; n < 128; ++n)
        ASSERT_EQ(requests[n + 1], request(2, n));
    EXPECT_EQ(requests.last(), request(2, 127));
    EXPECT_EQ(recorder.requests, 127);
    EXPECT_FALSE(Program_Module::Receive_ON);
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 0);
    EXPECT_TRUE(question.texts.isEmpty());
    printReceiveSpeed("receive program bank C");
}

TEST_F(TransferEndToEnd, ReceivesAllData)
{
    M_REC *w = startReceive(7);
    EXPECT_EQ(w->SType->text(), "Receive All Rodev Data");
    ASSERT_TRUE(waitForTransferEnd(w));

    for (int b = 0; b < 4; ++b)
        for (int s = 0; s < 128; ++s)
            ASSERT_EQ(EVL_PROG[static_cast<size_t>(b)][static_cast<size_t>(s)]->Data, synth.program(b, s)) << b << " " << s;
    for (int s = 0; s < 128; ++s)
        ASSERT_EQ(TRT_COMB[0][static_cast<size_t>(s)]->Data, synth.combo(s)) << s;

    // The texts where one bank ends and the next begins.
    ASSERT_EQ(recorder.status.size(), 640);
    EXPECT_EQ(recorder.status[126], "Receiving Programs A : 127");
    EXPECT_EQ(recorder.status[127], "Receiving Bank A Program: 128");
    EXPECT_EQ(recorder.status[128], "Receiving Programs B : 1");
    EXPECT_EQ(recorder.status[255], "Receiving Bank B Program: 128");
    EXPECT_EQ(recorder.status[383], "Receiving Bank C Program: 128");
    EXPECT_EQ(recorder.status[511], "Receiving Combo  : 1");
    EXPECT_EQ(recorder.status[512], "Receiving Combo  : 1");
    EXPECT_EQ(recorder.status[638], "Receiving Combo  : 127");
    EXPECT_EQ(recorder.status.last(), "Data Received");

    // One request per item, the last of each kind for slot 127.
    const QList<QByteArray> requests = requestsSeenBySynth();
    ASSERT_EQ(requests.size(), 640);
    EXPECT_EQ(requests[0], request(0, 0));
    EXPECT_EQ(requests[128], request(1, 0));
    EXPECT_EQ(requests[511], request(3, 127));
    EXPECT_EQ(requests[512], comboRequest(0));
    EXPECT_EQ(requests.last(), comboRequest(127));
    EXPECT_FALSE(Program_Module::Receive_ON);
    printReceiveSpeed("receive all data");
}

// The JACK backend arms each next request of a receive, to leave 10 ms after
// the frame of the reply awaited, in the very period where that frame falls
// in it, without the GUI thread. At each period size a receive of all data
// meets a truncated reply, one with a byte out of range (of the right
// length), a lost one and the reply to another slot: none of them sets the
// next request off or is stored, each of those items is asked for again
// unasked, and every item is stored once and exactly as the synth holds it,
// the bar counting each once. No request comes sooner than 10 ms after the
// answer before it, and nearly every one comes exactly then.
TEST_F(TransferEndToEnd, ArmedRequestsStoreEveryItemOnceAcrossDamagedMissingAndForeignReplies)
{
    const struct
    {
        int answer;
        SynthSimulator::Fault fault;
    } faults[] = {{100, SynthSimulator::Fault::Truncated},
                  {230, SynthSimulator::Fault::HighDataByte},
                  {360, SynthSimulator::Fault::Lost},
                  {560, SynthSimulator::Fault::OtherSlot}};
    // Which item each answer of the synth was for: one answer per request.
    const int faulted[] = {100, 229, 358, 557};
    for (const int frames : {64, 256, 1024}) {
        SCOPED_TRACE(testing::Message() << frames << " frames a period");
        ASSERT_NO_FATAL_FAILURE(restartAt(frames));
        TestRecords::resetStores();
        TestRecords::fillBanks();
        recorder.status.clear();
        recorder.progress.clear();
        recorder.requests = 0;
        for (const auto &f : faults)
            synth.setFault(f.answer, f.fault);

        M_REC *w = startReceive(7);
        ASSERT_TRUE(waitForTransferEnd(w));
        recorderRegistration.reset();
        if (receiveWindowAside && !recorder.window)
            receiveWindowAside->forgetSaved();
        receiveWindowAside.reset();

        for (int b = 0; b < 4; ++b)
            for (int s = 0; s < 128; ++s)
                ASSERT_EQ(EVL_PROG[static_cast<size_t>(b)][static_cast<size_t>(s)]->Data, synth.program(b, s)) << b << " " << s;
        for (int s = 0; s < 128; ++s)
            ASSERT_EQ(TRT_COMB[0][static_cast<size_t>(s)]->Data, synth.combo(s)) << s;
        // Each item stored once, in order: the bar ran 1-128 for each bank
        // and for the combos.
        QList<int> once;
        for (int bank = 0; bank < 5; ++bank)
            for (int n = 1; n <= 128; ++n)
                once.append(n);
        EXPECT_EQ(recorder.progress, once);
        EXPECT_EQ(recorder.status.size(), 640);
        EXPECT_EQ(recorder.status.last(), "Data Received");
        EXPECT_TRUE(question.texts.isEmpty());

        // Each item asked for once, those whose answer met a fault twice.
        QList<QByteArray> expected;
        for (int item = 0; item < 640; ++item) {
            const QByteArray r = item < 512 ? request(item / 128, item % 128) : comboRequest(item - 512);
            expected.append(r);
            if (std::find(std::begin(faulted), std::end(faulted), item) != std::end(faulted))
                expected.append(r);
        }
        EXPECT_EQ(requestsSeenBySynth(), expected);

        const QStringList early = synth.pacingBroken(M_REC::PacingMs);
        EXPECT_TRUE(early.isEmpty()) << early.join(QLatin1Char('\n')).toStdString();
        // The frame 10 ms after the answer before: set off by the reply.
        const QList<SynthSimulator::Timed> timeline = synth.timeline();
        const quint32 pause = synth.sampleRate() * M_REC::PacingMs / 1000;
        int onTheFrame = 0;
        quint32 lastAnswer = 0;
        for (const SynthSimulator::Timed &event : timeline) {
            if (!event.request)
                lastAnswer = event.frame;
            else if (event.frame - lastAnswer == pause)
                ++onTheFrame;
        }
        EXPECT_GE(onTheFrame, 620) << "of " << expected.size() << " requests";
    }
}

// A receive stopped at 1024 frames a period, where the JACK client takes a
// withdrawal of the armed requests only at its next period: the request in
// flight has left, and those armed may leave too, each set off by the reply
// to the one before it, before the withdrawal is taken (here the GUI thread
// is held up meanwhile, as a busy program is). Their replies come after the
// window stopped: they are the receive's own and change nothing, neither
// their slots nor the edit buffer of the current slot, and the MIDI monitor
// says so under each. Nothing else is sent.
TEST_F(TransferEndToEnd, AStoppedReceivesLateRepliesChangeNothing)
{
    constexpr int StopAt = 20;
    const struct
    {
        const char *name;
        bool heldUp;
    } rows[] = {{"stopped at once", false}, {"stopped after the armed request left", true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(restartAt(1024));
        Declarations::DebugOn = true;
        TestRecords::resetStores();
        TestRecords::fillBanks();
        Program_Module::openEditBuffers();
        Program_Module::CUR_CHANNEL = 0;
        Program_Module::Cur_SBn = 0;
        Program_Module::Cur_SPr = StopAt + (row.heldUp ? 1 : 0);
        const QByteArray editBuffer = T4_PRGE[0]->Data;
        std::array<QByteArray, 128> bankA;
        for (int s = 0; s < 128; ++s)
            bankA[static_cast<size_t>(s)] = EVL_PROG[0][static_cast<size_t>(s)]->Data;
        monitor.notes.clear();

        bool stopped = false;
        recorder.afterRequest = [&](int, int, int lo) {
            if (lo != StopAt || stopped)
                return;
            stopped = true;
            if (!row.heldUp) {
                // The user's click, right after the reply before was handled.
                QTimer::singleShot(0, recorder.window, [w = recorder.window] { w->close(); });
                return;
            }
            // The GUI thread does nothing until the JACK client has sent the
            // request armed on the reply to this one.
            const QByteArray next = request(0, StopAt + 1);
            QElapsedTimer held;
            held.start();
            while (!synth.received().contains(next) && held.elapsed() < Patience)
                QThread::msleep(5);
            EXPECT_TRUE(synth.received().contains(next)) << "the armed request did not leave";
            recorder.window->close();
        };
        M_REC *w = startReceive(1);
        ASSERT_TRUE(waitUntil([&] { return stopped && !Program_Module::Receive_ON; }, WholeTransfer));
        // Every request that reached the synth is answered, and handled.
        ASSERT_TRUE(waitUntil([&] { return synth.repliesSent() >= requestsSeenBySynth().size(); }, Patience));
        TestSupport::runEventsFor(500);
        recorder.afterRequest = {};
        recorderRegistration.reset();
        if (receiveWindowAside && !recorder.window)
            receiveWindowAside->forgetSaved();
        receiveWindowAside.reset();
        static_cast<void>(w);

        const QList<QByteArray> requests = requestsSeenBySynth();
        ASSERT_FALSE(requests.isEmpty());
        const int last = static_cast<unsigned char>(requests.last().at(5));
        // Nothing is sent after the stop but what was armed, where it left.
        EXPECT_GE(last, StopAt);
        EXPECT_LE(last, StopAt + static_cast<int>(M_REC::ArmedAhead));
        for (int s = 0; s < 128; ++s) {
            if (s < StopAt)
                ASSERT_EQ(EVL_PROG[0][static_cast<size_t>(s)]->Data, synth.program(0, s)) << s;
            else
                ASSERT_EQ(EVL_PROG[0][static_cast<size_t>(s)]->Data, bankA[static_cast<size_t>(s)]) << s;
        }
        EXPECT_EQ(T4_PRGE[0]->Data, editBuffer);
        // The bank's first item is asked for twice: its second reply is a duplicate.
        QStringList notes{"Program A001 was asked for more than once: this reply is a duplicate and changes nothing."};
        for (int s = StopAt; s <= last; ++s)
            notes.append(QStringLiteral("Program A%1 was asked for by a receive that was stopped: this reply changes nothing.")
                             .arg(s + 1, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(monitor.notes, notes);
    }
}

// Start pressed again on a running receive at 1024 frames a period, with a
// slow synth. The first run's replies still come: they are taken for its
// requests, in turn, and change nothing; the second run takes only its own.
// Where the second run then ends too (closed, or NO to the time-out
// question), its late replies change nothing either: neither the slot nor
// the edit buffer of the current slot with its unsent edit. The MIDI
// monitor says why under each. No reply of the first run sets off a request
// armed by the second.
TEST_F(TransferEndToEnd, AReceiveStartedAgainTakesNoneOfTheFirstRunsReplies)
{
    enum class Then { Close, AnswerNo, Complete };
    const struct
    {
        const char *name;
        Then then;
        int delayMs;       // how late the synth answers the first run's first request
        int secondDelayMs; // and its second, behind which the second run's answers come
        int restartAt;     // the item at which Start is pressed again (-1: while the first request is on its way)
    } rows[] = {
        {"started again while the first request is on its way, then closed", Then::Close, 800, 800, -1},
        {"started again while the first request is on its way, then NO to the time-out", Then::AnswerNo, 5500, 5500,
         -1},
        // The first run's first reply comes alone, long before the others.
        {"started again while the first request is on its way, the new run completes", Then::Complete, 400, 900, -1},
        {"started again half-way, the new run completes", Then::Complete, 0, 0, 20},
    };
    const QString startedAgain =
        QStringLiteral("Program A%1 was asked for by a receive that was started again: this reply changes nothing.");
    const QString duplicate = QStringLiteral("Program A001 was asked for more than once: this reply is a duplicate and changes nothing.");
    const QString stopped = QStringLiteral("Program A001 was asked for by a receive that was stopped: this reply changes nothing.");
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(restartAt(1024));
        Declarations::DebugOn = true;
        TestRecords::resetStores();
        TestRecords::fillBanks();
        Program_Module::openEditBuffers();
        Program_Module::CUR_CHANNEL = 0;
        Program_Module::Cur_SBn = 0;
        Program_Module::Cur_SPr = 0;
        T4_PRGE[0]->Data[10] = static_cast<char>(T4_PRGE[0]->Data.at(10) ^ 0x11);
        const QByteArray editBuffer = T4_PRGE[0]->Data;
        const QByteArray slot = EVL_PROG[0][0]->Data;
        monitor.notes.clear();
        question.texts.clear();
        question.answer = [] { return 2; };
        recorder.progress.clear();
        const int repliesBefore = synth.repliesSent();
        const quint64 interruptionsBefore = MIDI_OSX_Module::interruptions();
        if (row.restartAt < 0) {
            // The first run's two answers come late; the second run's after them.
            synth.setAnswerDelayMs(0, row.delayMs);
            synth.setAnswerDelayMs(1, row.secondDelayMs);
        }

        bool restarted = false;
        recorder.afterRequest = [&](int, int, int lo) {
            if (lo == row.restartAt && !restarted) {
                restarted = true;
                QTimer::singleShot(0, recorder.window, [w = recorder.window] { w->StartCom->click(); });
            }
        };
        M_REC *w = startReceive(1);
        if (row.restartAt < 0) {
            ASSERT_TRUE(waitUntil([&] { return requestsSeenBySynth().size() >= 2; }, Patience));
            ASSERT_EQ(synth.repliesSent(), repliesBefore) << "the synth answered before Start was pressed again";
            w->StartCom->click();
            restarted = true;
            if (row.then == Then::AnswerNo)
                synth.setReplyDelayMs(row.delayMs);
        }
        if (row.then == Then::Close) {
            // Once the second run's requests have left: closed before, it
            // takes them back.
            ASSERT_TRUE(waitUntil([&] { return requestsSeenBySynth().size() >= 4; }, Patience));
            w->close();
        } else if (row.then == Then::AnswerNo) {
            ASSERT_TRUE(waitUntil([&] { return !question.texts.isEmpty(); }, QuestionPatience));
        } else {
            ASSERT_TRUE(waitForTransferEnd(w));
        }
        ASSERT_TRUE(restarted);
        // Every request that reached the synth is answered, and handled.
        ASSERT_TRUE(waitUntil([&] { return synth.repliesSent() - repliesBefore >= requestsSeenBySynth().size(); },
                              Patience + row.delayMs + row.secondDelayMs));
        TestSupport::runEventsFor(300);
        synth.setReplyDelayMs(0);
        recorder.afterRequest = {};
        recorderRegistration.reset();
        if (receiveWindowAside && !recorder.window)
            receiveWindowAside->forgetSaved();
        receiveWindowAside.reset();
        if (M_REC *open = M_REC::current())
            open->close();
        EXPECT_FALSE(Program_Module::Receive_ON);
        EXPECT_EQ(T4_PRGE[0]->Data, editBuffer);
        const QList<QByteArray> requests = requestsSeenBySynth();
        // An interruption of the server (a loaded machine makes the dummy
        // driver late now and then) may lose a message: what was asked and
        // answered is then checked as far as it is sure.
        const bool whole = MIDI_OSX_Module::interruptions() == interruptionsBefore;
        if (row.then != Then::Complete) {
            EXPECT_EQ(EVL_PROG[0][0]->Data, slot);
            // Nothing but the first item was asked for: no late reply of
            // the first run set a request off.
            EXPECT_EQ(requests, QList<QByteArray>(requests.size(), request(0, 0)));
            if (!whole)
                continue;
            EXPECT_EQ(requests.size(), row.then == Then::Close ? 4 : 4 + M_REC::AutomaticRequests);
            QStringList notes{startedAgain.arg(QStringLiteral("001")), duplicate, stopped};
            while (notes.size() < requests.size())
                notes.append(duplicate);
            EXPECT_EQ(monitor.replyNotes(), notes);
            continue;
        }
        for (int s = 0; s < 128; ++s)
            ASSERT_EQ(EVL_PROG[0][static_cast<size_t>(s)]->Data, synth.program(0, s)) << s;
        // The first run's replies moved nothing: the bar ran once through
        // what the first run took before Start was pressed again (the item
        // asked for then, at least, was not), then once through the bank.
        const qsizetype took = recorder.progress.size() - 128;
        EXPECT_GE(took, std::max(row.restartAt, 0));
        QList<int> progress;
        for (int n = 1; n <= took; ++n)
            progress.append(n);
        for (int n = 1; n <= 128; ++n)
            progress.append(n);
        EXPECT_EQ(recorder.progress, progress);
        if (!whole)
            continue;
        EXPECT_EQ(requests.count(request(0, 1)), row.restartAt < 0 ? 1 : 2);
        if (row.restartAt < 0) {
            // The second item was asked for only once the first run's two
            // replies and the second run's own had come.
            int answersBefore = 0;
            for (const SynthSimulator::Timed &event : synth.timeline()) {
                if (event.request && event.head == request(0, 1).left(6))
                    break;
                if (!event.request)
                    ++answersBefore;
            }
            EXPECT_GE(answersBefore, 3) << "a reply of the first run set off a request of the second";
        }
        for (const QString &note : monitor.replyNotes()) {
            const bool known = note == duplicate
                               || (row.restartAt < 0 ? note == startedAgain.arg(QStringLiteral("001"))
                                                     : note.contains(QStringLiteral("started again")));
            EXPECT_TRUE(known) << note.toStdString();
        }
        if (row.restartAt >= 0)
            EXPECT_TRUE(monitor.replyNotes().contains(startedAgain.arg(took + 1, 3, 10, QLatin1Char('0'))));
        else
            EXPECT_EQ(monitor.replyNotes().value(0), startedAgain.arg(QStringLiteral("001")));
        EXPECT_TRUE(question.texts.isEmpty());
    }
}

// The last item's reply is slower than the window's wait: the window asks
// for it again, the first reply ends the receive, and the second, arriving
// after it, is a duplicate: the current combo and the edit buffer with its
// unsent edit stay as they were.
TEST_F(TransferEndToEnd, TheLastItemAskedAgainTakesOneReplyAndItsDuplicateAfterTheEndChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(restartAt(1024));
    Declarations::DebugOn = true;
    Program_Module::openEditBuffers();
    Program_Module::Cur_CBn = 0;
    Program_Module::Cur_CPr = 127;
    T4_CMBE->SetData(TRT_COMB[0][127]->Data);
    T4_CMBE->Data[20] = static_cast<char>(T4_CMBE->Data.at(20) ^ 0x11);
    const QByteArray editBuffer = T4_CMBE->Data;
    monitor.notes.clear();
    synth.setAnswerDelayMs(127, M_REC::ReplyTimeoutMs + 500);

    const int repliesBefore = synth.repliesSent();
    const quint64 interruptionsBefore = MIDI_OSX_Module::interruptions();
    M_REC *w = startReceive(9);
    ASSERT_TRUE(waitForTransferEnd(w));
    ASSERT_TRUE(waitUntil([&] { return synth.repliesSent() - repliesBefore >= requestsSeenBySynth().size(); }, Patience));
    TestSupport::runEventsFor(300);

    for (int s = 0; s < 128; ++s)
        ASSERT_EQ(TRT_COMB[0][static_cast<size_t>(s)]->Data, synth.combo(s)) << s;
    EXPECT_EQ(T4_CMBE->Data, editBuffer);
    // An interruption of the server may lose a message, and bring an item
    // asked for again.
    if (MIDI_OSX_Module::interruptions() != interruptionsBefore)
        return;
    QList<QByteArray> expected;
    for (int n = 0; n < 128; ++n)
        expected.append(comboRequest(n));
    expected.append(comboRequest(127));
    EXPECT_EQ(requestsSeenBySynth(), expected);
    EXPECT_EQ(recorder.status.last(), "Bank  Received");
    EXPECT_EQ(monitor.replyNotes(),
              QStringList{"Combo 128 was asked for more than once: this reply is a duplicate and changes nothing."});
    EXPECT_TRUE(question.texts.isEmpty());
}

// At 1024 frames a period the synth answers a request in the period after
// it left: the request after it must be armed within about a period of the
// reply before. Here the GUI thread is held up now and then for 28 ms after
// a reply has arrived before it hands that reply on (as a busy program is):
// the requests armed ahead leave all the same, each on the very frame 10 ms
// after the reply before it, none a period late. Only an interruption of
// the server may make one late.
TEST_F(TransferEndToEnd, ARequestLeavesOnItsFrameWhileTheGuiThreadIsHeldUpAfterAReply)
{
    ASSERT_NO_FATAL_FAILURE(restartAt(1024));
    const quint64 interruptionsBefore = MIDI_OSX_Module::interruptions();

    int holds = 0;
    recorder.afterRequest = [&](int, int, int lo) {
        if (lo % 8 != 0)
            return;
        // Once the reply to the request now in flight has left the synth,
        // the GUI thread does nothing for 28 ms more.
        const int replies = synth.repliesSent();
        QElapsedTimer held;
        held.start();
        while (synth.repliesSent() == replies && held.elapsed() < Patience)
            QThread::msleep(1);
        QThread::msleep(28);
        ++holds;
    };
    M_REC *w = startReceive(1);
    ASSERT_TRUE(waitForTransferEnd(w));
    recorder.afterRequest = {};
    EXPECT_GE(holds, 15);
    for (int s = 0; s < 128; ++s)
        ASSERT_EQ(EVL_PROG[0][static_cast<size_t>(s)]->Data, synth.program(0, s)) << s;

    const QStringList early = synth.pacingBroken(M_REC::PacingMs);
    EXPECT_TRUE(early.isEmpty()) << early.join(QLatin1Char('\n')).toStdString();
    // Every request after the first ones (the window sends those itself)
    // leaves on the frame 10 ms after the answer before it.
    const quint32 pause = synth.sampleRate() * M_REC::PacingMs / 1000;
    QStringList late;
    quint32 lastAnswer = 0;
    bool answered = false;
    for (const SynthSimulator::Timed &event : synth.timeline()) {
        if (!event.request) {
            lastAnswer = event.frame;
            answered = true;
        } else if (answered && event.frame - lastAnswer > pause) {
            late.append(QStringLiteral("%1 frames after the answer before").arg(event.frame - lastAnswer));
        }
    }
    const quint64 interruptions = MIDI_OSX_Module::interruptions() - interruptionsBefore;
    EXPECT_LE(static_cast<quint64>(late.size()), interruptions) << late.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TransferEndToEnd, ASilentSynthIsAskedAgainAndTheTransferCompletes)
{
    synth.setSilent(true);
    int requestsWhenAsked = -1;
    question.answer = [&] {
        requestsWhenAsked = static_cast<int>(requestsSeenBySynth().size());
        synth.setSilent(false);
        return 1;
    };
    M_REC *w = startReceive(9);
    ASSERT_TRUE(waitUntil([&] { return !question.texts.isEmpty(); }, QuestionPatience));
    EXPECT_EQ(question.texts, QStringList{"Data not received or received incomplete - request again? NO stops the receive, as Cancel does."});
    // Asked again unasked first, each after the reply's wait.
    EXPECT_EQ(requestsWhenAsked, 1 + M_REC::AutomaticRequests);
    ASSERT_TRUE(waitForTransferEnd(w));

    for (int s = 0; s < 128; ++s)
        ASSERT_EQ(TRT_COMB[0][static_cast<size_t>(s)]->Data, synth.combo(s)) << s;
    const QList<QByteArray> requests = requestsSeenBySynth();
    ASSERT_EQ(requests.size(), 129 + M_REC::AutomaticRequests);
    // OK sent the same request again.
    for (int i = 0; i <= M_REC::AutomaticRequests + 1; ++i)
        EXPECT_EQ(requests[i], comboRequest(0)) << i;
    EXPECT_EQ(requests[M_REC::AutomaticRequests + 2], comboRequest(1));
    EXPECT_EQ(requests.last(), comboRequest(127));
    EXPECT_EQ(recorder.status.last(), "Bank  Received");
    EXPECT_EQ(question.texts.size(), 1);
}

TEST_F(TransferEndToEnd, AReplyLaterThanTheTimeOutTakesTheQuestionBackAndTheReceiveGoesOn)
{
    TestTransfer::WaitingQuestion waiting;
    r2.reset();
    TestMidi::Registration<MessageQuestionView> registration(&waiting);
    // The answers to the first request and to those sent again unasked are
    // lost; the last one sent again is answered 1.6 s later, past the 1.2 s
    // time-out, while the question is open; the others at once.
    for (int answer = 0; answer < M_REC::AutomaticRequests; ++answer)
        synth.setFault(answer, SynthSimulator::Fault::Lost);
    synth.setReplyDelayMs(1600);
    int requestsWhenWithdrawn = -1;
    waiting.whenOpen = [&] { synth.setReplyDelayMs(0); };
    waiting.whenWithdrawn = [&] { requestsWhenWithdrawn = static_cast<int>(requestsSeenBySynth().size()); };
    M_REC *w = startReceive(9);
    ASSERT_TRUE(waitForTransferEnd(w));

    EXPECT_EQ(waiting.asked, QStringList{"Data not received or received incomplete - request again? NO stops the receive, as Cancel does."});
    EXPECT_EQ(waiting.withdrawn, 1);
    EXPECT_EQ(requestsWhenWithdrawn, 1 + M_REC::AutomaticRequests) << "nothing was sent while the question was open";
    // Each combo asked for once after that: the question's request was not sent again.
    const QList<QByteArray> requests = requestsSeenBySynth();
    ASSERT_EQ(requests.size(), 128 + M_REC::AutomaticRequests);
    for (int n = 1; n < 128; ++n)
        ASSERT_EQ(requests[n + M_REC::AutomaticRequests], comboRequest(n));
    for (int s = 0; s < 128; ++s)
        ASSERT_EQ(TRT_COMB[0][static_cast<size_t>(s)]->Data, synth.combo(s)) << s;
    EXPECT_EQ(recorder.status.last(), "Bank  Received");
}

TEST_F(TransferEndToEnd, TransmitsBankB)
{
    for (int s = 0; s < 128; ++s)
        ASSERT_NE(synth.program(1, s), asSent(EVL_PROG[1][static_cast<size_t>(s)]->Data));
    MIDI_Module::Receive_TYPE = 2;
    ZAD_Format::Format_Program_Bank(1, true);
    const QList<QByteArray> queue = ZAD_Format::Q_BANK_Q;
    M_TRN *w = M_TRN::accessor();
    w->Show();
    w->StartCom->click();
    ASSERT_TRUE(waitForTransferEnd(w));
    ASSERT_TRUE(synth.waitForReceived(128 + 3, Patience));

    for (int s = 0; s < 128; ++s)
        ASSERT_EQ(synth.program(1, s), asSent(EVL_PROG[1][static_cast<size_t>(s)]->Data)) << s;
    // The queue in its order, then the current program selected again and
    // asked for once: the synth answers once.
    const QList<QByteArray> received = synth.received();
    EXPECT_EQ(received.mid(0, 128), queue);
    EXPECT_EQ(received.mid(128), (QList<QByteArray>{hex("B0 20 00"), hex("C0 00"), request(0, 0)}));
    ASSERT_TRUE(synth.waitForReplies(1, Patience));
    TestSupport::runEventsFor(300);
    EXPECT_EQ(synth.repliesSent(), 1);
    // One message per tick: the bar stood at p when message p went out.
    QList<int> bars;
    for (const TimedMonitor::Line &line : monitor.lines)
        if (line.sent && line.message.size() == 446)
            bars.append(line.bar);
    ASSERT_EQ(bars.size(), 128);
    for (int p = 0; p < 128; ++p)
        ASSERT_EQ(bars[p], p);
    EXPECT_FALSE(Program_Module::Receive_ON);
    EXPECT_EQ(MIDI_Module::Receive_TYPE, 0);
}

// Another program cuts the connection to the synth in the middle of a
// transmit: the window stops there and says why; every dump the synth took
// counts as sent, and every slot it did not take stays marked.
TEST_F(TransferEndToEnd, ATransmitStopsWhereTheConnectionWasCutAndKeepsTheRestMarked)
{
    SlotMarks::setProgramBankMarks(1, true);
    MIDI_Module::Receive_TYPE = 2;
    ZAD_Format::Format_Program_Bank(1, true);
    M_TRN *w = M_TRN::accessor();
    w->Show();
    const quint64 interruptionsBefore = MIDI_OSX_Module::interruptions();
    w->StartCom->click();
    auto dumpsTaken = [&] {
        int dumps = 0;
        for (const QByteArray &message : synth.received())
            dumps += message.size() == 446 ? 1 : 0;
        return dumps;
    };
    ASSERT_TRUE(waitUntil([&] { return dumpsTaken() >= 30; }, WholeTransfer));
    ASSERT_TRUE(server.disconnect(QStringLiteral("Rodev:outport"), SynthSimulator::destinationName()));
    ASSERT_TRUE(waitUntil([&] { return w->Stat->text().startsWith(QStringLiteral("Stopped, ")); }, Patience))
        << w->Stat->text().toStdString();
    const int sent = w->PBar->value();
    TestSupport::runEventsFor(200);
    EXPECT_EQ(dumpsTaken(), sent);
    // A dump sent across an interruption of the server (a loaded machine
    // makes the dummy driver late now and then) keeps its mark too, and is
    // not counted as sent.
    const bool interrupted = MIDI_OSX_Module::interruptions() != interruptionsBefore;
    if (!interrupted) {
        EXPECT_TRUE(w->Stat->text().startsWith(QStringLiteral("Stopped, %1 of 128 sent: ").arg(sent)))
            << w->Stat->text().toStdString();
    } else {
        const int counted = w->Stat->text().section(QLatin1Char(' '), 1, 1).toInt();
        EXPECT_LE(counted, sent) << w->Stat->text().toStdString();
    }
    for (int slot = 0; slot < 128; ++slot) {
        if (slot >= sent || !interrupted) {
            EXPECT_EQ(SlotMarks::programMarked(1, slot), slot >= sent) << slot;
        }
    }
    EXPECT_EQ(M_TRN::current(), w) << "it stays open with what happened";
    w->close();
}

// A JACK server that hangs in the middle of a transmit: the dump the server
// keeps stops the transmit after its wait, and is taken back, so that it
// does not reach the synth when the server answers again; its slot stays
// marked. Start then begins again with the first dump.
TEST_F(TransferEndToEnd, ATransmitStoppedWhileTheServerHangsTakesBackTheDumpItKept)
{
    SlotMarks::setProgramBankMarks(1, true);
    MIDI_Module::Receive_TYPE = 2;
    ZAD_Format::Format_Program_Bank(1, true);
    const QList<QByteArray> queue = ZAD_Format::Q_BANK_Q;
    M_TRN *w = M_TRN::accessor();
    w->Show();
    w->StartCom->click();
    auto dumpsTaken = [&] {
        QList<QByteArray> dumps;
        for (const QByteArray &message : synth.received())
            if (message.size() == 446)
                dumps.append(message);
        return dumps;
    };
    ASSERT_TRUE(waitUntil([&] { return dumpsTaken().size() >= 5; }, WholeTransfer));
    // Between two ticks, with the dump handed over last through to the
    // synth, the server hangs: the next dump stays with it.
    w->Timer1->stop();
    TestSupport::runEventsFor(100);
    const int taken = static_cast<int>(dumpsTaken().size());
    server.freeze();
    w->Timer1->start();
    const bool stopped = waitUntil([&] { return w->Stat->text().startsWith(QStringLiteral("Stopped, ")); }, WholeTransfer);
    server.thaw();
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(w->Stat->text().contains(QStringLiteral(" sent: the MIDI service did not send it within 2 seconds")))
        << w->Stat->text().toStdString();
    EXPECT_EQ(w->PBar->value(), taken);
    EXPECT_TRUE(SlotMarks::programMarked(1, taken));

    // Once the server answers again, the next dump the synth takes is the
    // first of a new start, not the one taken back.
    w->StartCom->click();
    ASSERT_TRUE(waitUntil([&] { return dumpsTaken().size() > taken; }, WholeTransfer));
    w->close();
    EXPECT_EQ(dumpsTaken().mid(0, taken + 1), queue.mid(0, taken) + queue.mid(0, 1));
}

// A JACK server that hangs (at 1024 frames a period) while a receive's first
// request waits in it, and the receive ends before the server runs again:
// closed, or started again and then closed. Nothing the receive handed over
// or armed leaves once the server runs again: the first request the synth
// sees is one asked for afterwards, and the only one the MIDI monitor shows.
TEST_F(TransferEndToEnd, AReceiveEndedWhileTheServerHangsSendsNothingOnceItRunsAgain)
{
    const struct
    {
        const char *name;
        bool startedAgain;
    } rows[] = {{"closed", false}, {"started again, then closed", true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(restartAt(1024));
        Declarations::DebugOn = true;
        synth.clearReceived();
        monitor.lines.clear();
        server.freeze();
        M_REC *w = startReceive(9);
        if (row.startedAgain)
            w->StartCom->click();
        w->close();
        server.thaw();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        recorderRegistration.reset();
        if (receiveWindowAside && !recorder.window)
            receiveWindowAside->forgetSaved();
        receiveWindowAside.reset();
        EXPECT_FALSE(Program_Module::Receive_ON);

        // Asked for once the server runs again: whatever the receive left
        // with the server would reach the synth before it.
        ZAD_MIDI_Module::Dump_Reqest(5, 3, 127);
        ASSERT_TRUE(waitUntil([&] { return synth.received().contains(request(3, 127)); }, Patience));
        EXPECT_EQ(requestsSeenBySynth(), QList<QByteArray>{request(3, 127)});
        EXPECT_EQ(monitor.sent(), QList<QByteArray>{request(3, 127)});
    }
}

// A receive at 1024 frames a period, with replies that end late in a
// period: the request each sets off leaves in the next period. Stopped as
// the reply to the item before has been handled, the receive withdraws that
// request before it leaves. The MIDI monitor shows every request that
// reached the synth, once each and in their order, each before its reply,
// and none that did not. (A GUI thread held up for a period lets the request
// leave before the stop: the receive is then tried again.)
TEST_F(TransferEndToEnd, TheMonitorShowsNoRequestThatAStoppedReceiveWithdrewBeforeItLeft)
{
    constexpr int StopAt = 10;
    ASSERT_NO_FATAL_FAILURE(restartAt(1024));
    synth.setAnswerFrame(1000);
    Declarations::DebugOn = true;
    bool withdrawn = false;
    for (int attempt = 0; attempt < 5 && !withdrawn; ++attempt) {
        SCOPED_TRACE(attempt);
        Program_Module::openEditBuffers();
        ASSERT_NO_FATAL_FAILURE(receiveStoppedAsItsRequestIsSetOff(StopAt));
        // Asked for afterwards: whatever of the receive would still leave
        // reaches the synth before it.
        ZAD_MIDI_Module::Dump_Reqest(5, 3, 127);
        ASSERT_TRUE(waitUntil([&] { return synth.received().contains(request(3, 127)); }, Patience));
        const QList<QByteArray> requests = requestsSeenBySynth();
        // Every reply is in, and on the monitor.
        ASSERT_TRUE(waitUntil([&] { return monitor.received().size() >= requests.size(); }, Patience));
        withdrawn = !requests.contains(request(0, StopAt));

        QList<QByteArray> shown;
        for (const QByteArray &m : monitor.sent())
            if (m.startsWith(hex("F0 01 26 05")) || m.startsWith(hex("F0 01 26 21")))
                shown.append(m);
        EXPECT_EQ(shown, requests);
        QMap<QByteArray, int> unanswered;
        for (const TimedMonitor::Line &line : monitor.lines) {
            if (line.sent) {
                ++unanswered[line.message];
                continue;
            }
            if (!line.message.startsWith(hex("F0 01 26 02")) || line.message.size() < 6)
                continue;
            const QByteArray asked = request(line.message.at(4), line.message.at(5));
            EXPECT_GT(unanswered.value(asked), 0) << "a reply shown before its request: " << asked.toHex(' ').toStdString();
            --unanswered[asked];
        }
    }
    EXPECT_TRUE(withdrawn) << "each request left before the receive stopped";
}

// A receive stopped at 1024 frames a period just as a reply set off its next
// request, which the withdrawal then keeps from leaving: that request is not
// left noted as the stopped receive's. A click on its row then asks once,
// and that reply is the click's own: it fills the slot and the edit buffer,
// and the MIDI monitor says nothing of a stopped receive.
TEST_F(TransferEndToEnd, ARequestAStoppedReceiveWithdrewBeforeItLeftTakesNoReplyOfAClick)
{
    constexpr int StopAt = 10;
    ASSERT_NO_FATAL_FAILURE(restartAt(1024));
    synth.setAnswerFrame(1000);
    Declarations::DebugOn = true;
    bool withdrawn = false;
    for (int attempt = 0; attempt < 5 && !withdrawn; ++attempt) {
        SCOPED_TRACE(attempt);
        TestRecords::resetStores();
        TestRecords::fillBanks();
        Program_Module::openEditBuffers();
        Program_Module::CUR_CHANNEL = 0;
        ASSERT_NO_FATAL_FAILURE(receiveStoppedAsItsRequestIsSetOff(StopAt));
        // The window let go of the armed requests as it closed: what left
        // has left. Every reply to it is in, and handled.
        const QList<QByteArray> requests = requestsSeenBySynth();
        ASSERT_TRUE(waitUntil([&] { return monitor.received().size() >= requests.size(); }, Patience));
        if (requests.contains(request(0, StopAt)))
            continue; // it left before the withdrawal was taken: try again
        withdrawn = true;
        monitor.notes.clear();

        const int before = static_cast<int>(requestsSeenBySynth().size());
        Program_Module::SelectPrg(0, StopAt, Program_Module::Requests::Once);
        ASSERT_TRUE(waitUntil([&] { return EVL_PROG[0][StopAt]->Data == synth.program(0, StopAt); }, Patience));
        TestSupport::runEventsFor(200);
        EXPECT_EQ(requestsSeenBySynth().mid(before), QList<QByteArray>{request(0, StopAt)});
        EXPECT_EQ(T4_PRGE[0]->Data, synth.program(0, StopAt));
        EXPECT_EQ(monitor.notes, QStringList());
    }
    EXPECT_TRUE(withdrawn) << "each request left before the receive stopped";
}

// The synth's ports go and come back while the program runs: the program
// follows without being asked, and reconnects by name.
TEST_F(TransferEndToEnd, ASynthThatComesBackIsConnectedAgainUnasked)
{
    auto *midi = MIDI_OSX_Module::backend();
    ASSERT_TRUE(waitUntil([&] { return midi->destinationConnected(); }, Patience));
    synth.stop();
    ASSERT_TRUE(waitUntil([&] { return !MIDI_OSX_Module::synthOutputOpen() && MIDI_Module::MIDI_OUT_NUMBER < 0; }, Patience));
    EXPECT_FALSE(MIDI_Module::Send_sysex(true, hex("F0 01 26 06 F7")));
    ASSERT_TRUE(synth.start());
    ASSERT_TRUE(waitUntil([&] { return MIDI_OSX_Module::synthOutputOpen(); }, Patience));
    ASSERT_TRUE(waitUntil([&] { return midi->sourceConnected(MidiPlatform::Input::Synth); }, Patience));
    EXPECT_GE(MIDI_Module::MIDI_OUT_NUMBER, 0);
    EXPECT_GE(MIDI_Module::MIDI_IN_NUMBER, 0);
    Program_Module::SelectPrg(2, 5);
    ASSERT_TRUE(waitUntil([&] { return synth.repliesSent() >= 1; }, Patience));
}

TEST_F(TransferEndToEnd, TransmitsAllData)
{
    MIDI_Module::Receive_TYPE = 7;
    ZAD_Format::Format_Program_Bank(0, true);
    for (int b = 1; b < 4; ++b)
        ZAD_Format::Format_Program_Bank(b, false);
    ZAD_Format::Format_Combo_Bank(0, false);
    const QList<QByteArray> queue = ZAD_Format::Q_BANK_Q;
    ASSERT_EQ(queue.size(), 640);
    Program_Module::Rodev_Mode = Program_Module::ModeMulti;
    M_TRN *w = M_TRN::accessor();
    w->Show();
    EXPECT_EQ(w->SType->text(), "Transmit All Rodev Data");
    const qint64 start = monitor.clock.nsecsElapsed();
    w->StartCom->click();
    ASSERT_TRUE(waitForTransferEnd(w));
    ASSERT_TRUE(synth.waitForReceived(640, Patience));

    for (int b = 0; b < 4; ++b)
        for (int s = 0; s < 128; ++s)
            ASSERT_EQ(synth.program(b, s), asSent(EVL_PROG[static_cast<size_t>(b)][static_cast<size_t>(s)]->Data));
    for (int s = 0; s < 128; ++s)
        ASSERT_EQ(synth.combo(s), TRT_COMB[0][static_cast<size_t>(s)]->Data);
    EXPECT_EQ(synth.received(), queue); // in multi mode nothing is selected afterwards
    QList<int> bars;
    for (const TimedMonitor::Line &line : monitor.lines)
        if (line.sent && line.message.size() > 400)
            bars.append(line.bar);
    ASSERT_EQ(bars.size(), 640);
    for (int p = 0; p < 640; ++p)
        ASSERT_EQ(bars[p], p);
    printTransmitSpeed("transmit all data", start);
}

TEST_F(TransferEndToEnd, GlobalSettingsWithASilentSynthSayNothingCameAndChangeNothingUntilAControlMoves)
{
    PGlobals_Module::installDumpReader();
    synth.setSilent(true);
    Key_Piano_Module::MIDI_CH = {6, 7, 8, 9};
    const auto before = Key_Piano_Module::MIDI_CH;
    synth.clearReceived();
    Glb *w = Glb::accessor();
    ASSERT_TRUE(waitUntil([&] { return !synth.received().isEmpty(); }, Patience));
    TestSupport::runEventsFor(1500);

    EXPECT_TRUE(w->NothingReceived->isVisible());
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, before);
    EXPECT_EQ(MIDI_Module::currentPartChannel(), 6);
    // Only requests went out.
    for (const QByteArray &m : synth.received())
        ASSERT_EQ(m, hex("F0 01 26 0E F7"));

    // The user moves a control: that one change goes out, on the part's own channel.
    w->VS[0]->setValue(13);
    ASSERT_TRUE(waitUntil([&] { return !synth.nrpns().isEmpty(); }, Patience));
    EXPECT_EQ(synth.nrpns(), (QList<SynthSimulator::Nrpn>{{384, 13, 6}}));
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, before);
}

TEST_F(TransferEndToEnd, GlobalSettingsAreReadAndEveryChangeIsSent)
{
    PGlobals_Module::installDumpReader();
    synth.setGlobalValue(0, 15);  // transpose +3
    synth.setGlobalValue(1, 77);  // fine tune +27
    synth.setGlobalValue(2, 5);   // channel 5
    synth.setGlobalValue(9, 6);   // poly chain "InOut 4"
    synth.setGlobalValue(12, 2);  // audio out "Quad"
    synth.setGlobalValue(7, 1);   // sysex on
    synth.setGlobalValue(15, 20); // balance voice 1 +6

    Glb *w = Glb::accessor();
    ASSERT_TRUE(waitUntil([&] { return w->qSc[2]->currentIndex() == 5; }, Patience));
    EXPECT_EQ(w->VS[0]->value(), 15);
    EXPECT_EQ(w->Qsp[0]->text(), "3");
    EXPECT_EQ(w->Qsp[1]->text(), "27");
    EXPECT_EQ(w->qSc[2]->currentText(), "Channel 5");
    EXPECT_EQ(w->qSc[3]->currentText(), "InOut 4");
    EXPECT_EQ(w->qSc[16]->currentText(), "Quad");
    EXPECT_TRUE(w->qSk[11]->isChecked());
    EXPECT_EQ(w->Qsp[30]->text(), "6");
    EXPECT_EQ(Key_Piano_Module::MIDI_CH[0], 4);
    EXPECT_EQ(PGlobals_Module::MAIN_PAR[3], 6);

    // A change goes out as its NRPN on the current part's channel.
    w->VS[1]->setValue(60);
    ASSERT_TRUE(waitUntil([&] { return !synth.nrpns().isEmpty(); }, Patience));
    EXPECT_EQ(synth.nrpns().last(), (SynthSimulator::Nrpn{385, 60, 4}));

    // The channel: 36 messages, the select on the old channel, the value on every channel.
    const int before = static_cast<int>(synth.received().size());
    w->qSc[2]->setCurrentIndex(9);
    ASSERT_TRUE(synth.waitForReceived(before + 36, Patience));
    QList<QByteArray> expected{hex("B4 63 03"), hex("B4 62 02"), hex("B4 06 00"), hex("B4 26 09")};
    for (int ch = 0; ch < 16; ++ch) {
        expected << QByteArray(1, static_cast<char>(0xB0 + ch)) + hex("06 00");
        expected << QByteArray(1, static_cast<char>(0xB0 + ch)) + hex("26 09");
    }
    EXPECT_EQ(synth.received().mid(before), expected);
    EXPECT_EQ(Key_Piano_Module::MIDI_CH[0], 8);
}
