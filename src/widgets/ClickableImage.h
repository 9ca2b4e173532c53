#pragma once
// A picture that acts as a button: it shows its picture and reports a left click on release.

#include <QLabel>

class ClickableImage : public QLabel {
    Q_OBJECT
public:
    explicit ClickableImage(QWidget* parent = nullptr);

signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
