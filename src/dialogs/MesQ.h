#pragma once

// The system's question box: one message and the buttons Cancel, No and OK,
// which leave 0, 2 and 1 in OKSelect. Return and Enter press OK, or Cancel
// for a question that replaces or loses something (ZZZZZ::MqBOXReplacing);
// Escape and the window's close command press nothing. Each question gets a new box; a
// button closes and destroys it. The box is as tall as its text needs: a text
// longer than three short lines makes it taller, and the buttons stay below
// the whole text. The text is shown plain and cut as every message box cuts
// it (platform/PlainMessages.h): never taller than the screen lets the box be.

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

class MesQ : public QDialog
{
    Q_OBJECT
public:
    // The box now open, or a new one.
    static MesQ *accessor();
    // The box now open, or null.
    static MesQ *current();
    // Makes ZZZZZ::MOKBox and ZZZZZ::MqBOX show this box.
    static void install();

    QLabel *Label = nullptr;
    // Indexed by answer: 0 Cancel, 1 OK, 2 No (on screen: Cancel, No, OK).
    std::array<QPushButton *, 3> cmdOK{};

    void cmdOK_Action(int index);
    // Shows the text in the label, the box grown to hold all of it.
    void setText(const QString &text);
    // The text given to setText.
    const QString &question() const { return question_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    MesQ();
    void fitText();
    bool answered_ = false;
    QString question_;
    QString laidOut_;
};
