/*
 * Answers MIDI requests over JACK as a synth would, from programs, combos and edit buffers held in
 * memory, and can spoil, delay or withhold its answers. SimulatorPorts hands whole messages from
 * JACK's process callback to m_queue. The worker thread in run takes them one at a time through
 * handle; reply puts answers with a due time into m_answers, and run passes them back to the ports
 * when they are due. m_mutex guards the queues, records and logs that the worker, the JACK
 * callbacks and the calling test share.
 */
#include "support/SynthSimulator.h"

#include "platform/JackOpeningTurn.h"

#include <QStringList>

#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <tuple>
#include <utility>

namespace TestJack {

using MidiPlatform::Jack::openClientInTurn;

// The simulator's ports: a client "<name> In" with the input port and a
// client "<name> Out" with the output port, on libjack itself. What arrives
// is put together into whole messages, each handed over with the frame of
// its last event; what is sent leaves at the first frame of the output
// client's next period (or at answerFrame of it), and is told back with that
// frame. (A test tool: its
// process callbacks lock and allocate.)
class SimulatorPorts
{
public:
    using Handler = std::function<void(const QByteArray &, quint32 frame)>;

    ~SimulatorPorts() { close(); }

    // The handlers are stored before jack_activate, since the process callbacks can run from that
    // call on. The clients keep this object's address as their callback argument, so it must not
    // move or go before close. JackNoStartServer makes the opening fail where no server runs.
    bool open(const QString &name, const QString &inPort, const QString &outPort, Handler received, Handler left)
    {
        m_received = std::move(received);
        m_left = std::move(left);
        m_partial.reserve(8192);
        jack_status_t status;
        m_inClient = openClientInTurn((name + QStringLiteral(" In")).toUtf8().constData(), JackNoStartServer, &status);
        m_outClient = openClientInTurn((name + QStringLiteral(" Out")).toUtf8().constData(), JackNoStartServer, &status);
        if (!m_inClient || !m_outClient) {
            close();
            return false;
        }
        m_in = jack_port_register(m_inClient, inPort.toUtf8().constData(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        m_out = jack_port_register(m_outClient, outPort.toUtf8().constData(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(m_inClient, [](jack_nframes_t frames, void *self) {
            static_cast<SimulatorPorts *>(self)->processIn(frames);
            return 0;
        }, this);
        jack_set_process_callback(m_outClient, [](jack_nframes_t frames, void *self) {
            static_cast<SimulatorPorts *>(self)->processOut(frames);
            return 0;
        }, this);
        if (!m_in || !m_out || jack_activate(m_inClient) != 0 || jack_activate(m_outClient) != 0) {
            close();
            return false;
        }
        return true;
    }

    // Also called after half an open, so each client is tested for null. Deactivating ends the
    // process callbacks before the client goes, and the cleared pointers let a second call do
    // nothing.
    void close()
    {
        for (jack_client_t *client : {m_inClient, m_outClient}) {
            if (client) {
                jack_deactivate(client);
                MidiPlatform::Jack::closeClientInTurn(client);
            }
        }
        m_inClient = m_outClient = nullptr;
        m_in = m_out = nullptr;
    }

    quint32 sampleRate() const { return m_inClient ? jack_get_sample_rate(m_inClient) : 48000; }

    // The frame of its period at which what is sent leaves (the last one
    // where the period is shorter).
    std::atomic<quint32> answerFrame{0};

    void send(const QByteArray &message)
    {
        std::lock_guard lock(m_sendMutex);
        if (!message.isEmpty())
            m_pending.push_back(message);
    }

private:
    // A system exclusive message can arrive in several events: F0 01 26 and then 30 F7 become one
    // message with the second event's frame. A new F0 replaces an unfinished message. Another
    // status byte between the parts, such as F8, is passed on by itself and leaves m_partial as it
    // was.
    void processIn(jack_nframes_t frames)
    {
        void *buffer = jack_port_get_buffer(m_in, frames);
        const jack_nframes_t start = jack_last_frame_time(m_inClient);
        const jack_nframes_t count = jack_midi_get_event_count(buffer);
        for (jack_nframes_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0)
                continue;
            const QByteArray bytes(reinterpret_cast<const char *>(event.buffer), static_cast<qsizetype>(event.size));
            const quint32 frame = start + event.time;
            if (event.buffer[0] == 0xF0)
                m_partial = bytes;
            else if (!m_partial.isEmpty() && event.buffer[0] < 0x80)
                m_partial.append(bytes);
            else {
                m_received(bytes, frame);
                continue;
            }
            if (static_cast<unsigned char>(m_partial.back()) == 0xF7)
                m_received(std::exchange(m_partial, QByteArray()), frame);
        }
    }

    void processOut(jack_nframes_t frames)
    {
        void *buffer = jack_port_get_buffer(m_out, frames);
        jack_midi_clear_buffer(buffer);
        const jack_nframes_t start = jack_last_frame_time(m_outClient);
        const jack_nframes_t frame = std::min<jack_nframes_t>(answerFrame.load(), frames > 0 ? frames - 1 : 0);
        QList<QByteArray> left;
        {
            std::lock_guard lock(m_sendMutex);
            // Messages of one period share a frame and keep the order they were sent in. One that
            // does not fit stays at the front, so that none overtakes it.
            while (!m_pending.empty()) {
                const QByteArray &message = m_pending.front();
                if (jack_midi_event_write(buffer, frame, reinterpret_cast<const jack_midi_data_t *>(message.constData()),
                                          static_cast<size_t>(message.size()))
                    != 0)
                    break; // the next period takes it
                left.append(message);
                m_pending.pop_front();
            }
        }
        // Told only after m_sendMutex is released: the handler that start gives takes the
        // simulator's m_mutex, and so the two are not held together.
        for (const QByteArray &message : left)
            m_left(message, start + frame);
    }

    jack_client_t *m_inClient = nullptr;
    jack_client_t *m_outClient = nullptr;
    jack_port_t *m_in = nullptr;
    jack_port_t *m_out = nullptr;
    Handler m_received;
    Handler m_left;
    QByteArray m_partial;
    std::mutex m_sendMutex;
    std::deque<QByteArray> m_pending;
};

namespace {

constexpr int ProgramSize = 400;
// A dump carries the first 384 bytes of a program. Packed, they take 439 bytes (one more for each
// of 55 groups), and a combo's 1024 take 1171 (147 groups); the fixed lengths in handleSysex come
// from these.
constexpr int ProgramDumpBytes = 384;
constexpr int ComboSize = 1024;

int at(const QByteArray &m, int i)
{
    return static_cast<unsigned char>(m[i]);
}

QByteArray header(int command)
{
    QByteArray m("\xF0\x01\x26", 3);
    m.append(static_cast<char>(command));
    return m;
}

QByteArray sample(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = static_cast<char>((i * 13 + seed * 29 + 5) & 0xFF);
    return b;
}

// The last 16 bytes are zero because a dump does not carry them; a program stored directly thus
// equals the same one received as a dump.
QByteArray asProgram(const QByteArray &data)
{
    QByteArray p = data.left(ProgramDumpBytes);
    p.append(QByteArray(ProgramSize - p.size(), '\0'));
    return p;
}

} // namespace

// Up to seven bytes become one byte with their top bits, bit k for byte k, and then the bytes
// without them, since MIDI data bytes must stay below 0x80: 81 02 FF becomes 05 01 02 7F. A last
// group of fewer bytes is written short.
QByteArray SynthSimulator::pack(const QByteArray &data)
{
    QByteArray out;
    for (qsizetype i = 0; i < data.size(); i += 7) {
        const qsizetype n = std::min<qsizetype>(7, data.size() - i);
        char topBits = 0;
        for (qsizetype k = 0; k < n; ++k)
            if (static_cast<unsigned char>(data[i + k]) & 0x80)
                topBits = static_cast<char>(topBits | (1 << k));
        out.append(topBits);
        for (qsizetype k = 0; k < n; ++k)
            out.append(static_cast<char>(data[i + k] & 0x7F));
    }
    return out;
}

// A short last group ends with the input, so 439 packed bytes give 54 times 7 and 6 more, 384 in
// all. The result is then filled with zeros or cut to exactly size bytes.
QByteArray SynthSimulator::unpack(const QByteArray &packed, int size)
{
    QByteArray out;
    for (qsizetype i = 0; i < packed.size(); i += 8) {
        const int topBits = static_cast<unsigned char>(packed[i]);
        for (qsizetype k = 0; k < 7 && i + 1 + k < packed.size(); ++k) {
            int byte = static_cast<unsigned char>(packed[i + 1 + k]);
            if (topBits & (1 << k))
                byte |= 0x80;
            out.append(static_cast<char>(byte));
        }
    }
    out.append(QByteArray(std::max<qsizetype>(0, size - out.size()), '\0'));
    return out.left(size);
}

QByteArray SynthSimulator::identityReply()
{
    return QByteArray("\xF0\x7E\x00\x06\x02\x01\x26\x00\x00\x00\x12\x10\x00\x00\xF7", 15);
}

SynthSimulator::SynthSimulator()
{
    for (int b = 0; b < 4; ++b)
        for (int s = 0; s < 128; ++s)
            m_programs[static_cast<size_t>(b)][static_cast<size_t>(s)] = asProgram(sample(ProgramSize, b * 128 + s));
    for (int s = 0; s < 128; ++s)
        m_combos[static_cast<size_t>(s)] = sample(ComboSize, 1000 + s);
    m_editProgram = asProgram(sample(ProgramSize, 7777));
    m_editCombo = sample(ComboSize, 8888);
}

SynthSimulator::~SynthSimulator()
{
    stop();
}

// Restarts the simulator if it is running. The logs, faults and per-answer delays are emptied, so
// setFault and setAnswerDelayMs take effect only when called after it; the stored records, the
// mode and the count of replies carry over.
bool SynthSimulator::start()
{
    stop();
    {
        std::lock_guard lock(m_mutex);
        m_stopping = false;
        m_received.clear();
        m_timeline.clear();
        m_faults.clear();
        m_answerDelays.clear();
        m_answersMade = 0;
    }
    m_peer = std::make_unique<SimulatorPorts>();
    // Runs in JACK's process callback, so it only queues the message and leaves the work to the
    // worker. What arrives before the worker starts waits in m_queue.
    auto received = [this](const QByteArray &message, quint32 frame) {
        {
            std::lock_guard lock(m_mutex);
            m_queue.emplace_back(message, frame);
        }
        m_changed.notify_all();
    };
    auto left = [this](const QByteArray &message, quint32 frame) {
        std::lock_guard lock(m_mutex);
        m_timeline.append({false, frame, message.left(6)});
    };
    m_peer->answerFrame.store(m_answerFrame);
    if (!m_peer->open(QStringLiteral("Synth Sim"), QStringLiteral("MIDI In"), QStringLiteral("MIDI Out"), received, left)) {
        m_peer.reset();
        return false;
    }
    m_worker = std::thread([this] { run(); });
    return true;
}

// The flag is set under the mutex so that the worker cannot miss it between its test and its wait.
// The ports go last, because the worker may be inside m_peer->send until it is joined.
void SynthSimulator::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
    m_peer.reset();
}

// Due answers go before queued messages. The inner loop tests everything again after each wake-up,
// so one without a cause does no harm.
void SynthSimulator::run()
{
    for (;;) {
        QByteArray message;
        quint32 frame = 0;
        QByteArray answer;
        {
            std::unique_lock lock(m_mutex);
            for (;;) {
                if (m_stopping)
                    return;
                if (!m_answers.empty() && m_answers.front().due <= Clock::now()) {
                    answer = m_answers.front().message;
                    m_answers.pop_front();
                    break;
                }
                if (!m_queue.empty()) {
                    std::tie(message, frame) = m_queue.front();
                    m_queue.pop_front();
                    if (!message.isEmpty() && static_cast<unsigned char>(message[0]) == 0xF0)
                        m_timeline.append({true, frame, message.left(6)});
                    break;
                }
                if (m_answers.empty())
                    m_changed.wait(lock);
                else
                    m_changed.wait_until(lock, m_answers.front().due);
            }
        }
        if (!answer.isEmpty()) {
            m_peer->send(answer);
            {
                std::lock_guard lock(m_mutex);
                ++m_replies;
            }
            m_changed.notify_all();
            continue;
        }
        // handle takes m_mutex itself, so it runs between the locked blocks. The message joins
        // m_received only afterwards, so that whoever waits in waitForReceived finds its effects
        // already in place.
        handle(message);
        {
            std::lock_guard lock(m_mutex);
            m_received.append(message);
        }
        m_changed.notify_all();
    }
}

void SynthSimulator::handle(const QByteArray &message)
{
    if (message.isEmpty())
        return;
    const int status = at(message, 0);
    if (status == 0xF0) {
        handleSysex(message);
        return;
    }
    std::lock_guard lock(m_mutex);
    const auto channel = static_cast<size_t>(status & 0x0F);
    if ((status & 0xF0) == 0xC0 && message.size() == 2) {
        // A program change loads the slot into the edit buffer of the mode.
        const auto slot = static_cast<size_t>(at(message, 1) & 0x7F);
        if (m_mode == 49)
            m_editCombo = m_combos[slot];
        else
            m_editProgram = m_programs[static_cast<size_t>(m_bankSelect & 3)][slot];
        return;
    }
    if ((status & 0xF0) == 0xB0 && message.size() == 3) {
        const int controller = at(message, 1);
        const int value = at(message, 2);
        if (controller == 32) {
            m_bankSelect = value;
        } else if (controller == 99) {
            m_nrpnMsb[channel] = value;
        } else if (controller == 98) {
            m_nrpnLsb[channel] = value;
        } else if (controller == 6) {
            m_valueMsb[channel] = value;
        } else if (controller == 38) {
            // Controller 38 completes an NRPN, so it must come last; 99, 98 and 6 are only kept,
            // for each channel apart. Values 4, 5, 1 and 2 for 99, 98, 6 and 38 give number 517
            // and value 130.
            const int number = m_nrpnMsb[channel] * 128 + m_nrpnLsb[channel];
            const int full = m_valueMsb[channel] * 128 + value;
            m_nrpns.append({number, full, static_cast<int>(channel)});
            applyNrpn(number, full);
        }
    }
}

// m_offsetOf is called with m_mutex held, so it must not wait for anything that needs the
// simulator. An offset outside the current mode's record, such as -1, is skipped. One byte is
// stored: value 300 leaves 44.
void SynthSimulator::applyNrpn(int number, int value)
{
    if (!m_offsetOf)
        return;
    const int offset = m_offsetOf(number);
    QByteArray &edit = m_mode == 49 ? m_editCombo : m_editProgram;
    if (offset >= 0 && offset < edit.size())
        edit[offset] = static_cast<char>(value);
}

// A message without its closing F7 or with another header is ignored, and so is a slot request or
// a dump of any length but the exact one. Dumps and mode changes are not answered.
void SynthSimulator::handleSysex(const QByteArray &m)
{
    const int size = static_cast<int>(m.size());
    if (at(m, size - 1) != 0xF7)
        return;
    if (size == 6 && at(m, 1) == 0x7E && at(m, 3) == 0x06 && at(m, 4) == 0x01) {
        reply(identityReply());
        return;
    }
    if (size < 5 || at(m, 1) != 0x01 || at(m, 2) != 0x26)
        return;
    const int command = at(m, 3);
    QByteArray answer;
    {
        std::lock_guard lock(m_mutex);
        switch (command) {
        case 0x05:
            if (size == 7 && at(m, 4) < 4 && at(m, 5) < 128) {
                const QByteArray &p = m_programs[static_cast<size_t>(at(m, 4))][static_cast<size_t>(at(m, 5))];
                answer = header(0x02) + m.mid(4, 2) + pack(p.left(ProgramDumpBytes)) + '\xF7';
            }
            break;
        case 0x06:
            answer = header(0x03) + pack(m_editProgram.left(ProgramDumpBytes)) + '\xF7';
            break;
        case 0x21:
            if (size == 6 && at(m, 4) < 128)
                answer = header(0x22) + m.mid(4, 1) + pack(m_combos[static_cast<size_t>(at(m, 4))]) + '\xF7';
            break;
        case 0x38:
            answer = header(0x37) + pack(m_editCombo) + '\xF7';
            break;
        case 0x0E:
            answer = header(0x0F);
            // Each value goes out as two bytes of four bits, the low half first: 0x2A becomes 0A
            // 02. Bits above the eighth are not sent.
            for (int value : m_globals) {
                answer.append(static_cast<char>(value & 0x0F));
                answer.append(static_cast<char>((value >> 4) & 0x0F));
            }
            answer.append('\xF7');
            break;
        case 0x30:
        case 0x31:
            m_mode = command == 0x30 ? 48 : 49;
            break;
        case 0x02:
            // 4 header bytes, bank, slot, 439 packed bytes and the F7 make 446; without bank and
            // slot, as for the edit buffer, 444.
            if (size == 446 && at(m, 4) < 4 && at(m, 5) < 128)
                m_programs[static_cast<size_t>(at(m, 4))][static_cast<size_t>(at(m, 5))]
                    = unpack(m.mid(6, 439), ProgramDumpBytes) + QByteArray(ProgramSize - ProgramDumpBytes, '\0');
            break;
        case 0x03:
            if (size == 444)
                m_editProgram = unpack(m.mid(4, 439), ProgramDumpBytes) + QByteArray(ProgramSize - ProgramDumpBytes, '\0');
            break;
        case 0x22:
            if (size == 1177 && at(m, 4) < 128)
                m_combos[static_cast<size_t>(at(m, 4))] = unpack(m.mid(5, 1171), ComboSize);
            break;
        case 0x37:
            if (size == 1176)
                m_editCombo = unpack(m.mid(4, 1171), ComboSize);
            break;
        default:
            break;
        }
    }
    // reply locks m_mutex itself, so it is called after the block above has let it go.
    if (!answer.isEmpty())
        reply(answer);
}

// Answers are numbered from 0 at start, and faults and delays are looked up by that number. A
// silenced answer gets no number, while a Lost one uses its number up. A fault of Truncated or
// HighDataByte replaces the general damage; OtherSlot is applied together with it.
void SynthSimulator::reply(QByteArray message)
{
    std::lock_guard lock(m_mutex);
    if (m_silent)
        return;
    Damage damage = m_damage;
    const int answer = m_answersMade++;
    const auto delay = m_answerDelays.find(answer);
    const int delayMs = delay != m_answerDelays.end() ? delay->second : m_delayMs;
    const auto fault = m_faults.find(answer);
    if (fault != m_faults.end()) {
        switch (fault->second) {
        case Fault::Lost:
            return;
        case Fault::Truncated:
            damage = Damage::Truncated;
            break;
        case Fault::HighDataByte:
            damage = Damage::HighDataByte;
            break;
        case Fault::OtherSlot:
            // The slot stands at byte 5 in a program dump, after the bank, and at byte 4 in a
            // combo dump. Slot 127 becomes 0; other answers stay as they are.
            if (message.size() > 5 && (at(message, 3) == 0x02 || at(message, 3) == 0x22)) {
                const int slotAt = at(message, 3) == 0x02 ? 5 : 4;
                message[slotAt] = static_cast<char>((at(message, slotAt) + 1) & 0x7F);
            }
            break;
        }
    }
    switch (damage) {
    case Damage::None:
        break;
    case Damage::Truncated:
        // Takes out the last data byte and keeps the F7, so the message looks complete but is one
        // byte short.
        message.remove(message.size() - 2, 1);
        break;
    case Damage::ForeignMaker:
        message[1] = '\x41';
        break;
    case Damage::BankOutOfRange:
        if (message.size() > 5 && at(message, 3) == 0x02)
            message[4] = '\x05';
        break;
    case Damage::HighDataByte:
        message[message.size() / 2] = '\x85';
        break;
    case Damage::Unterminated:
        message.chop(1);
        break;
    }
    // Answers leave in the order of their requests.
    Clock::time_point due = Clock::now() + std::chrono::milliseconds(delayMs);
    // run looks only at the front of m_answers, so due times must not fall: after an answer due in
    // 100 ms, one with a delay of 10 ms also waits until then. No notify is needed, as the worker
    // itself runs this and looks at the queue again before it waits.
    if (!m_answers.empty())
        due = std::max(due, m_answers.back().due);
    m_answers.push_back({due, message});
}

// Sizes are tested before anything changes, so false leaves the simulator as it was. A program
// bank has 128 * 400 = 51200 bytes, the combo bank 131072. The edit buffers take slot 0.
bool SynthSimulator::holdBanks(const QList<QByteArray> &programBanks, const QByteArray &comboBank)
{
    if (programBanks.size() != 4 || comboBank.size() != 128 * ComboSize)
        return false;
    for (const QByteArray &bank : programBanks)
        if (bank.size() != 128 * ProgramSize)
            return false;
    std::lock_guard lock(m_mutex);
    for (int b = 0; b < 4; ++b)
        for (int s = 0; s < 128; ++s)
            m_programs[static_cast<size_t>(b)][static_cast<size_t>(s)]
                = asProgram(programBanks[b].mid(s * ProgramSize, ProgramSize));
    for (int s = 0; s < 128; ++s)
        m_combos[static_cast<size_t>(s)] = comboBank.mid(s * ComboSize, ComboSize);
    m_editProgram = m_programs[0][0];
    m_editCombo = m_combos[0];
    return true;
}

void SynthSimulator::setProgram(int bank, int slot, const QByteArray &data)
{
    std::lock_guard lock(m_mutex);
    m_programs[static_cast<size_t>(bank)][static_cast<size_t>(slot)] = asProgram(data);
}

QByteArray SynthSimulator::program(int bank, int slot) const
{
    std::lock_guard lock(m_mutex);
    return m_programs[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
}

// Unlike a program, the data is kept at its own length: only 1024 bytes give a dump of the right
// size, 1177.
void SynthSimulator::setCombo(int slot, const QByteArray &data)
{
    std::lock_guard lock(m_mutex);
    m_combos[static_cast<size_t>(slot)] = data;
}

QByteArray SynthSimulator::combo(int slot) const
{
    std::lock_guard lock(m_mutex);
    return m_combos[static_cast<size_t>(slot)];
}

QByteArray SynthSimulator::editProgram() const
{
    std::lock_guard lock(m_mutex);
    return m_editProgram;
}

QByteArray SynthSimulator::editCombo() const
{
    std::lock_guard lock(m_mutex);
    return m_editCombo;
}

int SynthSimulator::mode() const
{
    std::lock_guard lock(m_mutex);
    return m_mode;
}

void SynthSimulator::setGlobalValue(int k, int value)
{
    std::lock_guard lock(m_mutex);
    m_globals[static_cast<size_t>(k)] = value;
}

QList<SynthSimulator::Nrpn> SynthSimulator::nrpns() const
{
    std::lock_guard lock(m_mutex);
    return m_nrpns;
}

QList<QByteArray> SynthSimulator::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

void SynthSimulator::clearReceived()
{
    std::lock_guard lock(m_mutex);
    m_received.clear();
}

bool SynthSimulator::waitForReceived(int count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_received.size() >= count; });
}

int SynthSimulator::repliesSent() const
{
    std::lock_guard lock(m_mutex);
    return m_replies;
}

// The count goes on over a new start, so a test adds to an earlier repliesSent.
bool SynthSimulator::waitForReplies(int count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_replies >= count; });
}

void SynthSimulator::setSilent(bool silent)
{
    std::lock_guard lock(m_mutex);
    m_silent = silent;
}

// Kept in m_answerFrame as well, so that a value set before start reaches the ports when they are
// made. The ports' copy is atomic because the output callback reads it.
void SynthSimulator::setAnswerFrame(quint32 frame)
{
    m_answerFrame = frame;
    if (m_peer)
        m_peer->answerFrame.store(frame);
}

void SynthSimulator::setReplyDelayMs(int ms)
{
    std::lock_guard lock(m_mutex);
    m_delayMs = ms;
}

void SynthSimulator::setParameterOffsets(std::function<int(int number)> offsetOf)
{
    std::lock_guard lock(m_mutex);
    m_offsetOf = std::move(offsetOf);
}

void SynthSimulator::setDamage(Damage damage)
{
    std::lock_guard lock(m_mutex);
    m_damage = damage;
}

void SynthSimulator::setFault(int answer, Fault fault)
{
    std::lock_guard lock(m_mutex);
    m_faults[answer] = fault;
}

void SynthSimulator::setAnswerDelayMs(int answer, int ms)
{
    std::lock_guard lock(m_mutex);
    m_answerDelays[answer] = ms;
}

// The worker logs requests when it takes them up and the output callback logs answers as they
// leave, so the list needs sorting.
QList<SynthSimulator::Timed> SynthSimulator::timeline() const
{
    std::lock_guard lock(m_mutex);
    QList<Timed> events = m_timeline;
    // By frame; at one frame an answer stands before a request.
    std::stable_sort(events.begin(), events.end(), [](const Timed &a, const Timed &b) {
        // The signed difference keeps the order when the 32-bit frame counter wraps: 0xFFFFFFF0
        // against 0x10 gives -32 and so comes first.
        const auto since = static_cast<qint32>(a.frame - b.frame);
        return since < 0 || (since == 0 && !a.request && b.request);
    });
    return events;
}

quint32 SynthSimulator::sampleRate() const
{
    return m_peer ? m_peer->sampleRate() : 48000;
}

// Each request is measured against the latest answer before it; requests before the first answer
// are not judged. At 48000 frames a second 20 ms are 960 frames, so after an answer at frame 1000
// a request at 1959 is listed and one at 1960 is not. After stop, sampleRate falls back to 48000,
// whatever the server's rate was.
QStringList SynthSimulator::pacingBroken(int pauseMs) const
{
    const quint32 pause = static_cast<quint32>(static_cast<quint64>(sampleRate()) * static_cast<quint64>(pauseMs) / 1000);
    QStringList broken;
    bool answered = false;
    quint32 lastAnswer = 0;
    for (const Timed &event : timeline()) {
        if (!event.request) {
            answered = true;
            lastAnswer = event.frame;
        } else if (answered && event.frame - lastAnswer < pause) {
            broken.append(QStringLiteral("request %1 at frame %2, %3 frames after the answer before")
                              .arg(QString::fromLatin1(event.head.toHex(' ')))
                              .arg(event.frame)
                              .arg(event.frame - lastAnswer));
        }
    }
    return broken;
}

// Goes straight to the ports, past reply: no delay, damage or silence applies and repliesSent does
// not count it, though the timeline shows it as an answer. Before start it does nothing.
void SynthSimulator::sendFromSynth(const QByteArray &message)
{
    if (m_peer)
        m_peer->send(message);
}

} // namespace TestJack
