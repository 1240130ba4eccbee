#pragma once

// Recording stand-ins for the Global Settings window and the MIDI Setup
// window's channel pop-up.

#include "transfer/GlobalsViews.h"

#include <QStringList>

#include <map>
#include <vector>

namespace TestTransfer {

struct FakeGlobalSettings : GlobalSettingsView
{
    std::map<int, int> sliders;
    std::map<int, int> readouts;
    std::map<int, int> items;
    std::map<int, bool> ticks;
    int calls = 0;
    void setSlider(int index, int value) override
    {
        sliders[index] = value;
        ++calls;
    }
    void setReadout(int index, int shown) override
    {
        readouts[index] = shown;
        ++calls;
    }
    void selectItem(int index, int item) override
    {
        items[index] = item;
        ++calls;
    }
    void setTicked(int index, bool ticked) override
    {
        ticks[index] = ticked;
        ++calls;
    }
};

struct FakeMidiSetupChannel : MidiSetupChannelView
{
    std::vector<int> items;
    void selectGlobalChannel(int item) override { items.push_back(item); }
};

struct FakeKeyPiano : ComputerKeyNotesView
{
    QStringList keys;
    void PlayNoteON(int asciiCode) override { keys.append(QString(QChar(asciiCode))); }
};

} // namespace TestTransfer
