#pragma once

#include "core/Stores.h"
#include "core/ViewRegistry.h"
#include "files/Libraries.h"
#include "files/LibraryFiles.h"
#include "files/LibraryViews.h"
#include "support/RecordBuilders.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <map>

namespace LibraryTest {

// A library pane that remembers what it was told, registered while it lives.
template <typename View>
struct FakePane : View
{
    int shownCategory = -1;
    QList<LibraryPane::Row> rows;
    int displays = 0;
    std::map<int, QString> counts;
    QList<bool> clears; // headingOnly of each clearList

    Views::Registration<View> registration{this};

    FakePane() = default;
    FakePane(const FakePane &) = delete;
    FakePane &operator=(const FakePane &) = delete;

    void displayCategory(int cat, const QList<LibraryPane::Row> &shown) override
    {
        shownCategory = cat;
        rows = shown;
        counts[cat] = LibraryPane::countCaption(static_cast<int>(shown.size()));
        ++displays;
    }
    void setCountCaption(int cat, const QString &caption) override { counts[cat] = caption; }
    void clearList(bool headingOnly) override
    {
        rows.clear();
        clears.append(headingOnly);
    }

    QStringList hiddenColumn() const
    {
        QStringList indices;
        for (const auto &row : rows)
            indices << row.index;
        return indices;
    }
};

using ProgramPane = FakePane<ProgramLibraryPaneView>;
using ComboPane = FakePane<ComboLibraryPaneView>;

// The stores as start-up leaves them, with the library kinds bound and the
// default-looking category names 0-23.
inline void resetLibraries()
{
    TestRecords::resetStores();
    PRG_Lib_Module::initialize();
    CMB_Lib_Module::initialize();
    Libraries::installFileKinds();
    for (int c = 0; c < Libraries::Categories; ++c)
        PRG_Lib_Module::CatLabel[static_cast<size_t>(c)] = QStringLiteral("Category %1").arg(c);
}

// A 16-byte name, blank-padded.
inline QByteArray name16(const char *name)
{
    return QByteArray(name).leftJustified(16, ' ', true);
}

// A complete program with this name and category byte.
inline ProgramRef namedProgram(const char *name, int cat, int seed = 1)
{
    ProgramRef program = TestRecords::patternProgram(seed);
    program->SetName(name16(name));
    program->SetCat(cat);
    return program;
}

inline ComboRef namedCombo(const char *name, int cat, int seed = 1)
{
    ComboRef combo = TestRecords::patternCombo(seed);
    combo->SetName(name16(name));
    combo->SetCat(cat);
    return combo;
}

// The names of a program category, in library order, trailing blanks taken off.
inline QStringList programNames(int cat)
{
    QStringList names;
    for (int i = 0; i < PRG_Lib_Module::LIB_SIZE[static_cast<size_t>(cat)]; ++i)
        names << QString::fromLatin1(PRG_Lib_Module::LIB_PRG[static_cast<size_t>(cat)][static_cast<size_t>(i)]->Name())
                     .trimmed();
    return names;
}

inline QStringList comboNames(int cat)
{
    QStringList names;
    for (int i = 0; i < CMB_Lib_Module::LIC_SIZE[static_cast<size_t>(cat)]; ++i)
        names << QString::fromLatin1(CMB_Lib_Module::LIB_CMB[static_cast<size_t>(cat)][static_cast<size_t>(i)]->Name())
                     .trimmed();
    return names;
}

// Every program count 0-31, to see that nothing changed.
inline std::array<int, Libraries::StoreCategories> programCounts()
{
    return PRG_Lib_Module::LIB_SIZE;
}

} // namespace LibraryTest
