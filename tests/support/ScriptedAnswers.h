#pragma once

// Answers every question of the message box with the next button of a list
// (then the last one again), and keeps the questions asked.

#include "dialogs/MessageQuestion.h"

#include <QList>
#include <QStringList>

namespace TestSupport {

struct ScriptedAnswers : MessageQuestionView
{
    QList<int> buttons{1};
    QStringList asked;
    void showQuestion(const QString &text) override
    {
        asked << text;
        Declaration_Module::OKSelect = buttons.size() > 1 ? buttons.takeFirst() : buttons.first();
    }
};

} // namespace TestSupport
