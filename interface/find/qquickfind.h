#pragma once
// The quick find-and-replace bar of the main window: four option toggles,
// the text to find, the replacement and the buttons Find, Replace and
// Replace All. It searches nothing itself: every request goes out as a
// signal with the text and the four options, which the controller passes to
// the current main editor only.

#include "interface/bases/qquickfindoption.h"

#include <QMap>
#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QToolButton;

class QQuickFind : public QWidget
{
    Q_OBJECT

public:
    // The toggles start as the settings "quicksearch_*" say.
    explicit QQuickFind(QWidget* parent);
    // Writes the toggles back into the settings.
    ~QQuickFind() override;

    // In option order: regular expression, case sensitive, backward, circular.
    QToolButton* toggles[4] = {};
    QLineEdit* findText = nullptr;
    QLineEdit* replaceText = nullptr;
    QPushButton* findButton = nullptr;
    QPushButton* replaceButton = nullptr;
    QPushButton* replaceAllButton = nullptr;

signals:
    void doFind(const QString& text, const QMap<QQuickFindOption, bool>& options);
    void doReplace(const QString& text, const QString& replacement, const QMap<QQuickFindOption, bool>& options,
                   bool all);

public slots:
    // The controller calls these two by name when the language or the icon set changes.
    void retranslate();
    // The toggles' icons from the current icon set.
    void updateIcons();
    void find();
    void replace();
    void replaceAll();

protected:
    // Each time the bar shows, the find text is selected and focused, so typing replaces the last search.
    void showEvent(QShowEvent* event) override;

private:
    // All four options, each as its toggle is checked now.
    QMap<QQuickFindOption, bool> options() const;
};
