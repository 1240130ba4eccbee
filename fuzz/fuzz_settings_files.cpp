// The three settings files of the preferences folder: the settings
// (Oskavell.ini), the preferences (t4prf.ini) and the MIDI settings
// (kvrmidT4.ini). Whatever a file holds, the file written from what was read
// has the writer's number of lines, and reading that file and writing it again
// gives the same bytes: no text read can move or change what the lines after
// it hold.
//
// Input: one byte choosing the file (modulo 3), then the file's bytes.

#include "FuzzSupport.h"

#include "app/PreferenceFile.h"
#include "app/SettingsFile.h"
#include "core/Stores.h"
#include "midi/MidiSettingsFile.h"
#include "midi/MidiState.h"
#include "piano/KeyPianoState.h"

namespace {

enum File { Settings, Preferences, MidiSettings };

const QString MidiSettingsName = QStringLiteral("kvrmidT4.ini");

int lines(const QByteArray &text)
{
    return static_cast<int>(text.count('\n'));
}

void fresh()
{
    Fuzz::startState();
    Declarations::setAppPrefPath(Fuzz::scratchFolder());
}

// Reads the bytes as the file, then writes the file anew from what was read.
QByteArray readAndWrite(int file, const QByteArray &bytes)
{
    fresh();
    switch (file) {
    case Settings:
        FUZZ_CHECK(ZZZZZ::readSettings(Fuzz::scratchFile(ZZZZZ::SettingsFileName, bytes)));
        return ZZZZZ::settingsText();
    case Preferences:
        FUZZ_CHECK(Pref_Module::readPreferences(Fuzz::scratchFile(Pref_Module::PrefFileName, bytes)));
        return Pref_Module::preferenceText();
    default:
        Fuzz::scratchFile(MidiSettingsName, bytes);
        MIDI_Module::ReadWriteMIDI(QStringLiteral("R"));
        FUZZ_CHECK(MIDI_Module::ReadWriteMIDI(QStringLiteral("W")));
        return Fuzz::readFile(MIDI_Module::midiSettingsPath());
    }
}

QByteArray chosen(int file, const QByteArray &text)
{
    return QByteArray(1, static_cast<char>(file)) + text;
}

} // namespace

QList<QByteArray> Fuzz::seeds()
{
    fresh();
    for (int k = 0; k < 24; ++k)
        PRG_Lib_Module::CatLabel[static_cast<size_t>(k)] = QStringLiteral("Category %1").arg(k);
    Key_Piano_Module::MIDI_CH = {6, 7, 8, 9};
    Declaration_Module::CubasePatchFileName = QStringLiteral("Rodev Cubase.txt");
    Declaration_Module::CakePatchFileName = QStringLiteral("Rodev Cakewalk.ini");
    const QByteArray settings = ZZZZZ::settingsText();

    Pref_Module::Pref_Control[0] = -1;
    Pref_Module::Pref_Control[1] = 1;
    Pref_Module::PrefColor[0] = QStringLiteral("&h00FF8800");
    const QByteArray preferences = Pref_Module::preferenceText();

    MIDI_Module::MIDI_IN_STRING = QStringLiteral("Synth Sim Out:MIDI Out");
    MIDI_Module::MIDI_OUT_STRING = QStringLiteral("Synth Sim In:MIDI In");
    MIDI_Module::MIDI_KBD_STRING = QStringLiteral("Keyboard:Port 1");
    MIDI_Module::ClockOn = true;
    MIDI_Module::ReadWriteMIDI(QStringLiteral("W"));
    const QByteArray midi = Fuzz::readFile(MIDI_Module::midiSettingsPath());

    return {chosen(Settings, settings), chosen(Preferences, preferences), chosen(MidiSettings, midi)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Reader input(Fuzz::bytes(data, size));
    const int file = input.byte() % 3;
    const QByteArray bytes = input.rest();

    const QByteArray written = readAndWrite(file, bytes);
    const int expectedLines[] = {ZZZZZ::SettingsLineCount, Pref_Module::PrefTextLines + Pref_Module::PrefCount, 9};
    FUZZ_CHECK(lines(written) == expectedLines[file]);
    FUZZ_CHECK(written.endsWith('\n'));
    FUZZ_CHECK(readAndWrite(file, written) == written);
    return 0;
}
