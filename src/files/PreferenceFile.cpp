/*
 * Moves the preference arrays to and from a text file of one value a line. Reading splits the
 * bytes into lines, fills PrefColor, then Pref_Control, and corrects the wheel step; writing
 * builds the whole text from the same arrays in the same order. ReadWritePref picks the direction
 * for the file in the preferences folder.
 */
#include "PreferenceFile.h"

#include "LineFiles.h"
#include "SettingsFile.h"

namespace Pref_Module {

std::array<int, PrefCount> Pref_Control{};
std::array<QString, PrefCount> PrefColor;

namespace {
constexpr int MaxPrefLines = 41;
}

void initialize()
{
    Pref_Control = {};
    PrefColor = {};
}

bool readPreferences(const QString &path)
{
    QByteArray bytes;
    if (!LineFiles::readConfigFile(path, bytes))
        return false;
    readPreferenceText(bytes);
    return true;
}

void readPreferenceText(const QByteArray &bytes)
{
    const QStringList lines = LineFiles::splitLines(bytes, MaxPrefLines);
    // Lines missing from a short file read as empty, instead of being indexed past the end of the
    // list.
    auto line = [&lines](int index) { return index < lines.size() ? lines.at(index) : QString(); };

    for (int i = 0; i < PrefTextLines; ++i)
        PrefColor[static_cast<size_t>(i)] = line(i);
    // The numbers follow the six texts: Pref_Control[0] comes from index 6, Pref_Control[20] from
    // index 26, the 27th line.
    for (int i = 0; i < PrefCount; ++i)
        Pref_Control[static_cast<size_t>(i)] = LineFiles::leadingNumber(line(i + PrefTextLines));

    // The wheel step is either direction by one; anything else (a missing
    // line, a hand-edited value) would stop the wheel or make it jump.
    if (Pref_Control[0] != 1 && Pref_Control[0] != -1)
        Pref_Control[0] = DefaultWheelStep;
}

QByteArray preferenceText()
{
    QByteArray text;
    for (int i = 0; i < PrefTextLines; ++i)
        text += LineFiles::textLine(PrefColor[static_cast<size_t>(i)]);
    for (int value : Pref_Control)
        text += LineFiles::numberLine(value);
    return text;
}

bool writePreferences(const QString &path, QString *error)
{
    return LineFiles::writeWholeFile(path, preferenceText(), error);
}

bool ReadWritePref(const QString &mode, QString *error)
{
    if (mode == QLatin1String("R")) {
        // The result is dropped: a file that cannot be opened leaves the arrays as they were and
        // still counts as success.
        readPreferences(ZZZZZ::preferencesFolder() + PrefFileName);
        return true;
    }
    if (mode == QLatin1String("W"))
        return writePreferences(ZZZZZ::preferencesFolder() + PrefFileName, error);
    return true;
}

} // namespace Pref_Module
