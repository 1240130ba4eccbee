#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// One synth combo: four voices of 256 bytes. Voice v (1-4) is addressed by
// its voice id 0x200 + 0x100 x (v - 1). A voice has the layer layout of a
// program at voice offsets 0-183, its name at 184-199, and 200-255 are kept as
// they are. The combo's name and category are voice 1's.
class Rodev_Combo
{
public:
    static constexpr int Size = 1024;
    static constexpr int VoiceSize = 256;
    static constexpr int NameOffset = 184;
    static constexpr int CategoryOffset = 117;

    QByteArray Data;
    QString BnPr;

    QByteArray Name() const;
    void SetName(const QByteArray &name);
    int Cat() const;
    void SetCat(int cat);
    QString Category() const;
    QByteArray Sequence1() const;
    QByteArray Sequence2() const;
    QByteArray Sequence3() const;
    QByteArray Sequence4() const;
    int BPM1() const;
    int BPM2() const;
    int BPM3() const;
    int BPM4() const;
    int ClockDiv1() const;
    int ClockDiv2() const;
    int ClockDiv3() const;
    int ClockDiv4() const;
    void SetVoice(int voiceId, const QByteArray &image);
    QByteArray GetVoice(int voiceId) const;
    void INITIALIZE();
    bool OK();
    QByteArray GetData() const;
    void CopyFrom(const Rodev_Combo &other);
    void SetData(const QByteArray &block);
    void SetVoiceName(int voiceId, const QByteArray &name);
    QByteArray VoiceName(int voiceId) const;

    int byteAt(int offset) const;

    // Shows the whole record (it is an edit buffer just replaced) through the
    // registered RecordDisplayView; with none registered nothing happens.
    void Display();

    // Record offset of the first byte of a voice, or -1 for an unknown id.
    static int voiceStart(int voiceId);

private:
    QByteArray sequence(int voice) const;
    int voiceByte(int voice, int offset) const;
};

using ComboRef = std::shared_ptr<Rodev_Combo>;
