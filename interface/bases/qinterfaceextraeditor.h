#pragma once
// Base of the side editors of the right panel (organizer, palettes,
// thumbnails), which a main editor selects.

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
    virtual void applyConfig() = 0;
    virtual void setProject(QProject* project) = 0;
    virtual int menuTextId() = 0;
    virtual void retranslate(QTranslationUnit* texts) = 0;

    bool isActive() const { return m_active; }

private:
    bool m_active = false;
};
