#pragma once
// Base of the side editors of the right panel (organizer, palettes,
// thumbnails), which a main editor selects.

#include "core/base/uitext.h"
#include "interface/bases/editorids.h"

#include <QObject>

class QProject;
class QTranslationUnit;

class QInterfaceExtraEditor : public QObject
{
public:
    QInterfaceExtraEditor();
    ~QInterfaceExtraEditor() override;

    virtual int id() = 0;
    // Key of the side editor's right-panel page.
    virtual const char* name() = 0;
    // Adds "*" to the right-panel title when true.
    virtual bool isModified() = 0;
    // true: the side editor became (or stays) current; false: a refresh after setProject.
    virtual void activate(bool connect);
    virtual void deactivate();
    // No side editor reads a setting of its own; one that did would override this.
    virtual void applyConfig() {}
    virtual void setProject(QProject* project) = 0;
    virtual int menuTextId() = 0;
    // For a side editor that shows texts of the text table.
    virtual void retranslate(QTranslationUnit*) {}

    bool isActive() const { return m_active; }

private:
    bool m_active = false;
};
