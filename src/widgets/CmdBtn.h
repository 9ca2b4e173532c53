#pragma once
// A push button drawn from two grey faces with a caption laid over them. Pressing the left button
// shows the pressed face and sinks the caption by one pixel; releasing it restores both and
// reports Click, wherever the pointer is by then.

#include <QWidget>

class QLabel;

class CmdBtn : public QWidget {
    Q_OBJECT
public:
    explicit CmdBtn(QWidget* parent = nullptr);

    // The caption text.
    QString Caption() const;
    // Replaces the caption text.
    void SetCaption(const QString& caption);
    // Whether the button takes presses (the widget's own enabled state).
    bool Enabled() const { return isEnabled(); }
    // Enables or disables the button; the caption turns light grey or mid grey with it.
    void SetEnabled(bool enabled) { setEnabled(enabled); }

signals:
    // The left button was released after a press on the button.
    void Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void press();
    void release();
    void showFace(const QLabel* face);
    void applyCaptionColor();

    QLabel* BTNCurrent;  // the face shown, stretched over the whole button
    QLabel* BTNNorm;     // hidden holder of the normal face
    QLabel* BTNPressed;  // hidden holder of the pressed face
    QLabel* BTNCaption;  // the caption; it receives the mouse
};
