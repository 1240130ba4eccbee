#pragma once

// The "Preferences" window: the wheel direction, the knob motion and the
// sequencer start mode as choices that are stored at once; closing the window
// rewrites the preferences file.

#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

class PrefWin : public QWidget
{
    Q_OBJECT
public:
    // Creates and shows the window on first use; afterwards returns it.
    static PrefWin *accessor();
    // The window now open, or null.
    static PrefWin *current();

    QTabWidget *TabPanel1 = nullptr;
    std::array<QComboBox *, 3> ECcom{};
    QLabel *ST4 = nullptr;
    QLabel *ST5 = nullptr;
    QLabel *ST12 = nullptr;
    QPushButton *PushButton1 = nullptr;

    void Event_Activate();
    void ECcom_Change(int index);
    void PushButton1_Action();
    void Event_Close();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    PrefWin();
};
