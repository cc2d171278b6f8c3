#pragma once
// Base of the central views shared by several main editors (code view,
// sprite and animation canvas, web view).

#include "interface/bases/editorids.h"

#include <QObject>

class QProject;
class QTranslationUnit;
class QWidget;

class QInterfaceWorkspace : public QObject
{
    Q_OBJECT
public:
    QInterfaceWorkspace();
    ~QInterfaceWorkspace() override;

    virtual int id() = 0;
    // Key of the workspace's toolbar description.
    virtual const char* name() = 0;
    // The central view, put into the central area at registration.
    virtual QWidget* widget() = 0;
    virtual void activate();
    virtual void deactivate();
    virtual void applyConfig() = 0;
    virtual void setProject(QProject* project) = 0;
    virtual void retranslate(QTranslationUnit* texts) = 0;

    bool isActive() const { return m_active; }

public slots:
    // The third status label was clicked while this workspace is current.
    virtual void statusClicked();

private:
    bool m_active = false;
};
