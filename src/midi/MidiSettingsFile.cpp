#include "midi/MidiSettingsFile.h"

#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "midi/MidiState.h"
#include "midi/MidiViews.h"

#include "files/LineFiles.h"
#include "files/WholeFiles.h"
#include "platform/Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <climits>

namespace MIDI_Module {

namespace {

const char *const FileName = "kvrmidT4.ini";
// The reader keeps the first 41 lines, each up to this many bytes.
constexpr int MaxLines = 41;
constexpr qsizetype MaxLineBytes = 4096;

// The decimal number at the start of the text (blanks and a sign allowed
// before it), or 0 when the text does not begin with one.
int leadingNumber(const QByteArray &text)
{
    int i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    qint64 value = 0;
    bool any = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        any = true;
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            value = static_cast<qint64>(INT_MAX) + 1;
        ++i;
    }
    if (!any)
        return 0;
    value = negative ? -value : value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool sameWord(const QByteArray &line, const char *word)
{
    return line.trimmed().compare(word, Qt::CaseInsensitive) == 0;
}

// A name as one line: a line break inside it would end the line early and
// move every line after it.
QByteArray nameLine(const QString &name)
{
    QByteArray line = name.toUtf8();
    line.replace('\r', QByteArray());
    line.replace('\n', QByteArray());
    return line;
}

} // namespace

QByteArray midiSettingsText()
{
    auto onOff = [](bool on) { return QByteArray(on ? "on" : "off"); };
    QByteArray text;
    for (const QByteArray &line : {QByteArray::number(MIDI_IN_NUMBER), QByteArray::number(MIDI_OUT_NUMBER),
                                   QByteArray::number(MIDI_KBD_NUMBER), nameLine(MIDI_IN_STRING),
                                   nameLine(MIDI_KBD_STRING), nameLine(MIDI_OUT_STRING), onOff(ClockOn),
                                   onOff(RealTmCnt), onOff(VsysexOn)}) {
        text.append(line);
        text.append('\n');
    }
    return text;
}

void readMidiSettingsText(const QByteArray &text)
{
    // The lines as every line file of the program is split: LF, CRLF and a
    // lone CR end a line. The bytes come back whole (Latin-1), the names are
    // UTF-8.
    const QStringList lines = LineFiles::splitLines(text, MaxLines);
    auto line = [&](int number) {
        return number <= lines.size() ? lines[number - 1].left(MaxLineBytes).toLatin1() : QByteArray();
    };
    MIDI_IN_NUMBER = leadingNumber(line(1));
    MIDI_OUT_NUMBER = leadingNumber(line(2));
    MIDI_KBD_NUMBER = leadingNumber(line(3));
    MIDI_IN_STRING = QString::fromUtf8(line(4));
    MIDI_KBD_STRING = QString::fromUtf8(line(5));
    MIDI_OUT_STRING = QString::fromUtf8(line(6));
    if (sameWord(line(7), "on"))
        ClockOn = true;
    RealTmCnt = !sameWord(line(8), "off");
    VsysexOn = sameWord(line(9), "on");
}

QString midiSettingsPath()
{
    if (Declarations::app_pref_path.isEmpty() && !Declarations::findAppPrefPath())
        return {};
    return Declarations::app_pref_path + QLatin1String(FileName);
}

bool ReadWriteMIDI(const QString &mode)
{
    const QString path = midiSettingsPath();
    if (mode.compare(QLatin1String("R"), Qt::CaseInsensitive) == 0) {
        // Read as every line file is: a regular file only (not a pipe, a
        // device or a folder), up to the size cap. Anything else is taken as
        // no file: every variable keeps its value.
        QByteArray text;
        if (!path.isEmpty() && LineFiles::readConfigFile(path, text))
            readMidiSettingsText(text);
        else if (!path.isEmpty() && QFileInfo::exists(path))
            qCWarning(lcMidi).noquote() << "The MIDI settings" << QDir::toNativeSeparators(path)
                                        << "are not a file that can be read; taken as no file.";
        return true;
    }
    if (mode.compare(QLatin1String("W"), Qt::CaseInsensitive) != 0)
        return true;
    QString error;
    bool written = false;
    if (path.isEmpty())
        error = QStringLiteral("the preferences folder cannot be named");
    else if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        error = QStringLiteral("the preferences folder cannot be made");
    else
        written = WholeFiles::replace(path, {QByteArrayView(midiSettingsText())}, &error);
    if (!written) {
        Views::notify<MidiUserNotice>([&error](MidiUserNotice &notice) {
            notice.showMessage(
                QStringLiteral("The MIDI settings could not be saved to the file kvrmidT4.ini (%1).").arg(error));
        });
    }
    return written;
}

} // namespace MIDI_Module
