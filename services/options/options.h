#pragma once
// The options dialog: every setting of the configuration store, the engine
// installations, the interface language and preset with its icon set, style
// sheet and colour set, the keyboard shortcuts and the colours of the colour
// set. Settings reach the store on "Apply" only; the installations, the
// shortcuts and the colours change their owners at once.

#include <QDialog>
#include <QModelIndex>
#include <QString>

class QLineEdit;
class Ui_Options;

class Options : public QDialog
{
    Q_OBJECT
public:
    Options(const QString& appDir, QWidget* parent = nullptr);
    ~Options() override;

    // Gives the views their models, fills the controls and runs the dialog
    // modally; true when it ended accepted (no button accepts it).
    Q_INVOKABLE bool execute();

    // Store to controls and back; both touch the dialog's settings only.
    void loadConfig();
    void apply();

    // The form's controls, reached by object name.
    Ui_Options* form() const { return ui; }

    // The preset and colour-set choices by name ("" for none). Qt 6 combo
    // boxes no longer signal the chosen text, so these are connected by hand.
    void on_preset_currentIndexChanged(const QString& name);
    void on_colorset_currentIndexChanged(const QString& name);

signals:
    void applied();

public slots:
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();
    void on_pushButton_9_clicked();
    void on_pushButton_4_clicked();
    void on_pushButton_3_clicked();
    void on_langName_currentIndexChanged(int index);
    void on_pushButton_5_clicked();
    void on_pushButton_6_clicked();
    void on_pushButton_8_clicked();
    void on_pushButton_7_clicked();
    void on_bkDef2_toggled(bool checked);
    void on_bkDef4_toggled(bool checked);
    void on_bkDef7_toggled(bool checked);
    void on_bkDef1_toggled(bool checked);
    void on_colors_clicked(const QModelIndex& index);
    void on_bold_toggled(bool checked);
    void on_italic_toggled(bool checked);
    void on_setColor_clicked();
    void on_colorSave_clicked();
    void on_mugenAdd_clicked();
    void on_mugenEdit_clicked();
    void on_mugenDel_clicked();
    void on_mugenClear_clicked();
    void on_mugenUp_clicked();
    void on_mugenDown_clicked();

private:
    void chooseImage(const QString& caption, QLineEdit* target);
    void setBackgroundPosition(bool checked, int x, int y);
    // The configuration file's settings and installations, taken only when it parsed.
    bool importConfig(const QString& path);
    // The colour-set entry of the index as a set name: entry 0 is "Custom" in any language.
    QString colorsetName(int index) const;
    void setTextStyle(bool bold, bool checked);
    void switchToCustomColorset();
    // The row of the installation selected in the list, or -1.
    int selectedInstallation() const;
    // "Add" stops where a later start would stop reading installations back.
    void updateMugenAdd();

    Ui_Options* ui;
    QString appDir;
    QString presetIconset;
    QString presetStylesheet;
    QString presetColorset;
    bool reactToCombos = true;
};
