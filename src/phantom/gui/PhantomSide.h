#pragma once

// What differs between the phantom program window and the phantom combo
// window: their menu bars, their stores, how a slot is sent and renamed.
// Private to the phantom windows.

#include "PhantomWindows.h"

#include "platform/MenuTables.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct PhantomBankWindow::Side
{
    virtual ~Side() = default;
    virtual bool programs() const = 0;
    virtual QString title() const = 0;
    virtual QString soundWord() const = 0; // "Program" / "Combo"
    virtual const std::vector<Menus::ItemSpec> &bar() const = 0;
    virtual std::unique_ptr<void, void (*)(void *)> follow(PhantomBankWindow *window) = 0;

    virtual bool windowOpened() = 0;
    virtual void readList() = 0;
    virtual void writeList() = 0;
    virtual bool ChangePhanBank(int bank) = 0;
    virtual int shownBank() const = 0;
    virtual int selectedSlot() const = 0;
    virtual void selectSlot(int slot) = 0;
    virtual bool valid(int slot) = 0;
    virtual QString name(int slot) = 0;
    // The bank list's "File" column: the file's name, and whether it was
    // missing or could not be read when the bank was last shown.
    virtual QString bankFileText(int bank) const = 0;
    virtual QString bankPath(int bank) const = 0;
    // The bank's file was missing or could not be read: the bank is detached from it.
    virtual bool detached(int bank) const = 0;

    virtual void copyRows(const QList<int> &rows) = 0;
    virtual void paste() = 0;
    virtual void initializeSlot() = 0;
    virtual void addCurrent() = 0;
    virtual void setCategory(int slot, int category) = 0;
    virtual void renameInPlace(int slot, const QString &typed) = 0;
    virtual void rename() = 0;
    virtual void markChanged() = 0;
    virtual void insertInitial() = 0;
    virtual void clearBank() = 0;
    virtual void dump(int target) = 0;
    virtual void loadFromBank(int source) = 0;
    virtual void saveAs() = 0;
    virtual void loadFile() = 0;
    virtual void fillFromOffspring() = 0;
    // Sends the slot to the synth's edit buffer; it becomes the editor's sound.
    virtual void send(int slot) = 0;
    virtual QStringList clipboardNames() const = 0;
};

namespace PhantomSides {

inline constexpr int Banks = 100;
inline constexpr int Slots = 128;

std::unique_ptr<PhantomBankWindow::Side> programs();
std::unique_ptr<PhantomBankWindow::Side> combos();

// Registers the sound places "PHP" and "PHC", the slots of the phantom banks,
// which the rename dialog writes and the list menus copy from. Once.
void registerSoundPlaces();

} // namespace PhantomSides
