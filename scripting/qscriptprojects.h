#pragma once
// What scripts see of the open projects. The controller, which sits above
// scripting, hands the script manager an implementation over its project list.

class QProject;

class QScriptProjects
{
public:
    virtual ~QScriptProjects() = default;
    // The number of open projects.
    virtual int projectCount() const = 0;
    // The open project at the index, counted from 0; any index outside the
    // list gives the current project.
    virtual QProject* project(int index) const = 0;
};
