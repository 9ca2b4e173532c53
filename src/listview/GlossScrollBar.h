#pragma once
// A scroll bar of the list in the "gloss" look: the track piece stretched over the bar, the two
// arrow buttons and the thumb drawn from pictures, each in its pressed frame only while the last
// scroll action was its own (a line step, a thumb drag). Input is the platform's scroll bar's.

#include <QImage>
#include <QScrollBar>

class GlossScrollBar : public QScrollBar {
    Q_OBJECT
public:
    // The last scroll action, which picks the pressed part.
    enum Action { Other, LineBack, LineForward, ThumbDrag };
    // Rows (or columns) at each end of the thumb kept unscaled when it is longer than its frame.
    static constexpr int ThumbEnd = 4;

    explicit GlossScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    void SetSkinned(bool on);
    bool Skinned() const { return skinned_; }
    Action LastAction() const { return action_; }

    // Draws `frame` of a thumb picture into `target` along the bar: as a three-slice when the
    // target is longer than the frame, else the whole frame squeezed.
    static void DrawThumb(QPainter& painter, const QImage& picture, int frame, const QRect& target,
                          Qt::Orientation orientation);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void takeAction(int action);
    QRect part(int subControl) const;

    bool skinned_ = false;
    Action action_ = Other;
    QImage track_, back_, forward_, thumb_;
};
