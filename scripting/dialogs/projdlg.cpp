/*
 * Shows the scripts that the script manager lists under "project" as templates, reading their
 * names as group/name. The constructor collects the names by group, then builds one page with an
 * icon list per group. Because the visible labels are translated, the page and its items also
 * carry the untranslated group and name as What's This data, and selectedTemplate joins these two.
 */
#include "scripting/dialogs/projdlg.h"

#include "core/base/qappfolder.h"
#include "scripting/qscriptmanager.h"
#include "ui_projdlg.h"

#include <QIcon>
#include <QListWidget>
#include <QMap>
#include <QPixmap>
#include <QVBoxLayout>

ProjDlg::ProjDlg(QWidget* parent) : QDialog(parent), ui(new Ui_ProjDlg)
{
    ui->setupUi(this);

    QMap<QString, QStringList> groups;
    const QScriptManager* manager = QScriptManager::instance();
    // Without a manager the list of names is empty, so the loops below add no tab.
    const QStringList names = manager ? manager->scripts(QStringLiteral("project")) : QStringList();
    for (const QString& name : names) {
        const QStringList parts = name.split(QLatin1Char('/'));
        // A template lying directly in the project folder has no group to show it in.
        if (parts.size() < 2)
            continue;
        // The map keeps its keys sorted, which fixes the order of the tabs.
        groups[parts.at(0)].append(parts.at(1));
    }

    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        auto* page = new QWidget(ui->tabs);
        page->setWhatsThis(group.key());
        ui->tabs->addTab(page, QScriptManager::translate(group.key(), QStringLiteral("project")));
        auto* layout = new QVBoxLayout(page);
        auto* list = new QListWidget(page);
        list->setViewMode(QListView::IconMode);
        list->setResizeMode(QListView::Adjust);
        list->setIconSize(QSize(64, 64));
        list->setUniformItemSizes(true);
        list->setWordWrap(true);
        list->setSpacing(8);
        layout->addWidget(list);
        for (const QString& name : group.value()) {
            const QString script = QStringLiteral("project/") + group.key() + QLatin1Char('/') + name;
            const QPixmap picture(appFolder() + QStringLiteral("/scripts/") + script + QStringLiteral(".png"));
            // A template whose picture cannot be loaded gets an empty icon and is shown by its
            // label.
            const QIcon icon = picture.isNull() ? QIcon() : QIcon(picture);
            auto* item = new QListWidgetItem(icon, QScriptManager::translate(name, script), list);
            item->setData(Qt::WhatsThisRole, name);
        }
    }
}

ProjDlg::~ProjDlg()
{
    // The widgets made by setupUi are children of the dialog, so Qt deletes them and this object
    // is freed separately.
    delete ui;
}

QString ProjDlg::selectedTemplate() const
{
    QWidget* page = ui->tabs->currentWidget();
    if (!page)
        return QString();
    auto* list = page->findChild<QListWidget*>();
    if (!list)
        return QString();
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return QString();
    return page->whatsThis() + QLatin1Char('/') + selected.first()->data(Qt::WhatsThisRole).toString();
}
