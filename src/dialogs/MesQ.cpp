#include "MesQ.h"

#include "MessageQuestion.h"
#include "core/ViewRegistry.h"
#include "platform/PlainMessages.h"
#include "platform/SkinFonts.h"
#include "platform/SingleWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace {

SingleWindow<MesQ> openBox;
// The boxes waiting for an answer, the one asked last at the end.
QList<QPointer<MesQ>> waiting;

struct MesQQuestionView : MessageQuestionView
{
    void showQuestion(const QString &text) override { ask(text, 1); }
    void showReplacingQuestion(const QString &text) override { ask(text, 0); }
    // Shows the text with the button of that answer (0 Cancel, 1 OK) pressed by Return.
    static void ask(const QString &text, int returnAnswer)
    {
        // A question asked while another box waits (from a timer) gets a box
        // of its own; a box cannot wait twice.
        if (openBox && openBox->isVisible())
            openBox = nullptr;
        MesQ *box = MesQ::accessor();
        box->setText(text);
        for (int answer = 0; answer < 3; ++answer)
            box->cmdOK[static_cast<size_t>(answer)]->setDefault(answer == returnAnswer);
        waiting.append(box);
        box->exec();
        waiting.removeAll(box);
        waiting.removeAll(nullptr);
    }
    void withdrawQuestion(const QString &text) override
    {
        for (auto it = waiting.crbegin(); it != waiting.crend(); ++it) {
            if (*it && (*it)->question() == text) {
                (*it)->cmdOK_Action(0);
                return;
            }
        }
    }
};

} // namespace

MesQ *MesQ::accessor()
{
    return openBox.get([] { return new MesQ; });
}

MesQ *MesQ::current()
{
    return openBox;
}

void MesQ::install()
{
    static MesQQuestionView view;
    static Views::Registration<MessageQuestionView> registration;
    registration.reset(&view);
}

namespace {

// The box as made, for a text of up to three short lines; a longer text
// makes the label and the box taller by as much, and the buttons keep their
// place above the box's bottom.
constexpr int BoxWidth = 327;
constexpr QRect LabelPlace(7, 5, 316, 48);
constexpr int ButtonsGap = 6; // between the label and the buttons
constexpr int ButtonHeight = 20;
constexpr int BottomMargin = 9; // below the buttons

} // namespace

MesQ::MesQ()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // The program's name, as its other message boxes carry: whichever window
    // asks, the box never carries another window's title.
    setWindowTitle(QCoreApplication::applicationName());
    setModal(true);

    Label = new QLabel(QStringLiteral("-"), this);
    Label->setGeometry(LabelPlace);
    Label->setAlignment(Qt::AlignCenter);
    Label->setWordWrap(true);
    Label->setTextFormat(Qt::PlainText);
    Label->setFont(Skin::font(QStringLiteral("System"), 12));
    QPalette palette = Label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    Label->setPalette(palette);

    struct Place
    {
        int index;
        int left;
        const char *caption;
    };
    for (const Place &place : {Place{0, 43, "&Cancel"}, Place{2, 130, "&NO"}, Place{1, 217, "&OK"}}) {
        auto *button = new QPushButton(QString::fromLatin1(place.caption), this);
        button->setGeometry(place.left, 0, 75, ButtonHeight);
        button->setFont(Skin::font(QStringLiteral("System"), 11));
        button->setAutoDefault(false);
        const int index = place.index;
        connect(button, &QPushButton::clicked, this, [this, index] { cmdOK_Action(index); });
        cmdOK[static_cast<size_t>(index)] = button;
    }
    cmdOK[1]->setDefault(true);
    fitText();
}

void MesQ::setText(const QString &text)
{
    question_ = text;
    laidOut_ = PlainMessages::laidOutText(text, Label->font());
    Label->setText(laidOut_);
    fitText();
}

void MesQ::fitText()
{
    const int room = PlainMessages::mostBoxHeight(this) - LabelPlace.y() - ButtonsGap - ButtonHeight - BottomMargin;
    const auto textHeight = [this] { return Label->heightForWidth(LabelPlace.width()); };
    if (textHeight() > room) {
        Label->setText(PlainMessages::cutToFit(laidOut_, [&](const QString &text) {
            Label->setText(text);
            return textHeight() <= room;
        }));
    }
    const int labelHeight = std::max(LabelPlace.height(), textHeight());
    Label->setGeometry(LabelPlace.x(), LabelPlace.y(), LabelPlace.width(), labelHeight);
    const int buttonsTop = LabelPlace.y() + labelHeight + ButtonsGap;
    for (QPushButton *button : cmdOK)
        button->move(button->x(), buttonsTop);
    setFixedSize(BoxWidth, buttonsTop + ButtonHeight + BottomMargin);
}

void MesQ::cmdOK_Action(int index)
{
    Declaration_Module::OKSelect = index;
    answered_ = true;
    if (openBox == this)
        openBox = nullptr;
    done(index);
    deleteLater();
}

void MesQ::closeEvent(QCloseEvent *event)
{
    // Only the three buttons close the box.
    if (!answered_)
        event->ignore();
}

void MesQ::reject()
{
    // Escape presses no button.
}
