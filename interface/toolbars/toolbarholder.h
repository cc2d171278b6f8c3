#pragma once
// Keeps one of the controller's toolbars (not owned: it belongs to the
// window's widgets) and fills it from a description.

class QToolBar;
class ToolbarInfo;

class ToolbarHolder
{
public:
    explicit ToolbarHolder(QToolBar* toolbar);

    QToolBar* toolBar() const { return m_toolbar; }
    // append false: replace the content (no description empties and hides);
    // append true: add the description's entries after the present ones.
    void fillToolBar(const ToolbarInfo* info, bool append);

private:
    QToolBar* m_toolbar;
};
