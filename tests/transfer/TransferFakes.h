#pragma once

// Recording stand-ins for the Global Settings window, the MIDI Setup
// window's channel pop-up and the question box.

#include "dialogs/MessageQuestion.h"
#include "transfer/GlobalsViews.h"

#include <QEventLoop>
#include <QStringList>
#include <QTimer>

#include <functional>

#include <map>
#include <vector>

namespace TestTransfer {

struct FakeGlobalSettings : GlobalSettingsView
{
    std::map<int, int> sliders;
    std::map<int, int> readouts;
    std::map<int, int> items;
    std::map<int, bool> ticks;
    std::vector<bool> received;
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
    void showReceived(bool r) override { received.push_back(r); }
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

// The question box as the user meets it: it waits in an event loop of its
// own until it is answered, `answerAfterMs` after it opened, or taken back.
struct WaitingQuestion : MessageQuestionView
{
    int answer = 1;
    int answerAfterMs = 5000;
    std::function<void()> whenOpen; // run from the box's event loop once it is open
    std::function<void()> whenWithdrawn;
    QStringList asked;
    int withdrawn = 0;
    QEventLoop *loop = nullptr;

    void showQuestion(const QString &text) override
    {
        asked.append(text);
        QEventLoop waiting;
        loop = &waiting;
        QTimer::singleShot(answerAfterMs, &waiting, [this, &waiting] {
            Declaration_Module::OKSelect = answer;
            waiting.quit();
        });
        if (whenOpen)
            QTimer::singleShot(0, &waiting, whenOpen);
        waiting.exec();
        loop = nullptr;
    }
    void withdrawQuestion(const QString &text) override
    {
        if (!loop || asked.isEmpty() || asked.last() != text)
            return;
        ++withdrawn;
        if (whenWithdrawn)
            whenWithdrawn();
        Declaration_Module::OKSelect = 0;
        loop->quit();
    }
};

} // namespace TestTransfer
