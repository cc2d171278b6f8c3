#pragma once
// One numbered action: its name (from the comment above its header), where its
// text began, and its frames.

#include <QList>
#include <QString>
#include <QtGlobal>

struct AnimFrame;

struct AnimActionInfo
{
    QString name;
    qint32 number = 0;
};

struct AnimAction
{
    qint32 firstLine = -1;  // first line of the naming comment block, else the header line
    qint32 headerLine = -1; // line of "[Begin Action n]"
    QString name;
    qint32 number = 0;
    QList<AnimFrame*> frames;
};
