/*
 * Follows the ALSA sequencer through a client of its own. open() subscribes a port to the system's
 * announcements and sets a notifier on each poll descriptor; when one fires, readAnnouncements()
 * empties the queue, marks the watched ports that went and reports once through the news handler.
 * exists(), connected() and ownPort() ask the sequencer afresh on each call and store nothing.
 * Built without ALSA, open() returns null and the other methods are stubs.
 */
#include "platform/AlsaSequencer.h"

#include "platform/Logging.h"

#include <QRegularExpression>

#ifdef RODEV_HAVE_ALSA_SEQUENCER
#include <QSocketNotifier>

#include <alsa/asoundlib.h>
#include <unistd.h>

#include <vector>
#endif

namespace MidiPlatform {

std::optional<SequencerAddress> sequencerAddressOf(const QString &portName)
{
    // The pattern is anchored at the end, so "Synth 20:0 copy" gives none, and colons earlier in
    // the name do no harm. Digits too large for an int become 0 through toInt().
    static const QRegularExpression numbers(QStringLiteral("\\s(\\d+):(\\d+)$"));
    const QRegularExpressionMatch match = numbers.match(portName);
    if (!match.hasMatch())
        return std::nullopt;
    return SequencerAddress{match.captured(1).toInt(), match.captured(2).toInt()};
}

#ifdef RODEV_HAVE_ALSA_SEQUENCER

struct AlsaSequencer::Handle
{
    snd_seq_t *seq = nullptr;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers;

    ~Handle()
    {
        // The notifiers go first, because they watch descriptors that snd_seq_close() closes.
        notifiers.clear();
        if (seq)
            snd_seq_close(seq);
    }
};

namespace {

const char *const WatchClientName = "Rodev Watch";

} // namespace

std::unique_ptr<AlsaSequencer> AlsaSequencer::open(NewsHandler news)
{
    auto handle = std::make_unique<Handle>();
    // Non-blocking mode matters to readAnnouncements(): its loop ends when a read finds the queue
    // empty, where a blocking read would hold up the GUI thread.
    if (snd_seq_open(&handle->seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
        // Null keeps the handle's destructor from closing a sequencer that never opened.
        handle->seq = nullptr;
        qCWarning(lcMidi) << "The ALSA sequencer does not open: connections cannot be followed.";
        return nullptr;
    }
    snd_seq_set_client_name(handle->seq, WatchClientName);
    // Only the announcements reach it: no other program can connect to it.
    const int port = snd_seq_create_simple_port(handle->seq, "announcements",
                                                SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                                SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0 || snd_seq_connect_from(handle->seq, port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE) < 0) {
        qCWarning(lcMidi) << "The ALSA sequencer's announcements cannot be read: connections cannot be followed.";
        // Returning destroys the handle, which closes the client and its port with it.
        return nullptr;
    }
    // The constructor is private, so make_unique cannot call it.
    std::unique_ptr<AlsaSequencer> sequencer(new AlsaSequencer(std::move(handle), std::move(news)));
    Handle &h = *sequencer->m_handle;
    const int count = snd_seq_poll_descriptors_count(h.seq, POLLIN);
    std::vector<pollfd> fds(static_cast<size_t>(count > 0 ? count : 0));
    if (count > 0)
        snd_seq_poll_descriptors(h.seq, fds.data(), static_cast<unsigned int>(count), POLLIN);
    AlsaSequencer *self = sequencer.get();
    for (const pollfd &fd : fds) {
        auto notifier = std::make_unique<QSocketNotifier>(fd.fd, QSocketNotifier::Read);
        // The raw pointer stays valid: the object does not move when its unique_ptr is handed to
        // the caller, and the notifiers belong to its handle, so they go when it does.
        QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                         [self] { self->readAnnouncements(); });
        h.notifiers.push_back(std::move(notifier));
    }
    return sequencer;
}

AlsaSequencer::AlsaSequencer(std::unique_ptr<Handle> handle, NewsHandler news)
    : m_handle(std::move(handle))
    , m_news(std::move(news))
{
}

// Defaulted here and not in the header, since destroying the unique_ptr needs the complete Handle.
AlsaSequencer::~AlsaSequencer() = default;

bool AlsaSequencer::exists(SequencerAddress port) const
{
    // An address left at its default of -1 names no port and is not asked about.
    if (port.client < 0 || port.port < 0)
        return false;
    snd_seq_port_info_t *info = nullptr;
    snd_seq_port_info_alloca(&info);
    return snd_seq_get_any_port_info(m_handle->seq, port.client, port.port, info) >= 0;
}

bool AlsaSequencer::connected(SequencerAddress sender, SequencerAddress receiver) const
{
    if (!exists(sender) || !exists(receiver))
        return false;
    snd_seq_query_subscribe_t *query = nullptr;
    snd_seq_query_subscribe_alloca(&query);
    snd_seq_addr_t root{static_cast<unsigned char>(receiver.client), static_cast<unsigned char>(receiver.port)};
    snd_seq_query_subscribe_set_root(query, &root);
    // Who writes to the receiver.
    snd_seq_query_subscribe_set_type(query, SND_SEQ_QUERY_SUBS_WRITE);
    // Subscribers are asked for by index until the query fails past the last one. With 14:0 and
    // 20:0 connected and 20:0 as the sender, index 0 does not match and index 1 returns true.
    snd_seq_query_subscribe_set_index(query, 0);
    while (snd_seq_query_port_subscribers(m_handle->seq, query) >= 0) {
        const snd_seq_addr_t *from = snd_seq_query_subscribe_get_addr(query);
        if (from->client == sender.client && from->port == sender.port)
            return true;
        snd_seq_query_subscribe_set_index(query, snd_seq_query_subscribe_get_index(query) + 1);
    }
    return false;
}

std::optional<SequencerAddress> AlsaSequencer::ownPort(const QString &clientName, const QString &portName) const
{
    snd_seq_client_info_t *client = nullptr;
    snd_seq_port_info_t *port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    const QByteArray wantedClient = clientName.toUtf8();
    const QByteArray wantedPort = portName.toUtf8();
    const int self = static_cast<int>(getpid());
    // The query returns the next client above the number set, so -1 starts before client 0. The
    // port search below starts the same way for each matching client.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(m_handle->seq, client) >= 0) {
        // An older kernel does not say whose a client is: the name decides.
        const int pid = snd_seq_client_info_get_pid(client);
        // With this process at 3000, a client of the right name owned by process 4000 is skipped,
        // while one whose pid reads 0 or less is accepted by name alone.
        if (wantedClient != snd_seq_client_info_get_name(client) || (pid > 0 && pid != self))
            continue;
        const int number = snd_seq_client_info_get_client(client);
        snd_seq_port_info_set_client(port, number);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(m_handle->seq, port) >= 0) {
            if (wantedPort == snd_seq_port_info_get_name(port))
                return SequencerAddress{number, snd_seq_port_info_get_port(port)};
        }
    }
    return std::nullopt;
}

void AlsaSequencer::watch(Watched which, std::optional<SequencerAddress> port)
{
    // Overwrites the whole entry, so a new watch also clears the gone mark, and an empty port ends
    // the watching. The enum value is the array index: a new Watched value needs a larger array.
    m_watched[static_cast<size_t>(which)] = {port, false};
}

bool AlsaSequencer::went(Watched which) const
{
    return m_watched[static_cast<size_t>(which)].went;
}

// A negative port stands for the whole client: noteGone(20, -1) marks a watched 20:0 and a watched
// 20:1, noteGone(20, 1) only the second. The loop does not stop at a match, since two entries may
// hold the same address. The mark stays until watch() replaces the entry.
void AlsaSequencer::noteGone(int client, int port)
{
    for (WatchedPort &watched : m_watched) {
        if (watched.port && watched.port->client == client && (port < 0 || watched.port->port == port))
            watched.went = true;
    }
}

void AlsaSequencer::readAnnouncements()
{
    bool ports = false;
    bool connections = false;
    for (;;) {
        snd_seq_event_t *event = nullptr;
        const int result = snd_seq_event_input(m_handle->seq, &event);
        if (result == -ENOSPC) {
            // Announcements were lost: whatever they said is asked anew.
            ports = connections = true;
            continue;
        }
        // An empty queue ends the loop here with an error result, as does any other failure except
        // the overrun handled above.
        if (result < 0 || !event)
            break;
        switch (event->type) {
        case SND_SEQ_EVENT_CLIENT_EXIT:
            noteGone(event->data.addr.client, -1);
            ports = true;
            break;
        case SND_SEQ_EVENT_PORT_EXIT:
            noteGone(event->data.addr.client, event->data.addr.port);
            ports = true;
            break;
        // A start does not clear a gone mark, so a port that left and returned between two reads
        // still counts as gone.
        case SND_SEQ_EVENT_CLIENT_START:
        case SND_SEQ_EVENT_CLIENT_CHANGE:
        case SND_SEQ_EVENT_PORT_START:
        case SND_SEQ_EVENT_PORT_CHANGE:
            ports = true;
            break;
        case SND_SEQ_EVENT_PORT_SUBSCRIBED:
        case SND_SEQ_EVENT_PORT_UNSUBSCRIBED:
            connections = true;
            break;
        default:
            break;
        }
    }
    // Told once after the whole queue: three new ports and one new connection give a single call
    // with both flags true. Events of other types alone give no call.
    if ((ports || connections) && m_news)
        m_news(ports, connections);
}

#else

// Where there is no ALSA sequencer, none opens.
struct AlsaSequencer::Handle
{
};

// Gives the same null as a sequencer that fails to open, so callers need only one check for both.
std::unique_ptr<AlsaSequencer> AlsaSequencer::open(NewsHandler)
{
    return nullptr;
}

AlsaSequencer::AlsaSequencer(std::unique_ptr<Handle> handle, NewsHandler news)
    : m_handle(std::move(handle))
    , m_news(std::move(news))
{
}

AlsaSequencer::~AlsaSequencer() = default;
bool AlsaSequencer::exists(SequencerAddress) const { return false; }
bool AlsaSequencer::connected(SequencerAddress, SequencerAddress) const { return false; }
std::optional<SequencerAddress> AlsaSequencer::ownPort(const QString &, const QString &) const { return std::nullopt; }
void AlsaSequencer::watch(Watched, std::optional<SequencerAddress>) {}
bool AlsaSequencer::went(Watched) const { return false; }
void AlsaSequencer::readAnnouncements() {}
void AlsaSequencer::noteGone(int, int) {}

#endif

} // namespace MidiPlatform
