/*
 * Passes each question to the registered view and leaves the answer in one shared variable, which
 * callers read straight after the call.
 */
#include "MessageQuestion.h"

#include "core/ViewRegistry.h"

namespace Declaration_Module {
int OKSelect = 0;
} // namespace Declaration_Module

namespace ZZZZZ {

void MOKBox(const QString &text)
{
    Views::notify<MessageQuestionView>([&text](MessageQuestionView &view) { view.showQuestion(text); });
}

void MqBOX(const QString &text)
{
    // Cleared first, so that an earlier answer is not taken for this one when no box appears.
    Declaration_Module::OKSelect = 0;
    MOKBox(text);
}

void MqBOXReplacing(const QString &text)
{
    Declaration_Module::OKSelect = 0;
    Views::notify<MessageQuestionView>([&text](MessageQuestionView &view) { view.showReplacingQuestion(text); });
}

void withdrawQuestion(const QString &text)
{
    Views::notify<MessageQuestionView>([&text](MessageQuestionView &view) { view.withdrawQuestion(text); });
}

} // namespace ZZZZZ
