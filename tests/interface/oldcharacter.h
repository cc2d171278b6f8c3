#pragma once
// The sample character's copy made an SFF 1.01 character, as authors keep
// old characters: the archive converted, some of its palettes 1,n written as
// the palette files "kfm<n>.act", and the definition given palette keys.
// The window must be running: it registers the codecs of the conversion.

#include "sprites/qsprites.h"
#include "tests/support/fixturefiles.h"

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
