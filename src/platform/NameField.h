#pragma once

// A sound's name as the user types it. A record keeps 16 bytes of printable
// ASCII (32-126); a name field takes only that, as it is typed or pasted, so
// that what the field shows is what the record stores.

#include <QByteArray>
#include <QString>
#include <QValidator>

class QLineEdit;

// Keeps printable ASCII only, at most 16 characters; characters outside it
// are dropped as they come in, and the cursor stays after what was typed.
class RecordNameValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
};

// The text cut to what a record's name can hold: printable ASCII 32-126
// only, at most 16 characters.
QString recordNameText(const QString &text);

// A name typed by the user as the record stores it: recordNameText, padded
// with blanks to 16 bytes.
QByteArray typedRecordName(const QString &text);

// Gives the field the validator above and a maximum length of 16.
void limitToRecordName(QLineEdit *field);

// A name from the synth or a file may hold bytes that a typed name cannot.
// The field shows it as it is (each byte as Latin-1); its limits apply only to
// what the user types.
void showStoredName(QLineEdit *field, const QString &shown);
// The name the field gives back: the stored bytes while the field still shows
// `shown` (the user did not edit it), otherwise the typed name.
QByteArray nameFromField(const QString &fieldText, const QString &shown, const QByteArray &stored);
