/*
 * Keeps typed names to what a record can hold, while a stored name passes through unchanged until
 * it is edited. Typing and reading back share recordNameText(), so both follow one rule.
 */
#include "NameField.h"

#include <QLineEdit>

namespace {

constexpr int NameLength = 16;

bool printable(QChar c)
{
    return c.unicode() >= 32 && c.unicode() <= 126;
}

} // namespace

QString recordNameText(const QString &text)
{
    QString name;
    for (const QChar c : text) {
        if (name.size() == NameLength)
            break;
        if (printable(c))
            name.append(c);
    }
    return name;
}

QByteArray typedRecordName(const QString &text)
{
    return recordNameText(text).toLatin1().leftJustified(NameLength, ' ', true);
}

// Repairs the input instead of refusing it, hence always Acceptable. The cursor moves back by the
// characters dropped before it: "aéb" with pos 3 becomes "ab" with pos 2.
QValidator::State RecordNameValidator::validate(QString &input, int &pos) const
{
    int keptBeforeCursor = 0;
    for (int i = 0; i < pos && i < input.size(); ++i) {
        if (printable(input.at(i)))
            ++keptBeforeCursor;
    }
    input = recordNameText(input);
    pos = qMin(keptBeforeCursor, static_cast<int>(input.size()));
    return Acceptable;
}

void RecordNameValidator::fixup(QString &input) const
{
    input = recordNameText(input);
}

void limitToRecordName(QLineEdit *field)
{
    field->setMaxLength(NameLength);
    field->setValidator(new RecordNameValidator(field));
}

void showStoredName(QLineEdit *field, const QString &shown)
{
    // With the validator on, setText() would strip characters outside ASCII. The field's length
    // limit still applies.
    const QValidator *limits = field->validator();
    field->setValidator(nullptr);
    field->setText(shown);
    field->setValidator(limits);
}

QByteArray nameFromField(const QString &fieldText, const QString &shown, const QByteArray &stored)
{
    return fieldText == shown ? stored : typedRecordName(fieldText);
}
