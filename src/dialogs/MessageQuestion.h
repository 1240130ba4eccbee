#pragma once

// The system's three-way question (Cancel, No, OK). A caller shows its text
// with MOKBox or MqBOX and then reads OKSelect: 1 OK, 2 No, 0 Cancel.
//
// Code without widgets calls these functions; the question box window
// registers itself as the MessageQuestionView. With no view registered nothing
// is shown and OKSelect keeps its value (MqBOX: 0).

#include <QString>

namespace Declaration_Module {
// The button pressed in the last question box: 0 Cancel, 1 OK, 2 No.
extern int OKSelect;
} // namespace Declaration_Module

namespace ZZZZZ {

// Shows the question modally and returns once a button was pressed.
void MOKBox(const QString &text);
// The same, after setting OKSelect to 0.
void MqBOX(const QString &text);
// MqBOX for a question whose OK or No replaces or loses something (bank
// slots, a bank in memory): Return presses Cancel there, not OK.
void MqBOXReplacing(const QString &text);
// Takes back the question with that text that is open now (the one asked
// last): its box closes unanswered, and MOKBox returns with OKSelect 0. For
// a question that events have answered meanwhile.
void withdrawQuestion(const QString &text);

} // namespace ZZZZZ

// Registered by the question box window. showQuestion shows the text modally
// and returns after a button has set OKSelect, or once withdrawQuestion has
// closed the box.
struct MessageQuestionView
{
    virtual ~MessageQuestionView() = default;
    virtual void showQuestion(const QString &text) = 0;
    // The same with Cancel as the button that Return presses.
    virtual void showReplacingQuestion(const QString &text) { showQuestion(text); }
    virtual void withdrawQuestion(const QString &) {}
};
