#pragma once

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace MidiPlatform {

// A port on the ALSA sequencer: its client's number and its own.
struct SequencerAddress
{
    int client = -1;
    int port = -1;

    bool operator==(const SequencerAddress &other) const { return client == other.client && port == other.port; }
};

// The address that RtMidi's name of an ALSA port ends in ("Synth:Synth MIDI 1
// 20:0" is at 20:0), or none.
std::optional<SequencerAddress> sequencerAddressOf(const QString &portName);

// What the program asks the ALSA sequencer itself, beside RtMidi: whether a
// port is there, whether one port is connected to another, and what it
// announces (ports and clients that come and go, connections made and cut).
// It is a client of its own, "Rodev Watch", whose one port only the
// sequencer's announcements reach: no other program can connect to it, and
// it is not listed as an endpoint. Everything on the GUI thread: the
// announcements are read when the event loop finds them there.
class AlsaSequencer
{
public:
    // Told after the announcements waiting were read: whether ports or
    // clients came or went, and whether connections were made or cut.
    using NewsHandler = std::function<void(bool portsChanged, bool connectionsChanged)>;

    // Null where the sequencer cannot be opened.
    static std::unique_ptr<AlsaSequencer> open(NewsHandler news);
    ~AlsaSequencer();
    AlsaSequencer(const AlsaSequencer &) = delete;
    AlsaSequencer &operator=(const AlsaSequencer &) = delete;

    bool exists(SequencerAddress port) const;
    // Whether `sender` is connected to `receiver` now.
    bool connected(SequencerAddress sender, SequencerAddress receiver) const;
    // The port of that name of this program's client of that name, or none.
    std::optional<SequencerAddress> ownPort(const QString &clientName, const QString &portName) const;

    // The ports the program connected to: each is watched for going away (its
    // port or its whole client), until it is watched anew.
    enum class Watched { Destination, SynthSource, KeyboardSource };
    void watch(Watched which, std::optional<SequencerAddress> port);
    // Whether the watched port went away since (also when a port came back
    // at the same address).
    bool went(Watched which) const;

    // Reads the announcements waiting and tells the news; the event loop
    // calls it when there are any.
    void readAnnouncements();

private:
    struct Handle;
    explicit AlsaSequencer(std::unique_ptr<Handle> handle, NewsHandler news);
    void noteGone(int client, int port);

    std::unique_ptr<Handle> m_handle;
    NewsHandler m_news;
    struct WatchedPort
    {
        std::optional<SequencerAddress> port;
        bool went = false;
    };
    std::array<WatchedPort, 3> m_watched;
};

} // namespace MidiPlatform
