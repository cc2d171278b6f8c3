#pragma once
// The sample character's copy made an SFF 1.01 character, as authors keep
// old characters: the archive converted, some of its palettes 1,n written as
// the palette files "kfm<n>.act", and the definition given palette keys.
// The window must be running: it registers the codecs of the conversion.

#include "interface/qinterface.h"
#include "media/widgets/qpalettewidget.h"
#include "sprites/palettes/qrgbpalette.h"
#include "project/qproject.h"
#include "sprites/qsprites.h"
#include "tests/support/fixturefiles.h"

#include <QAbstractSlider>
#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QtTest>

// keys: the lines put first in the definition's [Files] section.
inline void makeOldCharacter(const QString& definition, const QList<int>& written, const QByteArray& keys)
{
    const QString folder = QFileInfo(definition).absolutePath();
    {
        QSprites sprites(nullptr, 0, false);
        QVERIFY(sprites.loadSff(folder + QStringLiteral("/kfm.sff"), true, false));
        for (int n : written) {
            const int palette = sprites.findPalette(0, 1, qint16(n));
            QVERIFY(palette >= 0);
            QVERIFY(sprites.savePalette(uint(palette), folder + QStringLiteral("/kfm%1.act").arg(n)));
        }
        QVERIFY(sprites.saveSff(folder + QStringLiteral("/kfm.sff"), true, QSprites::Version101, true, false));
    }
    QByteArray text = readFile(definition);
    text.replace("[Files]\r\n", "[Files]\r\n" + keys);
    writeFile(definition, text);
}

// Changes one colour of palette 1,number in the window's palettes panel.
inline void changeCharacterPalette(int number, int entry, const QRGBA& colour)
{
    QInterface* controller = QInterface::instance();
    controller->setCurrentEditor(MainEditor::Sprites);
    QSprites& sprites = controller->project()->sprites;
    const int palette = sprites.findPalette(0, 1, qint16(number));
    qobject_cast<QAbstractSlider*>(controller->controlWidget(QStringLiteral("pal_sel"), 0))->setValue(palette);
    QCOMPARE(int(sprites.currentPalette()), palette);
    qobject_cast<QPaletteWidget*>(controller->controlWidget(QStringLiteral("pal_view"), 0))
        ->palette()
        ->setColor(uchar(entry), colour);
    QVERIFY(sprites.isModified());
}
