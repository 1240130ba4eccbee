// The RtMidi backend on ALSA against a peer written on the ALSA sequencer
// itself: a synth whose port goes away and comes back, and a connection that
// another program cuts. They need the ALSA sequencer (/dev/snd/seq) and are
// skipped where it is not there.
#include "midi/MidiSenders.h"
#include "midi/MidiSettingsFile.h"
#include "midi/MidiState.h"
#include "midi/PortLayer.h"
#include "platform/AlsaSequencer.h"
#include "platform/RtMidiBackend.h"
#include "support/QtTestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <alsa/asoundlib.h>

using namespace MidiPlatform;
using TestSupport::waitUntil;

namespace {

constexpr int Patience = 3000;

bool sequencerHere()
{
    const QFileInfo seq(QStringLiteral("/dev/snd/seq"));
    return seq.exists() && seq.isReadable() && seq.isWritable();
}

#define SKIP_WITHOUT_SEQUENCER()                                                                                       \
    if (!sequencerHere())                                                                                              \
    GTEST_SKIP() << "no ALSA sequencer on this machine (/dev/snd/seq is absent, or not open to this user); the "      \
                    "ALSA link is tested through the fake backend only"

// Another program on the sequencer: a synth with one port that the program
// sends to, made and deleted at will; it can also cut a connection.
class SequencerPeer
{
public:
    SequencerPeer()
    {
        if (snd_seq_open(&m_seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0)
            m_seq = nullptr;
        else
            snd_seq_set_client_name(m_seq, "Synth");
    }
    ~SequencerPeer()
    {
        if (m_seq)
            snd_seq_close(m_seq);
    }
    bool opened() const { return m_seq != nullptr; }
    void makePort()
    {
        m_port = snd_seq_create_simple_port(m_seq, "Synth MIDI 1",
                                            SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ | SND_SEQ_PORT_CAP_WRITE
                                                | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_HARDWARE);
    }
    void deletePort()
    {
        snd_seq_delete_simple_port(m_seq, m_port);
        m_port = -1;
    }
    // Cuts every connection to its port, as a patchbay does.
    void cutConnectionsToIt()
    {
        snd_seq_query_subscribe_t *query = nullptr;
        snd_seq_query_subscribe_alloca(&query);
        snd_seq_addr_t root{static_cast<unsigned char>(snd_seq_client_id(m_seq)), static_cast<unsigned char>(m_port)};
        snd_seq_query_subscribe_set_root(query, &root);
        snd_seq_query_subscribe_set_type(query, SND_SEQ_QUERY_SUBS_WRITE);
        snd_seq_query_subscribe_set_index(query, 0);
        QList<snd_seq_addr_t> senders;
        while (snd_seq_query_port_subscribers(m_seq, query) >= 0) {
            senders.append(*snd_seq_query_subscribe_get_addr(query));
            snd_seq_query_subscribe_set_index(query, snd_seq_query_subscribe_get_index(query) + 1);
        }
        for (const snd_seq_addr_t &sender : senders)
            snd_seq_disconnect_from(m_seq, m_port, sender.client, sender.port);
    }
    // The bytes of the note-ons that reached it.
    QList<int> notesHeard()
    {
        QList<int> notes;
        snd_seq_event_t *event = nullptr;
        while (snd_seq_event_input(m_seq, &event) >= 0 && event) {
            if (event->type == SND_SEQ_EVENT_NOTEON)
                notes.append(event->data.note.note);
        }
        return notes;
    }

private:
    snd_seq_t *m_seq = nullptr;
    int m_port = -1;
};

QString listedId(MidiBackend &backend, const QString &name)
{
    for (const Endpoint &endpoint : backend.destinations()) {
        if (endpoint.name == name)
            return endpoint.id;
    }
    return {};
}

const QString SynthPort = QStringLiteral("Synth:Synth MIDI 1");

} // namespace

// The synth output's connection at each send: there, gone (the synth's
// client stays, its port goes, as a USB interface unplugged does), back
// (connected anew), and cut by another program.
TEST(AlsaLink, TheSynthOutputKnowsItsPortPresentGoneBackAndCut)
{
    SKIP_WITHOUT_SEQUENCER();
    SequencerPeer synth;
    ASSERT_TRUE(synth.opened());
    synth.makePort();
    RtMidiBackend backend(MidiApi::Alsa);
    QList<ServiceNews> news;
    backend.setNewsHandler([&news](ServiceNews n) { news.append(n); });
    ASSERT_TRUE(backend.open());
    const QString id = listedId(backend, SynthPort);
    ASSERT_FALSE(id.isEmpty());
    ASSERT_TRUE(backend.connectDestination(id));
    EXPECT_TRUE(backend.destinationConnected());
    EXPECT_EQ(backend.destinationLink(), Link::Connected);
    EXPECT_EQ(backend.send(Output::Synth, QByteArray("\x90\x3C\x40", 3)), SendResult::Sent);
    EXPECT_TRUE(waitUntil([&] { return synth.notesHeard().contains(0x3C); }, Patience));

    news.clear();
    synth.deletePort();
    EXPECT_TRUE(waitUntil([&] { return news.contains(ServiceNews::PortsChanged); }, Patience));
    EXPECT_FALSE(backend.destinationConnected());
    EXPECT_EQ(backend.destinationLink(), Link::NotConnected);
    EXPECT_EQ(backend.destinationUnconnected(), Unconnected::ToMake);
    EXPECT_EQ(backend.send(Output::Synth, QByteArray("\x90\x3D\x40", 3)), SendResult::NoPort);

    // Back, at the same address: the port came anew, to be connected.
    synth.makePort();
    EXPECT_TRUE(waitUntil([&] { return !listedId(backend, SynthPort).isEmpty(); }, Patience));
    EXPECT_FALSE(backend.destinationConnected());
    EXPECT_EQ(backend.destinationUnconnected(), Unconnected::ToMake);
    ASSERT_TRUE(backend.connectDestination(listedId(backend, SynthPort)));
    EXPECT_EQ(backend.send(Output::Synth, QByteArray("\x90\x3E\x40", 3)), SendResult::Sent);
    EXPECT_TRUE(waitUntil([&] { return synth.notesHeard().contains(0x3E); }, Patience));

    news.clear();
    synth.cutConnectionsToIt();
    EXPECT_TRUE(waitUntil([&] { return news.contains(ServiceNews::ConnectionsChanged); }, Patience));
    EXPECT_FALSE(backend.destinationConnected());
    EXPECT_EQ(backend.destinationUnconnected(), Unconnected::Cut);
    EXPECT_EQ(backend.send(Output::Synth, QByteArray("\x90\x3F\x40", 3)), SendResult::NoPort);
}

// The port layer on ALSA: the synth's port gone is shown and refused, and
// connected again by name when it comes back, without MIDI Setup.
TEST(AlsaLink, ThePortLayerFollowsTheSynthGoneAndBackByName)
{
    SKIP_WITHOUT_SEQUENCER();
    TestSupport::ScopedConfigHome configHome;
    SequencerPeer synth;
    ASSERT_TRUE(synth.opened());
    synth.makePort();
    MIDI_Module::initialize();
    MIDI_OSX_Module::setBackendFactory([] { return std::make_unique<RtMidiBackend>(MidiApi::Alsa); });
    MIDI_Module::MIDI_OUT_STRING = SynthPort;
    MIDI_Module::ReadWriteMIDI(QStringLiteral("W"));
    MIDI_OSX_Module::Initialize_MIDI_OSX();
    EXPECT_TRUE(MIDI_OSX_Module::synthOutputOpen());
    EXPECT_TRUE(MIDI_Module::Send_CC(false, 0x90, 0x40, 0x40));

    synth.deletePort();
    EXPECT_TRUE(waitUntil([] { return !MIDI_OSX_Module::synthOutputOpen(); }, Patience));
    EXPECT_EQ(MIDI_Module::MIDI_OUT_NUMBER, -1);
    EXPECT_FALSE(MIDI_Module::Send_CC(false, 0x90, 0x41, 0x40));

    synth.makePort();
    EXPECT_TRUE(waitUntil([] { return MIDI_OSX_Module::synthOutputOpen(); }, Patience));
    EXPECT_GE(MIDI_Module::MIDI_OUT_NUMBER, 0);
    EXPECT_TRUE(MIDI_Module::Send_CC(false, 0x90, 0x42, 0x40));
    EXPECT_TRUE(waitUntil([&] { return synth.notesHeard().contains(0x42); }, Patience));

    MIDI_OSX_Module::releaseBackend();
    MIDI_OSX_Module::setBackendFactory({});
    MIDI_Module::initialize();
}
