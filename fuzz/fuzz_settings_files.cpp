// The three settings files of the preferences folder: the settings
// (Oskavell.ini), the preferences (t4prf.ini) and the MIDI settings
// (kvrmidT4.ini). Whatever a file holds, and whatever texts the program holds
// when it writes one (category names, file names, port names that the MIDI
// service reports), the file written has the writer's number of lines, and
// reading that file and writing it again gives the same bytes: no text can
// move or change what the lines after it hold.
//
// Input: one byte whose bits 0-1 choose the file (modulo 3) and whose bit 2
// says what follows: the file's bytes, or the values the program holds (each
// text a length byte and its bytes, each number two bytes, low first).

#include "FuzzSupport.h"

#include "files/PreferenceFile.h"
#include "files/SettingsFile.h"
#include "core/Stores.h"
#include "midi/MidiSettingsFile.h"
#include "midi/MidiState.h"
#include "midi/KeyPianoState.h"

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

// Values the program can hold, taken from the input; the file they write.
QByteArray written(int file, Fuzz::Reader &input)
{
    fresh();
    auto text = [&input] { return QString::fromUtf8(input.take(input.byte())); };
    auto number = [&input] { return static_cast<int>(static_cast<qint16>(input.word())); };
    switch (file) {
    case Settings:
        for (size_t line : {0, 1, 48})
            Declarations::sss[line] = text();
        MIDI_Module::MIDI_IN_NUMBER = number();
        MIDI_Module::MIDI_OUT_NUMBER = number();
        MIDI_Module::MIDI_KBD_NUMBER = number();
        for (int k = 0; k < 24; ++k)
            PRG_Lib_Module::CatLabel[static_cast<size_t>(k)] = text();
        Key_Piano_Module::MIDI_CH[0] = input.byte() % 16;
        Declaration_Module::CubasePatchFileName = text();
        Declaration_Module::CakePatchFileName = text();
        Key_Piano_Module::MIDIVolume = 1 + input.byte() % 127;
        ZZZZZ::ReservedNumber = number();
        MIDI_Module::XP_ON = input.byte() & 1;
        return ZZZZZ::settingsText();
    case Preferences:
        for (QString &line : Pref_Module::PrefColor)
            line = text();
        for (int &value : Pref_Module::Pref_Control)
            value = number();
        // The wheel step is one either way; nothing sets another.
        Pref_Module::Pref_Control[0] = Pref_Module::Pref_Control[0] & 1 ? 1 : -1;
        return Pref_Module::preferenceText();
    default:
        MIDI_Module::MIDI_IN_NUMBER = number();
        MIDI_Module::MIDI_OUT_NUMBER = number();
        MIDI_Module::MIDI_KBD_NUMBER = number();
        for (QString *name : {&MIDI_Module::MIDI_IN_STRING, &MIDI_Module::MIDI_KBD_STRING, &MIDI_Module::MIDI_OUT_STRING})
            *name = text();
        MIDI_Module::ClockOn = input.byte() & 1;
        MIDI_Module::RealTmCnt = input.byte() & 1;
        MIDI_Module::VsysexOn = input.byte() & 1;
        FUZZ_CHECK(MIDI_Module::ReadWriteMIDI(QStringLiteral("W")));
        return Fuzz::readFile(MIDI_Module::midiSettingsPath());
    }
}

constexpr int GivenValues = 4;

QByteArray chosen(int file, const QByteArray &text)
{
    return QByteArray(1, static_cast<char>(file)) + text;
}

QByteArray textValue(const QByteArray &text)
{
    return QByteArray(1, static_cast<char>(text.size())) + text;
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

    const QByteArray ports = QByteArray(6, '\0') + textValue("Synth Sim Out:MIDI Out") + textValue("")
        + textValue("Synth Sim In:MIDI In") + QByteArray("\1\1\0", 3);
    return {chosen(Settings, settings), chosen(Preferences, preferences), chosen(MidiSettings, midi),
            chosen(MidiSettings | GivenValues, ports)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Reader input(Fuzz::bytes(data, size));
    const int choice = input.byte();
    const int file = (choice & 3) % 3;
    const QByteArray first = (choice & GivenValues) ? written(file, input) : readAndWrite(file, input.rest());

    const int expectedLines[] = {ZZZZZ::SettingsLineCount, Pref_Module::PrefTextLines + Pref_Module::PrefCount, 9};
    FUZZ_CHECK(lines(first) == expectedLines[file]);
    FUZZ_CHECK(first.endsWith('\n'));
    FUZZ_CHECK(readAndWrite(file, first) == first);
    return 0;
}
