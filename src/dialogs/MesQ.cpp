#include "MesQ.h"

#include "MessageQuestion.h"
#include "core/ViewRegistry.h"
#include "platform/SkinFonts.h"
#include "platform/SingleWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>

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
        box->Label->setText(text);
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
            if (*it && (*it)->Label->text() == text) {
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

MesQ::MesQ()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Rodev Sondrevik"));
    setFixedSize(327, 88);
    setModal(true);

    Label = new QLabel(QStringLiteral("-"), this);
    Label->setGeometry(7, 5, 316, 48);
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
        button->setGeometry(place.left, 59, 75, 20);
        button->setFont(Skin::font(QStringLiteral("System"), 11));
        button->setAutoDefault(false);
        const int index = place.index;
        connect(button, &QPushButton::clicked, this, [this, index] { cmdOK_Action(index); });
        cmdOK[static_cast<size_t>(index)] = button;
    }
    cmdOK[1]->setDefault(true);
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
