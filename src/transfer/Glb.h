#pragma once

// The "Global Settings" window: the synth's global parameters on sliders,
// pop-ups and check boxes whose control index is the global parameter index.
// Opening shows the stored values, and says so while no global dump has
// arrived; every activation asks the synth for its global dump; every change
// the user makes is sent at once (an NRPN, or the channel sequence for the
// MIDI channel).

#include "core/ViewRegistry.h"
#include "transfer/GlobalsViews.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

class Glb : public QDialog, public GlobalSettingsView
{
    Q_OBJECT
public:
    static constexpr int Controls = 41;

    // The window now open, or a new one, opened and shown.
    static Glb *accessor();
    // The window now open, or null.
    static Glb *current();

    // The control families, indexed by global parameter index (null where
    // that index has no control of the kind); SText by its own index.
    std::array<QLabel *, 15> SText{};
    std::array<QSlider *, Controls> VS{};
    std::array<QLabel *, Controls> Qsp{};
    std::array<QComboBox *, Controls> qSc{};
    std::array<QCheckBox *, Controls> qSk{};
    QPushButton *PushButton1 = nullptr; // "OK"
    QPushButton *PushButton2 = nullptr; // "Get"
    // Shown until the synth's global dump has arrived.
    QLabel *NothingReceived = nullptr;

    // The items of a pop-up by its index.
    static QStringList popUpItems(int index);

    void qSc_Open(int index);
    void Event_Open();
    void Event_Activate();
    void Event_Close();
    void VS_ValueChanged(int index);
    void qSc_Change(int index);
    void qSk_Action(int index);
    void PushButton1_Action();
    void PushButton2_Action();

    // GlobalSettingsView
    void setSlider(int index, int value) override;
    void setReadout(int index, int shown) override;
    void selectItem(int index, int item) override;
    void setTicked(int index, bool ticked) override;
    void showReceived(bool received) override;

    ~Glb() override;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    Glb();
    bool closed_ = false;
    Views::Registration<GlobalSettingsView> registration_;
};
