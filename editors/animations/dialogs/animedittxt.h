#pragma once
// "Edit animation as text": a modeless window beside the main window that
// shows one animation as AIR text in a code editor; Apply hands the whole
// text to the animation editor, Close only hides the window.

#include <QDialog>

namespace Ui {
class AnimEditTxt;
}

class QSyntaxTextEditor;
class QTextEditor;

class AnimEditTxt : public QDialog
{
    Q_OBJECT
public:
    explicit AnimEditTxt(QWidget* parent);
    ~AnimEditTxt() override;

    // Replaces the whole text of the code editor.
    void setText(const QString& text);
    QString text() const;
    void retranslate();

    // The document checked against the bound project's engine version.
    QSyntaxTextEditor* document() const { return m_document; }
    QTextEditor* textView() const { return m_view; }

signals:
    void updateFromText(QString text);

private slots:
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();

private:
    Ui::AnimEditTxt* ui;
    QSyntaxTextEditor* m_document;
    QTextEditor* m_view;
};
