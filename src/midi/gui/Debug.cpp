#include "midi/gui/Debug.h"

#include "core/ViewRegistry.h"
#include "midi/MidiViews.h"
#include "platform/MenuTables.h"
#include "platform/SingleWindow.h"
#include "platform/SkinFonts.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

SingleWindow<Debug> instance;

// The MIDI layer's monitor lines go to the window, which the first line makes.
struct MonitorLines : MidiMonitorView
{
    void PrintXR(const QByteArray &message) override { Debug::accessor()->PrintXR(message); }
    void PrintXS(const QByteArray &message) override { Debug::accessor()->PrintXS(message); }
    void PrintNote(const QString &text) override { Debug::accessor()->PrintNote(text); }
    void monitorOff() override { Debug::closeWindow(); }
};

// A line as the field shows it: without its CR LF.
QString shownLine(const QString &line)
{
    return line.endsWith(QLatin1String("\r\n")) ? line.chopped(2) : line;
}

} // namespace

Debug *Debug::accessor()
{
    return instance.get([] { return new Debug; }, [](Debug &monitor) { monitor.show(); });
}

Debug *Debug::current()
{
    return instance;
}

void Debug::closeWindow()
{
    if (instance)
        instance->close();
}

void Debug::install()
{
    static MonitorLines lines;
    static Views::Registration<MidiMonitorView> registration;
    registration.reset(&lines);
}

QString Debug::formatLine(const QString &prefix, const QByteArray &message)
{
    QString line = prefix + QString::number(message.size()) + QStringLiteral(") ");
    line.reserve(line.size() + message.size() * 3 + 2);
    for (const char byte : message) {
        line += QString::number(static_cast<unsigned char>(byte), 16).toUpper();
        line += QLatin1Char(' ');
    }
    line += QStringLiteral("\r\n");
    return line;
}

Debug::Debug()
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                               | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Debug"));
    resize(698, 300);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    MenuDeb = new QMenuBar(this);
    EditMenu = MenuDeb->addMenu(QStringLiteral("&Edit"));
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    EditClear = EditMenu->addAction(QStringLiteral("Clear"));
    EditClear->setObjectName(QStringLiteral("EditClear"));
    EditClear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(EditClear, &QAction::triggered, this, [this] { _EditClear_Action(); });
    setMenuBar(MenuDeb);
    // Quit is reached from here too, as from every window with a menu bar.
    auto *quit = new QAction(this);
    quit->setObjectName(QStringLiteral("FileQuit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, [] { Menus::runApplicationHandler(QStringLiteral("FileQuit")); });
    addAction(quit);

    // The field fills the window below the menu bar at every size.
    Text1 = new QPlainTextEdit(this);
    // Every line is laid out again whenever it is drawn: hexadecimal needs
    // no shaping, which is most of that work.
    QFont font = Skin::font(QStringLiteral("System"), 12);
    font.setStyleStrategy(QFont::PreferNoShaping);
    Text1->setFont(font);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A log: lines can be selected and copied, never typed over, so a new
    // line is only ever appended and nothing is shown anew.
    Text1->setReadOnly(true);
    Text1->setUndoRedoEnabled(false);
    Text1->resize(680, 140);
    // The line after the last has no text: MaxLines lines are MaxLines + 1
    // blocks. Past that the document drops its first line itself.
    Text1->setMaximumBlockCount(MaxLines + 1);
    Text1->installEventFilter(this);
    setCentralWidget(Text1);
}

Debug::~Debug()
{
    if (instance == this)
        instance = nullptr;
}

void Debug::PrintXR(const QByteArray &message)
{
    append(formatLine(QStringLiteral("REC ("), message));
}

void Debug::PrintXS(const QByteArray &message)
{
    append(formatLine(QStringLiteral("TRN ("), message));
}

void Debug::PrintNote(const QString &text)
{
    append(QStringLiteral("    ") + text + QStringLiteral("\r\n"));
}

void Debug::append(const QString &line)
{
    // The view follows the end only while it shows the end; scrolled back,
    // it keeps showing the lines being read, also as the oldest ones go.
    QScrollBar *bar = Text1->verticalScrollBar();
    const bool following = bar->value() >= bar->maximum();
    const int top = bar->value();
    QTextDocument *document = Text1->document();
    const int blocksBefore = document->blockCount();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(shownLine(line) + QLatin1Char('\n'));
    if (following) {
        bar->setValue(bar->maximum());
    } else {
        const int dropped = blocksBefore + 1 - document->blockCount();
        if (dropped > 0 && top > 0)
            bar->setValue(std::max(0, top - dropped));
    }
}

bool Debug::_EditClear_Action()
{
    Text1->clear();
    return true;
}

QString Debug::DebStr() const
{
    QString text;
    const QTextDocument *document = Text1->document();
    // The last block is the empty line after the last line.
    for (QTextBlock block = document->firstBlock(); block.isValid() && block != document->lastBlock();
         block = block.next())
        text += block.text() + QStringLiteral("\r\n");
    return text;
}

int Debug::lineCount() const
{
    return Text1->document()->blockCount() - 1;
}

bool Debug::eventFilter(QObject *watched, QEvent *event)
{
    // The field would take the shortcut of "Clear" as its own Cut.
    if (watched == Text1 && event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (QKeySequence(key->keyCombination()) == EditClear->shortcut())
            return true;
    }
    // Ctrl+Home and Ctrl+End go to the first and the last line, as Home and
    // End do in a read-only field.
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
            Text1->verticalScrollBar()->triggerAction(key->key() == Qt::Key_Home ? QAbstractSlider::SliderToMinimum
                                                                                : QAbstractSlider::SliderToMaximum);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Debug::closeEvent(QCloseEvent *event)
{
    if (instance == this)
        instance = nullptr;
    QMainWindow::closeEvent(event);
}
