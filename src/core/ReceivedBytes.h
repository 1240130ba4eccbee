#pragma once

// The one reader of bytes that came from outside (a received MIDI message or
// block, a sysex file's contents): it never reads past the end. A position
// outside the bytes reads as -1, which no test for a status or data byte
// takes for one. It reads the caller's bytes in place, so it lives no longer
// than they do (a temporary byte string is refused).
//
//   const ReceivedBytes in(message);
//   if (in.isSysex(5) && in.at(1) == 0x01 && in.at(2) == 0x26)
//       command = in.at(3);

#include <QByteArray>
#include <QByteArrayView>

#include <initializer_list>

class ReceivedBytes
{
public:
    explicit ReceivedBytes(const QByteArray &bytes)
        : m_bytes(bytes)
    {
    }
    explicit ReceivedBytes(QByteArray &&) = delete;

    // A data byte: 00h-7Fh.
    static bool isDataByte(int value) { return value >= 0 && value <= 0x7F; }

    qsizetype length() const { return m_bytes.size(); }
    bool isEmpty() const { return m_bytes.isEmpty(); }

    // Byte `position` as 0-255, or -1 outside the bytes.
    int at(qsizetype position) const
    {
        return position >= 0 && position < m_bytes.size() ? static_cast<unsigned char>(m_bytes[position]) : -1;
    }
    // The last byte, or -1 when there is none.
    int last() const { return at(m_bytes.size() - 1); }
    // Byte `position` is there and is a data byte.
    bool isData(qsizetype position) const { return isDataByte(at(position)); }
    // Every byte from `first` up to, not including, `end` is there and is a
    // data byte (true for an empty stretch).
    bool dataBetween(qsizetype first, qsizetype end) const;
    // The bytes begin with these values.
    bool startsWith(std::initializer_list<int> head) const;
    // One whole system-exclusive message: F0 first, F7 last, nothing but
    // data bytes between, and at least `minimum` bytes in all.
    bool isSysex(qsizetype minimum = 2) const;

private:
    QByteArrayView m_bytes;
};
