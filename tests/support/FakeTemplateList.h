/*
 * Keeps what the code under test last told the list, as plain fields that a test reads directly.
 */
#pragma once

// A recording stand-in for the sequencer page's template list, registered
// while it lives.

#include "core/SequenceTemplates.h"
#include "core/ViewRegistry.h"

#include <QList>
#include <QStringList>

struct FakeTemplateList : SequenceTemplateListView
{
    QStringList numbers;
    QList<QByteArray> names;
    bool visible = true;
    int height = 183;

    void clearRows() override
    {
        numbers.clear();
        names.clear();
    }
    void addRow(const QString &number, const QByteArray &name) override
    {
        numbers.append(number);
        names.append(name);
    }
    void setListVisible(bool on) override { visible = on; }
    void setListHeight(int h) override { height = h; }

    // Declared last, so it registers once the fields have their values and is destroyed before
    // them.
    Views::Registration<SequenceTemplateListView> registration{this};
};
