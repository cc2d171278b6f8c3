#pragma once
// The command texts of the whole interface by numeric text id, translated in
// the one context "QTranslationUnit" so a single set of translations serves
// every editor. A command offered in several editors reuses one id's text.
// Code names a text by its UiText name, the id's one spelling.

#include "core/base/uitext.h"

#include <QObject>
#include <QString>

class QMenu;

class QTranslationUnit : public QObject
{
    Q_OBJECT
public:
    QTranslationUnit();
    ~QTranslationUnit() override;

    // Ids above 325 give the empty text.
    QString text(unsigned int id) const;
    QString statusTip(unsigned int id) const;
    QString whatsThis(unsigned int id) const;
    // Title, tool tip and status tip of a menu from the id.
    void applyToMenu(QMenu* menu, unsigned int id) const;
};
