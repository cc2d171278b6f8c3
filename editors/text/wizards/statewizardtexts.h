#pragma once
// The texts the state wizards insert: the variable usage log gathered from
// the outlines of text documents, and a PalFX controller.

#include "editors/text/wizards/palfxeffect.h"
#include "editors/text/dialogs/vardlg.h"

#include <QList>
#include <QString>
#include <QStringList>

class QSyntaxTextEditor;

// The entries of one variable (outline texts such as "200 - Punch") written
// as the format asks and joined for one line or for one comment line each.
QString joinVarUsage(quint8 format, bool oneLine, const QStringList& texts);

// The usage lists of the integer (isFloat false, 60 lists) or float (40 lists)
// variables, merged over the documents in order; documents without a
// M.U.G.E.N. outline add nothing.
QList<QStringList> gatherVarUsage(const QList<QSyntaxTextEditor*>& documents, bool isFloat);

// The comment blocks of the log; empty when neither block is asked for.
QString varLogText(const VarLogOptions& options, const QList<QSyntaxTextEditor*>& documents);

// "[State 0, PalFXWiz]" with the effect's values, trigger and time left blank.
QString palFXText(const PalFXValues& values);
