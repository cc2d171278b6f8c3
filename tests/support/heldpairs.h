#pragma once
// What the whole-window tests of the sprite and sound editors share about
// their group and number fields on the sample character, whose item 0,0 is
// current while 0,1 and 5,0 are held by others and 0,12 is free.

#include <QAbstractSpinBox>
#include <QString>
#include <QtTest>

namespace heldpairs {

// The rows: the field (prefix "spr" or "snd"), what is typed, the answer to
// the question (empty: none is asked) and the pair the item ends with.
inline void fieldRows(const QString& prefix)
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("pair");
    const QString number = prefix + QStringLiteral("_num");
    const QString group = prefix + QStringLiteral("_grp");
    // "1" on the way to "12" is no number of its own.
    QTest::newRow("number 1, No") << number << "1" << "No" << "0,0";
    QTest::newRow("number 1, Yes") << number << "1" << "Yes" << "0,1";
    QTest::newRow("group 5, No") << group << "5" << "No" << "0,0";
    QTest::newRow("number 12, free") << number << "12" << "" << "0,12";
}

// Types text over a field's value, then Enter.
inline void typeWhole(QAbstractSpinBox* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace heldpairs
