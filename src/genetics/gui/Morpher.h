#pragma once

// The morpher window "Morpher": the sound being edited is the base, a
// program of banks A-D (program mode) or a combo of the combo bank (combo
// mode) the target; the slider picks one of the 101 steps between them and
// sends it to the synth's edit buffer. "Live Scroll" lets the step replace the
// editor's edit buffer too. The mode is fixed each time the window opens.
// There is one window for the whole run; closing it only hides it.

#include "genetics/MorphSteps.h"

#include <QWidget>

#include <array>
#include <memory>

class LedClass;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

class Morpher : public QWidget
{
    Q_OBJECT
public:
    static Morpher *accessor();
    static Morpher *current();
    // Registers the router's opener (command 505).
    static void install();
    static void setQuitting(bool quitting);
    ~Morpher() override;

    static constexpr int CompactHeight = 87;
    static constexpr int ExpandedHeight = 225;

    bool TMC = false; // combo mode
    int MphBn = 0;
    int MphPr = 0;
    int SlidTag = 0; // the step last sent
    std::array<bool, 2> CheckVal{false, true};
    MorpherModule::MorphFlags ExcFPar{};
    std::array<bool, 4> VEn{true, true, true, true};

    QLabel *MorphLabel = nullptr;
    QLabel *LabBn = nullptr;
    QLabel *LabVc = nullptr;
    std::array<QPushButton *, 4> BankX{};
    std::array<LedClass *, 4> LedC{};
    std::array<QPushButton *, 5> Command2{};
    QSlider *qSv = nullptr;
    QLabel *PerLab = nullptr;
    QLabel *LabPr = nullptr;
    QComboBox *PrGrid = nullptr;
    QCheckBox *CB1 = nullptr;
    std::array<QCheckBox *, 8> Q_A{};
    QComboBox *CntNo = nullptr;
    QComboBox *ChNo = nullptr;

    void ShowMe();
    void BankX_Click(int bank);
    void PrGrid_Change();
    void qSv_Change();
    void Command2_Click(int index);
    void Q_A_Click(int index);
    void LedC_Change(int voice, bool on);

    bool expanded() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Follows the banks' rows, so that the target list shows a renamed or
    // received sound's new name.
    struct BankRows;
    std::unique_ptr<BankRows> bankRows_;
    void showBankName(bool combo, int bank, int row, const QByteArray &name);
    QString targetRow(int row, const QByteArray &name) const;

    Morpher();
    void takeHeight(int height);
    void recompute();
    void rebuildHeading();
    void takeBase();
    void showBoxes();
    bool opened_ = false;
};
