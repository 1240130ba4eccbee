#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// One synth program: layer A at bytes 0-199, layer B at 200-399. The byte
// offset of a value is also its parameter number. A layer's name lies at layer
// offsets 184-199; the program's name and category (byte 117) are layer A's.
//
// Every operation stays inside the record's block: reads past the end give
// what exists (or 0 for a single byte), writes past the end are not made.
class Rodev_program
{
public:
    static constexpr int Size = 400;
    static constexpr int LayerSize = 200;
    static constexpr int ImageSize = 184; // layer offsets 0-183, without the name
    static constexpr int NameOffset = 184;
    static constexpr int NameLength = 16;
    static constexpr int CategoryOffset = 117;

    // The program's bytes; public, since dump builders and the parameter and
    // step roads read and write single bytes of it.
    QByteArray Data;
    // Bank and number label written by the record's display; not copied.
    QString BnPr;

    QByteArray Name() const;
    void SetName(const QByteArray &name);
    int Cat() const;
    void SetCat(int cat);
    QString Category() const;
    QByteArray Sequence1() const;
    QByteArray Sequence2() const;
    int BPM1() const;
    int BPM2() const;
    int ClockDiv1() const;
    int ClockDiv2() const;
    QByteArray GetLayer(int base) const;
    void INITIALIZE();
    void SetLayer(int base, const QByteArray &image);
    QByteArray GetData() const;
    bool OK();
    void CopyFrom(const Rodev_program &other);
    void SetData(const QByteArray &block);
    QByteArray GetVoice(int base) const;

    // Byte at an offset, or 0 when the block is shorter.
    int byteAt(int offset) const;

    // Shows the whole record (it is an edit buffer just replaced) through the
    // registered RecordDisplayView; with none registered nothing happens.
    void Display();
};

using ProgramRef = std::shared_ptr<Rodev_program>;

namespace RecordBytes {
// Shared by both record kinds: the byte at offset, or 0 past the end.
int byteAt(const QByteArray &block, int offset);
// Writes name (padded with blanks, cut to 16) into block at offset, in place,
// only where the block has bytes.
void writeName(QByteArray &block, int offset, const QByteArray &name);
// Copies the parameter and sequence bytes of a layer image (0-98, 101-110,
// 120-183) into block at start, keeping key mode, knob assignments, category
// and name. Does nothing unless the image has 184 bytes.
void copyLayerImage(QByteArray &block, int start, const QByteArray &image);
// Block with byte `at` replaced: bytes before it, the new byte, bytes after it.
// A block too short to hold the byte is left as it is.
void replaceByte(QByteArray &block, int at, int value);
} // namespace RecordBytes
