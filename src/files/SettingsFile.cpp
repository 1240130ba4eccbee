/*
 * Carries the program's settings between a text file and the stores of several modules.
 * readSettingsText keeps the raw lines in sss and hands the values out by position; settingsText
 * collects them from the stores, and from sss only for the reserved texts. The order of its
 * appends is the file format, so each index read must match the line written. Read before writing,
 * or the reserved texts written are whatever sss holds.
 */
#include "SettingsFile.h"

#include "LineFiles.h"

#include "core/Stores.h"
#include "midi/KeyPianoState.h"
#include "midi/MidiState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Declarations {
std::array<QString, 101> sss;
} // namespace Declarations

namespace ZZZZZ {

int ReservedNumber = 0;
bool TransparencyNoticeGiven = false;

namespace {

constexpr int CategoryLines = 24;
constexpr int FirstCategoryLine = 5; // index of line 6
constexpr int MaxSettingsLines = 101;

} // namespace

QString preferencesFolder()
{
    // Looked up on first use; later calls return the stored path as long as it is not empty.
    if (Declarations::app_pref_path.isEmpty())
        Declarations::findAppPrefPath();
    return Declarations::app_pref_path;
}

void initializeSettings()
{
    Declarations::sss = {};
    ReservedNumber = 0;
    TransparencyNoticeGiven = false;
}

bool readSettings(const QString &path)
{
    QByteArray bytes;
    if (!LineFiles::readConfigFile(path, bytes))
        return false;
    readSettingsText(bytes);
    return true;
}

void readSettingsText(const QByteArray &bytes)
{
    using Declarations::sss;
    const QStringList lines = LineFiles::splitLines(bytes, MaxSettingsLines);
    // Cleared first so that a shorter file leaves no lines of an earlier read behind. The line
    // limit equals the size of sss, and the loop relies on that.
    sss = {};
    for (int i = 0; i < lines.size(); ++i)
        sss[static_cast<size_t>(i)] = lines.at(i);
    auto number = [](int index) { return LineFiles::leadingNumber(sss[static_cast<size_t>(index)]); };

    MIDI_Module::MIDI_IN_NUMBER = number(2);
    MIDI_Module::MIDI_OUT_NUMBER = number(3);
    MIDI_Module::MIDI_KBD_NUMBER = number(4);
    for (int k = 0; k < CategoryLines; ++k)
        PRG_Lib_Module::CatLabel[static_cast<size_t>(k)] = sss[static_cast<size_t>(FirstCategoryLine + k)];

    int channel = number(29);
    if (channel < 0 || channel > 15)
        channel = DefaultBaseChannel;
    auto &parts = Key_Piano_Module::MIDI_CH;
    parts[0] = channel;
    // Channels run 0-15: a base of 12 gives 13, 14 and 15, while 13 would need 16. From 13 up,
    // parts 1-3 keep the values they had.
    if (channel < 13) {
        parts[1] = channel + 1;
        parts[2] = channel + 2;
        parts[3] = channel + 3;
    }

    Declaration_Module::CubasePatchFileName = sss[30];
    Declaration_Module::CakePatchFileName = sss[31];

    // A missing or out-of-range velocity would silence the notes; keep the default.
    const int velocity = number(32);
    Key_Piano_Module::MIDIVolume = (velocity >= 1 && velocity <= 127) ? velocity : DefaultVelocity;

    ReservedNumber = number(33);
    TransparencyNoticeGiven = number(34) != 0;
    MIDI_Module::XP_ON = number(49) != 0;
}

QByteArray settingsText()
{
    using Declarations::sss;
    using LineFiles::numberLine;
    using LineFiles::textLine;

    QByteArray text;
    text += textLine(sss[0]);
    text += textLine(sss[1]);
    text += numberLine(MIDI_Module::MIDI_IN_NUMBER);
    text += numberLine(MIDI_Module::MIDI_OUT_NUMBER);
    text += numberLine(MIDI_Module::MIDI_KBD_NUMBER);
    for (int k = 0; k < CategoryLines; ++k)
        text += textLine(PRG_Lib_Module::CatLabel[static_cast<size_t>(k)]);
    text += numberLine(Key_Piano_Module::MIDI_CH[0]);
    text += textLine(Declaration_Module::CubasePatchFileName);
    text += textLine(Declaration_Module::CakePatchFileName);
    text += numberLine(Key_Piano_Module::MIDIVolume);
    text += numberLine(ReservedNumber);
    text += TransparencyNoticeGiven ? numberLine(1) : textLine(QString());
    for (int line = 36; line <= 48; ++line)
        text += textLine(QString());
    text += textLine(sss[48]);
    text += numberLine(MIDI_Module::XP_ON ? 1 : 0);
    return text;
}

bool writeSettings(const QString &path, QString *error)
{
    return LineFiles::writeWholeFile(path, settingsText(), error);
}

bool ReadWriteIni(const QString &mode, QString *error)
{
    if (mode == QLatin1String("R")) {
        // A file that cannot be opened is not reported: the stores keep their values and the
        // result is still true.
        readSettings(preferencesFolder() + SettingsFileName);
        return true;
    }
    if (mode == QLatin1String("W"))
        return writeSettings(preferencesFolder() + SettingsFileName, error);
    return true;
}

} // namespace ZZZZZ
