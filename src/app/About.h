#pragma once

// The about box: the splash artwork on a dark plate, the edition mark, the
// version line, a link to the product page and an OK button. It closes by OK
// and 100 ms after it stops being the front window.

#include <QDialog>
#include <QUrl>

class ButtonClass;
class QLabel;
class QTimer;

class About : public QDialog
{
    Q_OBJECT
public:
    // Creates and shows the box (not modal) on first use; afterwards returns it.
    static About *accessor();
    // Creates the box when needed and shows it modally; returns when it closed.
    static void showModal();
    // The box now open, or null.
    static About *current();

    // The product page the link shows and opens.
    static QUrl productPage();
    // Opens the product page in the web browser. When no browser could be
    // started it says so in a message titled with the command that asked
    // (`command`, "Help On Line" and the like) and answers false.
    static bool openProductPage(const QString &command);

    QWidget *Canvas1 = nullptr;
    QLabel *JexLab = nullptr;
    QLabel *Labver = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QLabel *Label5 = nullptr;
    ButtonClass *Butt = nullptr;
    QTimer *Timer1 = nullptr;

    void Event_Open();
    void Event_Deactivate();
    void StaticText2_MouseDown();
    void Butt_Click();
    void Timer1_Action();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    About();
};
