/*
 * Asks for the name, title and type of a new snippet field and builds the matching object. The row
 * of the type box decides both which inputs are visible and which class is created, so its entries
 * must keep the order used here: 1 for int, 2 for float, 3 for a list and the rest for string.
 */
#include "texteditor/snippets/snipfielddlg.h"

#include "texteditor/snippets/qcombosnipfield.h"
#include "texteditor/snippets/qregularsnipfield.h"

#include "ui_snipfielddlg.h"

namespace {
const int ItemsType = 3;

// One value per line becomes the comma-joined list of the file.
QString joined(const QString& lines)
{
    QString text = lines;
    return text.replace(QLatin1Char('\n'), QLatin1Char(','));
}
}  // namespace

SnipFieldDlg::SnipFieldDlg(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::SnipFieldDlg)
{
    ui->setupUi(this);
    // Called by hand so that the list inputs start hidden, before any change of the type.
    on_type_currentIndexChanged(0);
}

SnipFieldDlg::~SnipFieldDlg()
{
    delete ui;
}

void SnipFieldDlg::on_type_currentIndexChanged(int index)
{
    const bool items = index == ItemsType;
    ui->valuesLb->setVisible(items);
    ui->values->setVisible(items);
    ui->titlesLb->setVisible(items);
    ui->titles->setVisible(items);
    adjustSize();
}

// Each call makes a new object that the caller must take over.
QSnipField* SnipFieldDlg::field() const
{
    QSnipField* made = nullptr;
    switch (ui->type->currentIndex()) {
    case ItemsType: {
        auto* combo = new QComboSnipField;
        combo->values = joined(ui->values->toPlainText());
        combo->titles = joined(ui->titles->toPlainText());
        made = combo;
        break;
    }
    case 1:
        made = new QRegularSnipField(QStringLiteral("int"));
        break;
    case 2:
        made = new QRegularSnipField(QStringLiteral("float"));
        break;
    default:
        made = new QRegularSnipField(QStringLiteral("string"));
        break;
    }
    made->name = ui->name->text();
    made->title = ui->title->text();
    return made;
}
