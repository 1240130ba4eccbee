/*
 * Holds a program as one flat byte block, Data, and finds everything in it by fixed offsets. The
 * readers slice the block or go through byteAt, while the setters patch it in place through the
 * RecordBytes helpers, which check each position against the block's size. SetData and CopyFrom
 * take over a block without looking at its length, so OK() is the test for a complete record
 * before it is used as one.
 */
#include "Rodev_program.h"

#include "FactoryBanks.h"
#include "RecordNames.h"
#include "Stores.h"

namespace RecordBytes {

int byteAt(const QByteArray &block, int offset)
{
    if (offset < 0 || offset >= block.size())
        return 0;
    // Goes through unsigned char so that a byte of 200 reads as 200, not -56, where char is
    // signed.
    return static_cast<unsigned char>(block.at(offset));
}

void writeName(QByteArray &block, int offset, const QByteArray &name)
{
    // Twenty blanks make even an empty name long enough for the 16 reads below; "AB" becomes AB
    // and 14 blanks, and a longer name is cut by the loop.
    const QByteArray padded = name + QByteArray(20, ' ');
    for (int i = 0; i < Rodev_program::NameLength; ++i) {
        const int at = offset + i;
        if (at >= 0 && at < block.size())
            block[at] = padded.at(i);
    }
}

void copyLayerImage(QByteArray &block, int start, const QByteArray &image)
{
    if (image.size() != Rodev_program::ImageSize)
        return;
    auto copyRange = [&](int from, int to) {
        for (int i = from; i <= to; ++i) {
            const int at = start + i;
            if (at >= 0 && at < block.size())
                block[at] = image.at(i);
        }
    };
    // The gaps 99-100 and 111-119 keep the target's own bytes, among them the split point (99) and
    // the category (117). With start 200, image byte 120 lands on record byte 320.
    copyRange(0, 98);
    copyRange(101, 110);
    copyRange(120, 183);
}

void replaceByte(QByteArray &block, int at, int value)
{
    if (at < 0 || at >= block.size())
        return;
    QByteArray replaced = block.left(at);
    // Only the low eight bits are kept, so 300 is stored as 44; the block's length does not
    // change.
    replaced.append(static_cast<char>(value & 0xFF));
    replaced.append(block.mid(at + 1));
    block = replaced;
}

} // namespace RecordBytes

QByteArray Rodev_program::Name() const
{
    return Data.mid(NameOffset, NameLength);
}

void Rodev_program::SetName(const QByteArray &name)
{
    RecordBytes::writeName(Data, NameOffset, name);
}

int Rodev_program::Cat() const
{
    return byteAt(CategoryOffset);
}

void Rodev_program::SetCat(int cat)
{
    RecordBytes::replaceByte(Data, CategoryOffset, cat);
}

QString Rodev_program::Category() const
{
    // Its name as shown (it may come from the settings file).
    return RecordNames::shown(PRG_Lib_Module::CatLabel[static_cast<size_t>(Cat())]);
}

QByteArray Rodev_program::Sequence1() const
{
    return Data.mid(120, 64);
}

QByteArray Rodev_program::Sequence2() const
{
    return Data.mid(LayerSize + 120, 64);
}

// Tempo and clock divide of each layer.
int Rodev_program::BPM1() const { return byteAt(101); }
int Rodev_program::BPM2() const { return byteAt(LayerSize + 101); }
int Rodev_program::ClockDiv1() const { return byteAt(102); }
int Rodev_program::ClockDiv2() const { return byteAt(LayerSize + 102); }

QByteArray Rodev_program::GetLayer(int base) const
{
    // mid() does not refuse a negative position: base -1 would give bytes 0-182. A base too near
    // the end gives a short image, which SetLayer then turns down by its size.
    if (base < 0)
        return {};
    return Data.mid(base, ImageSize);
}

QByteArray Rodev_program::GetVoice(int base) const
{
    return GetLayer(base);
}

void Rodev_program::INITIALIZE()
{
    // The start program is the last of the section's 128: bytes 50800-51199 of 51200.
    const QByteArray bank = FactoryBanks::programBankSection(0);
    // A factory text without the section leaves a zeroed program, so that the
    // record is still complete.
    Data = bank.size() == 128 * Size ? bank.mid(127 * Size, Size) : QByteArray(Size, '\0');
    SetName(" ");
}

void Rodev_program::SetLayer(int base, const QByteArray &image)
{
    if (image.size() != ImageSize)
        return;
    // Any other base would lay the image across the boundary between the two layers.
    if (base != 0 && base != LayerSize)
        return;
    RecordBytes::copyLayerImage(Data, base, image);
}

QByteArray Rodev_program::GetData() const
{
    return Data;
}

bool Rodev_program::OK()
{
    return Data.size() == Size;
}

void Rodev_program::CopyFrom(const Rodev_program &other)
{
    Data = other.Data;
}

void Rodev_program::SetData(const QByteArray &block)
{
    Data = block;
}

int Rodev_program::byteAt(int offset) const
{
    return RecordBytes::byteAt(Data, offset);
}
