#include "midi/MidiSettingsFile.h"

#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "midi/MidiState.h"
#include "midi/MidiViews.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <climits>

namespace MIDI_Module {

namespace {

const char *const FileName = "kvrmidT4.ini";
// The reader keeps the first 41 lines; a line is read up to this many bytes
// and the rest of it is skipped.
constexpr int MaxLines = 41;
constexpr qint64 MaxLineBytes = 4096;

// One line without its line end, however long it is in the file.
QByteArray readLine(QIODevice &file)
{
    QByteArray line = file.readLine(MaxLineBytes + 1);
    if (!line.endsWith('\n')) {
        char c = 0;
        while (file.getChar(&c) && c != '\n') {
        }
    }
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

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

void read(QIODevice &file)
{
    QList<QByteArray> lines;
    do {
        lines.append(readLine(file));
    } while (!file.atEnd() && lines.size() < MaxLines);

    auto line = [&](int number) { return number <= lines.size() ? lines[number - 1] : QByteArray(); };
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

// A name as one line: a line break inside it would end the line early and
// move every line after it.
QByteArray nameLine(const QString &name)
{
    QByteArray line = name.toUtf8();
    line.replace('\r', QByteArray());
    line.replace('\n', QByteArray());
    return line;
}

void read(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        read(file);
}

bool write(const QString &path)
{
    const QByteArray text = midiSettingsText();
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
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
    QBuffer buffer;
    buffer.setData(text);
    if (buffer.open(QIODevice::ReadOnly))
        read(buffer);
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
        if (!path.isEmpty())
            read(path);
        return true;
    }
    if (mode.compare(QLatin1String("W"), Qt::CaseInsensitive) != 0)
        return true;
    const bool written = !path.isEmpty() && QDir().mkpath(QFileInfo(path).absolutePath()) && write(path);
    if (!written) {
        Views::notify<MidiUserNotice>([](MidiUserNotice &notice) {
            notice.showMessage(QStringLiteral("The MIDI settings could not be saved to the file kvrmidT4.ini."));
        });
    }
    return written;
}

} // namespace MIDI_Module
