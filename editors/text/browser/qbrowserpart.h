#pragma once
// What the reference documentation's editor and workspace share: they show
// the shipped pages, which no project, setting or text table entry changes.

#include "interface/bases/qinterfaceeditor.h"
#include "interface/bases/qinterfaceworkspace.h"

template <class Base>
class QBrowserPart : public Base
{
public:
    void applyConfig() override {}
    void setProject(QProject*) override {}
    // The editor overrides it: it loads the language's index page.
    void retranslate(QTranslationUnit*) override {}
};

// The editor side edits nothing, so none of the edit commands has work to do.
class QBrowserEditorPart : public QBrowserPart<QInterfaceEditor>
{
public:
    void clear() override {}
    void open() override {}
    void save() override {}
    void saveAs() override {}
    void undo() override {}
    void redo() override {}
    void cut() override {}
    void copy() override {}
    void paste() override {}
    void find(const QString&, const QMap<QQuickFindOption, bool>&) override {}
    void replace(const QString&, const QString&, const QMap<QQuickFindOption, bool>&, bool) override {}
};
