// The three settings files of the preferences folder: the settings
// (Oskavell.ini), the preferences (t4prf.ini) and the MIDI settings
// (kvrmidT4.ini). Whatever a file holds, and whatever texts the program holds
// when it writes one (category names, file names, port names that the MIDI
// service reports), the file written has the writer's number of lines, and
// reading that file and writing it again gives the same bytes: no text can
// move or change what the lines after it hold; values given to the writer
// are read back as given. The files stay in memory: each reader that takes
// a path hands the file's bytes to the entry point used here, and each
// writer writes the text used here.
//
// Input: one byte whose bits 0-1 choose the file (modulo 3) and whose bit 2
// says what follows: the file's bytes, or the values the program holds (each
// text a length byte and its bytes, each number two bytes, low first).
//
// Every line file is read one way, LF, CRLF and a lone CR each ending a
// line: the file written, its line ends made CRLF or CR (as another
// platform or editor leaves them), reads back to the same values.

#include "FuzzSupport.h"

#include "files/PreferenceFile.h"
#include "files/SettingsFile.h"
#include "core/Stores.h"
#include "midi/MidiSettingsFile.h"
#include "midi/MidiState.h"
#include "midi/KeyPianoState.h"

namespace {

enum File { Settings, Preferences, MidiSettings };


int lines(const QByteArray &text)
{
    return static_cast<int>(text.count('\n'));
}

// What the three readers can change, as start-up leaves it.
void fresh()
{
    ZZZZZ::initializeSettings();
    Pref_Module::initialize();
    MIDI_Module::initialize();
    Key_Piano_Module::initializeNoteState();
    PRG_Lib_Module::CatLabel = {};
    Declaration_Module::CubasePatchFileName.clear();
    Declaration_Module::CakePatchFileName.clear();
}

// Reads the bytes as the file, then writes the file anew from what was read.
QByteArray readAndWrite(int file, const QByteArray &bytes)
{
    fresh();
    switch (file) {
    case Settings:
        ZZZZZ::readSettingsText(bytes);
        return ZZZZZ::settingsText();
    case Preferences:
        Pref_Module::readPreferenceText(bytes);
        return Pref_Module::preferenceText();
    default:
        MIDI_Module::readMidiSettingsText(bytes);
        return MIDI_Module::midiSettingsText();
    }
}

// A line as the writers keep a text: without its line breaks.
QString oneLine(QString text)
{
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return text;
}

// The values given to a writer, as the reader of its file must give them back.
struct Given
{
    QStringList texts;
    QList<int> numbers;
};

Given settingsValues()
{
    Given given;
    for (size_t line : {0, 1, 48})
        given.texts << Declarations::sss[line];
    for (int k = 0; k < 24; ++k)
        given.texts << PRG_Lib_Module::CatLabel[static_cast<size_t>(k)];
    given.texts << Declaration_Module::CubasePatchFileName << Declaration_Module::CakePatchFileName;
    given.numbers << MIDI_Module::MIDI_IN_NUMBER << MIDI_Module::MIDI_OUT_NUMBER << MIDI_Module::MIDI_KBD_NUMBER
                  << Key_Piano_Module::MIDI_CH[0] << Key_Piano_Module::MIDIVolume << ZZZZZ::ReservedNumber
                  << (MIDI_Module::XP_ON ? 1 : 0);
    return given;
}

Given preferenceValues()
{
    Given given;
    // Only the first texts are the file's.
    for (int line = 0; line < Pref_Module::PrefTextLines; ++line)
        given.texts << Pref_Module::PrefColor[static_cast<size_t>(line)];
    for (int value : Pref_Module::Pref_Control)
        given.numbers << value;
    return given;
}

Given midiValues()
{
    Given given;
    given.texts << MIDI_Module::MIDI_IN_STRING << MIDI_Module::MIDI_KBD_STRING << MIDI_Module::MIDI_OUT_STRING;
    given.numbers << MIDI_Module::MIDI_IN_NUMBER << MIDI_Module::MIDI_OUT_NUMBER << MIDI_Module::MIDI_KBD_NUMBER
                  << MIDI_Module::ClockOn << MIDI_Module::RealTmCnt << MIDI_Module::VsysexOn;
    return given;
}

Given values(int file)
{
    return file == Settings ? settingsValues() : file == Preferences ? preferenceValues() : midiValues();
}

// Values the program can hold, taken from the input; the file they write,
// and the values as its reader must give them back.
QByteArray written(int file, Fuzz::Reader &input, Given &given)
{
    fresh();
    // A text as the program can hold it: any characters but line breaks,
    // which the writers take out; the settings files keep Latin-1 texts.
    auto text = [&input, file] {
        const QByteArray bytes = input.take(input.byte());
        return file == MidiSettings ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    };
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
        given = values(file);
        return ZZZZZ::settingsText();
    case Preferences:
        for (QString &line : Pref_Module::PrefColor)
            line = text();
        for (int &value : Pref_Module::Pref_Control)
            value = number();
        // The wheel step is one either way; nothing sets another.
        Pref_Module::Pref_Control[0] = Pref_Module::Pref_Control[0] & 1 ? 1 : -1;
        given = values(file);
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
        given = values(file);
        return MIDI_Module::midiSettingsText();
    }
}

constexpr int GivenValues = 4;

// The text with each LF line end made `end`.
QByteArray withLineEnds(const QByteArray &text, const char *end)
{
    QByteArray other = text;
    return other.replace('\n', end);
}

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
    Fuzz::startState();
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
    const QByteArray midi = MIDI_Module::midiSettingsText();

    const QByteArray ports = QByteArray(6, '\0') + textValue("Synth Sim Out:MIDI Out") + textValue("")
        + textValue("Synth Sim In:MIDI In") + QByteArray("\1\1\0", 3);
    return {chosen(Settings, settings), chosen(Preferences, preferences), chosen(MidiSettings, midi),
            chosen(MidiSettings, withLineEnds(midi, "\r")), chosen(MidiSettings, withLineEnds(midi, "\r\n")),
            chosen(Settings, withLineEnds(settings, "\r")), chosen(MidiSettings | GivenValues, ports)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started = (Fuzz::startState(), true);
    FUZZ_CHECK(started);
    Fuzz::Reader input(Fuzz::bytes(data, size));
    const int choice = input.byte();
    const int file = (choice & 3) % 3;
    const bool givenValues = choice & GivenValues;
    Given given;
    const QByteArray first = givenValues ? written(file, input, given) : readAndWrite(file, input.rest());

    const int expectedLines[] = {ZZZZZ::SettingsLineCount, Pref_Module::PrefTextLines + Pref_Module::PrefCount, 9};
    FUZZ_CHECK(lines(first) == expectedLines[file]);
    FUZZ_CHECK(first.endsWith('\n'));
    FUZZ_CHECK(readAndWrite(file, first) == first);
    FUZZ_CHECK(readAndWrite(file, withLineEnds(first, "\r\n")) == first);
    FUZZ_CHECK(readAndWrite(file, withLineEnds(first, "\r")) == first);
    if (givenValues) {
        // What was written reads back as it was given, texts without their
        // line breaks.
        Given read = values(file);
        for (QString &text : given.texts)
            text = oneLine(text);
        FUZZ_CHECK(read.texts == given.texts);
        FUZZ_CHECK(read.numbers == given.numbers);
    }
    return 0;
}
