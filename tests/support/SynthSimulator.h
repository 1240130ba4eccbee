#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <condition_variable>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace TestJack {

class SimulatorPorts;

// The synth's side of the conversation, over real JACK MIDI ports: a
// destination "Synth Sim In:MIDI In" that the editor sends to and a source
// "Synth Sim Out:MIDI Out" that it listens to. Like the synth it keeps four
// program banks, one combo bank and both edit buffers; it answers dump
// requests with dumps, the device inquiry with a Rodev identity reply and the
// global request with a global dump; it stores the dumps and NRPNs it
// receives. A bank select and program change load that slot into the edit
// buffer of its mode. A test can make it stay silent, answer late, or answer
// with a damaged message; a late answer does not hold up what comes in
// meanwhile (a parameter change sent after a request is taken at once), and
// answers leave in the order of their requests. Its own work runs on a
// thread of its own, never on the JACK thread. Its ports are two clients on
// libjack itself, so that it knows the frame at which each message arrived
// and each answer left (timeline()).
class SynthSimulator
{
public:
    // A request that arrived, or an answer that left, at that frame of the
    // server's frame clock (shared by every client of the server).
    struct Timed
    {
        bool request;
        quint32 frame;
        QByteArray head; // its first bytes
    };
    enum class Damage {
        None,
        Truncated,      // one byte short
        ForeignMaker,   // maker byte 41h instead of 01h
        BankOutOfRange, // program dump for bank 5
        HighDataByte,   // a data byte of 80h or above
        Unterminated,   // no final F7
    };
    struct Nrpn
    {
        int number;
        int value;
        int channel;
        bool operator==(const Nrpn &) const = default;
    };

    static QString destinationName() { return QStringLiteral("Synth Sim In:MIDI In"); }
    static QString sourceName() { return QStringLiteral("Synth Sim Out:MIDI Out"); }

    SynthSimulator();
    ~SynthSimulator();

    bool start();
    void stop();

    // The synth's memory: programs of 400 bytes (bytes 384-399, which no dump
    // carries, are 0), combos of 1024 bytes.
    void setProgram(int bank, int slot, const QByteArray &data);
    QByteArray program(int bank, int slot) const;
    void setCombo(int slot, const QByteArray &data);
    QByteArray combo(int slot) const;
    QByteArray editProgram() const;
    QByteArray editCombo() const;
    int mode() const;
    QList<Nrpn> nrpns() const;
    // Holds these sounds in place of its own byte patterns: four program
    // banks of 128 programs of 400 bytes and a combo bank of 128 combos of
    // 1024 bytes, laid out as the factory bank text holds them. The program
    // edit buffer then holds the first program of bank 0 and the combo edit
    // buffer the first combo. Changes nothing and returns false when a bank
    // is missing or not of its size.
    bool holdBanks(const QList<QByteArray> &programBanks, const QByteArray &comboBank);
    // The global parameters its global dump carries: value k (0-24) as two
    // nibbles, low first; all 0 until set.
    void setGlobalValue(int k, int value);

    // Everything received, in arrival order. A message counts as received
    // once it has been handled: a test that waited for it sees what it did.
    QList<QByteArray> received() const;
    void clearReceived();
    bool waitForReceived(int count, int timeoutMs) const;
    // Every sysex request received and every answer sent, with its frame,
    // in the order they happened; and the server's frames per second.
    QList<Timed> timeline() const;
    quint32 sampleRate() const;
    // The requests that came sooner than `pauseMs` after the answer before
    // them (the synth's pacing rule), each as "request HEX at frame F, N
    // frames after the answer before".
    QStringList pacingBroken(int pauseMs) const;
    // Replies sent so far (damaged ones included, silent ones not).
    int repliesSent() const;
    bool waitForReplies(int count, int timeoutMs) const;

    void setSilent(bool silent);
    // Each answer leaves this long after its request arrived (and never
    // before an earlier answer).
    void setReplyDelayMs(int ms);
    // Answers leave at this frame of the period in which they are due (the
    // period's last where it is shorter); 0 until set, kept across a restart.
    void setAnswerFrame(quint32 frame);
    // Where a received NRPN goes in the edit buffer of the mode: the record
    // offset for an NRPN number, or -1. Until one is set, NRPNs are only
    // recorded.
    void setParameterOffsets(std::function<int(int number)> offsetOf);
    void setDamage(Damage damage);
    // Sends a message from the synth's output unasked.
    void sendFromSynth(const QByteArray &message);
    // What befalls one answer: it is lost on the way, goes out damaged, or
    // carries the slot after the one asked for (the reply to another request).
    enum class Fault { Lost, Truncated, HighDataByte, OtherSlot };
    // The answer of that number (0: the first answer since start()) meets
    // that fault; the others go out as set above.
    void setFault(int answer, Fault fault);
    // The answer of that number leaves `ms` after its request arrived (and
    // never before an earlier answer), whatever setReplyDelayMs says.
    void setAnswerDelayMs(int answer, int ms);

    // The ZAD packed format, written here independently of the editor's.
    static QByteArray pack(const QByteArray &data);
    static QByteArray unpack(const QByteArray &packed, int size);
    // The identity reply the simulator gives: a Rodev with versions 1.2 and 1.0.
    static QByteArray identityReply();

private:
    void run();
    void handle(const QByteArray &message);
    void handleSysex(const QByteArray &message);
    void reply(QByteArray message);
    void applyNrpn(int number, int value);

    using Clock = std::chrono::steady_clock;
    struct Answer
    {
        Clock::time_point due;
        QByteArray message;
    };

    std::unique_ptr<SimulatorPorts> m_peer;
    std::thread m_worker;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::deque<std::pair<QByteArray, quint32>> m_queue;
    QList<Timed> m_timeline;
    std::map<int, Fault> m_faults;
    std::map<int, int> m_answerDelays;
    int m_answersMade = 0;
    std::deque<Answer> m_answers;
    QList<QByteArray> m_received;
    bool m_stopping = false;

    std::array<std::array<QByteArray, 128>, 4> m_programs;
    std::array<QByteArray, 128> m_combos;
    QByteArray m_editProgram;
    QByteArray m_editCombo;
    int m_mode = 48;
    int m_bankSelect = 0;
    std::function<int(int)> m_offsetOf;
    std::array<int, 16> m_nrpnMsb{}, m_nrpnLsb{}, m_valueMsb{};
    QList<Nrpn> m_nrpns;
    std::array<int, 25> m_globals{};
    int m_replies = 0;
    bool m_silent = false;
    int m_delayMs = 0;
    quint32 m_answerFrame = 0;
    Damage m_damage = Damage::None;
};

} // namespace TestJack
