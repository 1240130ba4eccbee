#include "app/RecoveryOfferBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

QAbstractButton *button(QMessageBox &box, const char *text)
{
    for (QAbstractButton *button : box.buttons()) {
        if (button->text() == QLatin1String(text))
            return button;
    }
    ADD_FAILURE() << "no button " << text;
    return box.defaultButton();
}

// "Recovered Changes" answered as a user would: Return opens the copy,
// Discard discards it; Escape, the close box and Later put it off, so that
// the next start offers it again.
TEST(RecoveryOfferBox, EscapeAndTheCloseBoxMeanLater)
{
    struct Case
    {
        const char *how;
        std::function<void(QMessageBox &)> answer;
        int expected;
    };
    const Case cases[] = {
        {"Return", [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Return); }, RecoveryOfferView::Open},
        {"Discard", [](QMessageBox &box) { button(box, "&Discard")->click(); }, RecoveryOfferView::Discard},
        {"Later", [](QMessageBox &box) { button(box, "&Later")->click(); }, RecoveryOfferView::Later},
        {"Escape", [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); }, RecoveryOfferView::Later},
        {"the close box", [](QMessageBox &box) { box.close(); }, RecoveryOfferView::Later},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        QString title;
        // The box is answered once it is shown; one still open afterwards
        // (the answer was ignored) is closed with Open, which no case but
        // Return expects.
        std::function<void()> answer = [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(10, answer);
                return;
            }
            title = box->windowTitle();
            QPointer<QMessageBox> shown(box);
            c.answer(*box);
            QTimer::singleShot(200, [shown] {
                if (shown && shown->isVisible())
                    shown->defaultButton()->click();
            });
        };
        QTimer::singleShot(0, answer);
        RecoveryOfferBox offer;
        EXPECT_EQ(offer.offer(QStringLiteral("A copy was kept.")), c.expected);
        EXPECT_EQ(title, QStringLiteral("Recovered Changes"));
        QTest::qWait(250);
    }
}

} // namespace
