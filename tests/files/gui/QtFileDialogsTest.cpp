/*
 * Drives real Qt dialogs without a user and checks what QtFileDialogs puts in them and gives back.
 * Each dialog call blocks until its dialog closes, so a test first hands whenModalShows a handler.
 * A polling timer runs that handler inside the dialog's own event loop, where it copies out the
 * texts and then answers. Once the blocked call returns, the test compares the copies and the
 * result. main builds the one QApplication that the widgets and the timer depend on.
 */
#include "files/FileTypes.h"
#include "files/gui/QtFileDialogs.h"
#include "support/WindowsReset.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

// Runs the handler on the next modal dialog as soon as it shows.
void whenModalShows(std::function<void(QWidget *)> handler)
{
    // On the heap because it must outlive this function: it first fires once the dialog called
    // afterwards runs its event loop. Each call serves one dialog, so a test that opens several
    // arms it again each time.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, handler] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Stopped before the handler runs, since the handler may spin the event loop and a
            // further tick would run it twice. deleteLater, not delete, because this lambda
            // belongs to the timer's connection and is still executing.
            timer->stop();
            timer->deleteLater();
            handler(modal);
        }
    });
    timer->start();
}

// A dialog of another kind than the test expects fails the test and is closed,
// so that nothing waits for it.
void closeUnexpected(QWidget *modal)
{
    // Records the failure without leaving the function, so the close below still runs and the
    // blocked dialog call can return.
    ADD_FAILURE() << "unexpected dialog " << modal->metaObject()->className();
    modal->close();
}

void clickButton(QMessageBox *box, const QString &text)
{
    // The captions are compared with their mnemonic marker, so the caller passes "&Overwrite", not
    // "Overwrite".
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    // With no match the box must still be closed, or the call that opened it would wait for ever.
    ADD_FAILURE() << "no button " << text.toStdString();
    box->close();
}

void pressKey(QWidget *widget, int key)
{
    // sendEvent delivers at once and takes no ownership, so events on the stack are fine. They go
    // to the box itself, not to a button, so the box's own choice of default and escape button is
    // what answers.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

} // namespace

TEST(QtFileDialogs, OpenDialogOffersTheTypeAndGivesThePathChosen)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Strings.t4p"));
    // Leaves an empty file on disk for the dialog to select; the temporary QFile closes it at the
    // end of the statement.
    QFile(file).open(QIODevice::WriteOnly);

    QString title;
    QStringList filters;
    whenModalShows([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return closeUnexpected(modal);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        dialog->setDirectory(dir.path());
        // A dialog whose name field has the focus (as when an earlier dialog
        // left the application active) keeps the field's text on a
        // selection: the field gives the focus up first.
        if (QWidget *focused = dialog->focusWidget())
            focused->clearFocus();
        dialog->selectFile(file);
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog *>(dialog)->accept();
    });
    QtFileDialogs dialogs;
    const QString chosen = dialogs.chooseOpenPath(QStringLiteral("Load Rodev Program"), FileTypes::ApplicationZadT4p());
    EXPECT_EQ(chosen, file);
    EXPECT_EQ(title, QStringLiteral("Load Rodev Program"));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Rodev Program (*.t4p *.syx)")});
}

TEST(QtFileDialogs, SaveDialogSuggestsTheNameInTheHomeFolderAndCancels)
{
    // A sound's name, blank-padded and holding a separator, stays a file
    // name; a name of dots does not lead the dialog out of the folder.
    const struct { QString name; QString file; } cases[] = {
        {QStringLiteral("Pad/Strings     "), QStringLiteral("Pad-Strings")},
        {QStringLiteral("..              "), QStringLiteral("Untitled")},
    };
    // The results are declared inside the loop, so values from one case cannot satisfy the next.
    for (const auto &c : cases) {
        QStringList selected;
        QStringList filters;
        QString directory;
        whenModalShows([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (!dialog)
                return closeUnexpected(modal);
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            // Read before reject(), while the suggestion is still what the dialog opened with.
            selected = dialog->selectedFiles();
            filters = dialog->nameFilters();
            directory = dialog->directory().absolutePath();
            dialog->reject();
        });
        QtFileDialogs dialogs;
        const QString chosen = dialogs.chooseSavePath(QStringLiteral("Save Rodev Combo As"),
                                                      FileTypes::ApplicationZadT4C(), c.name);
        EXPECT_TRUE(chosen.isEmpty());
        // For the first case this is "Pad-Strings" in the home folder: the slash became a hyphen,
        // the padding is gone and no extension is added.
        EXPECT_EQ(selected, QStringList{QDir::home().filePath(c.file)});
        EXPECT_EQ(directory, QDir::home().absolutePath());
        EXPECT_EQ(filters, QStringList{QStringLiteral("Rodev Combo (*.t4_c *.syx)")});
    }
}

TEST(QtFileDialogs, MessagesAndQuestions)
{
    QtFileDialogs dialogs;
    QString text;
    whenModalShows([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return closeUnexpected(modal);
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    dialogs.showMessage(QStringLiteral("Program Bank not complete!"));
    EXPECT_EQ(text, QStringLiteral("Program Bank not complete!"));

    for (const auto button : {QMessageBox::Ok, QMessageBox::Cancel}) {
        whenModalShows([&, button](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
            return closeUnexpected(modal);
            text = box->text();
            box->button(button)->click();
        });
        // Ok must give true and Cancel false.
        EXPECT_EQ(dialogs.askOK(QStringLiteral("Replace it?")), button == QMessageBox::Ok);
        EXPECT_EQ(text, QStringLiteral("Replace it?"));
    }
}

// Before writing over a file that another program changed: Overwrite,
// "Save As..." and Cancel; Return and Escape both keep the file (Cancel).
TEST(QtFileDialogs, TheQuestionBeforeWritingOverAChangedFileDefaultsToCancel)
{
    QtFileDialogs dialogs;
    const QString question = QStringLiteral("The file \"/x/Mine.t4b\" was changed by another program.");
    const struct
    {
        const char *what;
        std::function<void(QMessageBox *)> answer;
        int expected;
    } cases[] = {
        {"Overwrite", [](QMessageBox *box) { clickButton(box, QStringLiteral("&Overwrite")); },
         OverwriteAnswer::Overwrite},
        {"Save As", [](QMessageBox *box) { clickButton(box, QStringLiteral("Save &As...")); },
         OverwriteAnswer::SaveAs},
        {"Cancel", [](QMessageBox *box) { clickButton(box, QStringLiteral("&Cancel")); }, OverwriteAnswer::Cancel},
        {"Return", [](QMessageBox *box) { pressKey(box, Qt::Key_Return); }, OverwriteAnswer::Cancel},
        {"Escape", [](QMessageBox *box) { pressKey(box, Qt::Key_Escape); }, OverwriteAnswer::Cancel},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString text;
        QStringList buttons;
        whenModalShows([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return closeUnexpected(modal);
            // Text and captions are copied before the answer, which closes the box.
            text = box->text();
            for (QAbstractButton *button : box->buttons())
                buttons << button->text();
            c.answer(box);
        });
        EXPECT_EQ(dialogs.askOverwrite(question), c.expected);
        EXPECT_EQ(text, question);
        // The order of buttons() can follow the platform's layout, so the captions are sorted. "&"
        // sorts before "S", which puts "Save &As..." last.
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Cancel"), QStringLiteral("&Overwrite"),
                                        QStringLiteral("Save &As...")}));
    }
}

// The platform variable has to be set before QApplication is constructed, as Qt picks its platform
// plugin there. A value already set is kept.
int main(int argc, char **argv)
{
    // Also when the build lists the tests, where no display is set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    TestSupport::resetProgramAndWindowsBeforeEachTest();
    return RUN_ALL_TESTS();
}
