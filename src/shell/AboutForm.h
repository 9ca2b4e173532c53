#pragma once
// The help window: the program's Readme.txt in a text box that follows the window's size.

#include <QDialog>

class QPlainTextEdit;

class AboutForm : public QDialog {
    Q_OBJECT
public:
    // Takes the icon of `owner` and fills the text box from the program folder's Readme.txt
    // (empty when the file is missing or unreadable).
    explicit AboutForm(QWidget* owner);

    QPlainTextEdit* Text1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
