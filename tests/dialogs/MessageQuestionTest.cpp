/*
 * Checks how the two question functions pass an answer through the global OKSelect. The registered
 * box writes its button's number there, and the caller reads it afterwards. MqBOX sets OKSelect to
 * 0 before asking, while MOKBox leaves the earlier value in place.
 */
#include "dialogs/MessageQuestion.h"
#include "core/ViewRegistry.h"
#include "support/ViewTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Answers every question with a fixed button, as the box's buttons do.
struct AnsweringBox : MessageQuestionView
{
    int answer = 1;
    QString shown;
    // Starts at a value the tests never put in OKSelect, so a box that was not shown is noticed.
    int seenWhileOpen = -99;
    void showQuestion(const QString &text) override
    {
        shown = text;
        seenWhileOpen = Declaration_Module::OKSelect;
        Declaration_Module::OKSelect = answer;
    }
};

TEST(MessageQuestion, WithoutABoxNothingIsAnswered)
{
    // Ensures that no box is registered, whatever ran before.
    TestViews::forget<MessageQuestionView>();
    Declaration_Module::OKSelect = 1;
    ZZZZZ::MOKBox(QStringLiteral("Replace?"));
    EXPECT_EQ(Declaration_Module::OKSelect, 1);
    ZZZZZ::MqBOX(QStringLiteral("Replace?"));
    EXPECT_EQ(Declaration_Module::OKSelect, 0);
}

TEST(MessageQuestion, MqBoxClearsTheAnswerBeforeAsking)
{
    AnsweringBox box;
    Views::Registration<MessageQuestionView> registration{&box};
    Declaration_Module::OKSelect = 1;
    box.answer = 2;
    ZZZZZ::MqBOX(QStringLiteral("two\nlines"));
    EXPECT_EQ(box.seenWhileOpen, 0);
    EXPECT_EQ(box.shown, QStringLiteral("two\nlines"));
    EXPECT_EQ(Declaration_Module::OKSelect, 2);

    ZZZZZ::MOKBox(QStringLiteral("again"));
    // The 2 from the question before is still there while this box is open.
    EXPECT_EQ(box.seenWhileOpen, 2);
}

} // namespace
