/*
 * Reads and edits one combo record kept as a flat byte string in Data, with four voices whose
 * starts lie 256 bytes apart. Voices are addressed by number 1-4 for sequence and tempo reads, and
 * by id 0x200 to 0x500 for images and names. Getters return copies cut from Data, while setters
 * write into it. SetData and CopyFrom replace it whole at whatever length they are given, and OK
 * reports whether that length is Size.
 */
#include "Rodev_Combo.h"

#include "FactoryBanks.h"
#include "Rodev_program.h"
#include "RecordNames.h"
#include "Stores.h"

int Rodev_Combo::voiceStart(int voiceId)
{
    switch (voiceId) {
    case 0x200: return 0;
    case 0x300: return 256;
    case 0x400: return 512;
    case 0x500: return 768;
    // 0 is a valid start, so an unknown id needs a negative value.
    default: return -1;
    }
}

QByteArray Rodev_Combo::Name() const
{
    return Data.mid(NameOffset, Rodev_program::NameLength);
}

void Rodev_Combo::SetName(const QByteArray &name)
{
    RecordBytes::writeName(Data, NameOffset, name);
}

int Rodev_Combo::Cat() const
{
    return byteAt(CategoryOffset);
}

void Rodev_Combo::SetCat(int cat)
{
    RecordBytes::replaceByte(Data, CategoryOffset, cat);
}

QString Rodev_Combo::Category() const
{
    // Its name as shown (it may come from the settings file).
    return RecordNames::shown(PRG_Lib_Module::CatLabel[static_cast<size_t>(Cat())]);
}

// Each voice's sequence, tempo and clock divide (voices 1-4).
QByteArray Rodev_Combo::sequence(int voice) const
{
    // Voices count from 1: voice 3 reads 64 bytes from 2 * VoiceSize + 120.
    return Data.mid((voice - 1) * VoiceSize + 120, 64);
}

int Rodev_Combo::voiceByte(int voice, int offset) const
{
    return byteAt((voice - 1) * VoiceSize + offset);
}

QByteArray Rodev_Combo::Sequence1() const { return sequence(1); }
QByteArray Rodev_Combo::Sequence2() const { return sequence(2); }
QByteArray Rodev_Combo::Sequence3() const { return sequence(3); }
QByteArray Rodev_Combo::Sequence4() const { return sequence(4); }
int Rodev_Combo::BPM1() const { return voiceByte(1, 101); }
int Rodev_Combo::BPM2() const { return voiceByte(2, 101); }
int Rodev_Combo::BPM3() const { return voiceByte(3, 101); }
int Rodev_Combo::BPM4() const { return voiceByte(4, 101); }
int Rodev_Combo::ClockDiv1() const { return voiceByte(1, 102); }
int Rodev_Combo::ClockDiv2() const { return voiceByte(2, 102); }
int Rodev_Combo::ClockDiv3() const { return voiceByte(3, 102); }
int Rodev_Combo::ClockDiv4() const { return voiceByte(4, 102); }

void Rodev_Combo::SetVoice(int voiceId, const QByteArray &image)
{
    // An image of another length, or an unknown id below, leaves the record unchanged.
    if (image.size() != Rodev_program::ImageSize)
        return;
    const int start = voiceStart(voiceId);
    if (start < 0)
        return;
    RecordBytes::copyLayerImage(Data, start, image);
}

QByteArray Rodev_Combo::GetVoice(int voiceId) const
{
    const int start = voiceStart(voiceId);
    // An unknown id reads from 0, the same bytes as id 0x200, whereas SetVoice ignores such an id.
    return Data.mid(start < 0 ? 0 : start, Rodev_program::ImageSize);
}

void Rodev_Combo::INITIALIZE()
{
    const QByteArray bank = FactoryBanks::comboBankSection(0);
    // Takes the record at index 21, but only from a section of exactly 128 records; otherwise Size
    // zero bytes. Either way Data is full length before the name is written.
    Data = bank.size() == 128 * Size ? bank.mid(21 * Size, Size) : QByteArray(Size, '\0');
    SetName(" ");
}

bool Rodev_Combo::OK()
{
    return Data.size() == Size;
}

QByteArray Rodev_Combo::GetData() const
{
    return Data;
}

void Rodev_Combo::CopyFrom(const Rodev_Combo &other)
{
    Data = other.Data;
}

void Rodev_Combo::SetData(const QByteArray &block)
{
    Data = block;
}

void Rodev_Combo::SetVoiceName(int voiceId, const QByteArray &name)
{
    // Voice 1's name is the combo's name, written by SetName.
    if (voiceId == 0x200)
        return;
    const int start = voiceStart(voiceId);
    if (start < 0)
        return;
    // NameOffset counts from the voice's own start, so id 0x300 writes at 256 + NameOffset.
    RecordBytes::writeName(Data, start + NameOffset, name);
}

QByteArray Rodev_Combo::VoiceName(int voiceId) const
{
    if (voiceId == 0x200)
        return Name();
    const int start = voiceStart(voiceId);
    if (start < 0)
        return {};
    return Data.mid(start + NameOffset, Rodev_program::NameLength);
}

int Rodev_Combo::byteAt(int offset) const
{
    return RecordBytes::byteAt(Data, offset);
}
