#pragma once

// The splash window shown while the program starts: the splash artwork as a
// shaped, partly transparent window with the edition mark and the version
// line. On the sixth tick of its 300 ms timer it shows the editor window,
// closes itself, and has the bank browser made (it stays hidden) once the
// editor window's first picture is on the screen: the editor comes first.
//
// Where the window system cannot show transparent windows it stays an opaque
// box painted with the artwork; the first time ever it says so ("Couldn't
// make window transparent"), later starts only log it.

#include <QImage>
#include <QWidget>

class QLabel;
class QTimer;

// Registered by the bank browser window: creates it (hidden, not full screen).
struct BankBrowserOpenerView
{
    virtual ~BankBrowserOpenerView() = default;
    virtual void createBankBrowser() = 0;
};

// Registered by the editor window: shows it, creating it when needed.
struct EditorWindowOpenerView
{
    virtual ~EditorWindowOpenerView() = default;
    virtual void showEditorWindow() = 0;
    // The editor window once shown, or null.
    virtual QWidget *editorWindow() { return nullptr; }
};

class Intr : public QWidget
{
    Q_OBJECT
public:
    // Creates and opens the splash on first use; afterwards returns it.
    static Intr *accessor();
    // The splash now open, or null.
    static Intr *current();

    // The window's left edge centred on a screen: (screen - window) / 2 with
    // the fraction dropped (negative when the screen is narrower).
    static int splashLeft(int screenWidth, int windowWidth);

    // While the application's start-up runs (a message it shows lets the
    // timer tick), the ninth count waits for it: the windows that count opens
    // rely on the stores, settings and ports that start-up sets up.
    static void setStartUpRunning(bool running);
    static bool isStartUpRunning();

    // The timer's period, 300 ms. A timing harness shortens it (before the
    // splash is made) so that what start-up does after the ticks can be
    // measured apart from them.
    static constexpr int TickMs = 300;
    static void setTickIntervalForTiming(int ms);
    static int tickInterval();

    int g3 = 0;         // timer ticks counted (1, 2, 3, 7, 8, 9)
    QImage Pic;         // the composed splash picture with its shape as alpha
    bool cg = false;    // the window could be made transparent

    QTimer *Timer3 = nullptr;
    QLabel *Labver = nullptr;
    QLabel *JexLab = nullptr;
    QLabel *Label5 = nullptr;

    void Timer3_Action();
    void Event_Open();
    void InitSplash();
    // Once the settings are read: where the splash could not be made
    // transparent, says so in a box the first time (the settings then keep
    // that it was said) and only logs it on every later start.
    void tellIfOpaque();

    // Whether the window has been painted yet.
    bool painted() const { return painted_; }

Q_SIGNALS:
    // The window has been painted for the first time.
    void firstPainted();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Intr();
    bool painted_ = false;
};
