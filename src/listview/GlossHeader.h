#pragma once
// The list's column header in the "gloss" look: every item drawn from a 40 x 16 glass frame as a
// nine-slice (3-pixel borders), in its normal, pressed or hot frame, with its text in the colour
// of that state. Resizing columns and clicks stay the platform header's own.

#include <QColor>
#include <QHeaderView>
#include <QImage>

class GlossHeader : public QHeaderView {
    Q_OBJECT
public:
    // The header's states, as the frames of the picture are numbered.
    enum State { Normal = 0, Pressed = 1, Hot = 2 };
    // Size of one frame of the picture, and its borders.
    static constexpr int FrameWidth = 40, FrameHeight = 16, Border = 3;

    explicit GlossHeader(QWidget* parent = nullptr);

    // Draws the gloss look with these text colours for the normal, hot and pressed states; or,
    // switched off, the platform's look.
    void Skin(QColor normal, QColor hot, QColor pressed);
    void Unskin();
    bool Skinned() const { return skinned_; }
    // The state and the item it applies to (-1 for none).
    State HeaderState() const { return state_; }
    int StateItem() const { return stateItem_; }

    // The text an item `itemWidth` wide shows: the whole text, or, when the item is narrower than
    // the text and 14 pixels, the text cut with an ellipsis to fit 12 pixels less than the item.
    static QString ShownText(const QFontMetrics& metrics, const QString& text, int itemWidth);
    // Draws `frame` of the picture into `target` as a nine-slice.
    static void DrawNineSlice(QPainter& painter, const QImage& picture, int frame, const QRect& target);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setState(State state, int item);
    void drawText(QPainter& painter, const QRect& rect, int logicalIndex, State state) const;

    QImage picture_;
    bool skinned_ = false;
    QColor normalText_, hotText_, pressedText_;
    State state_ = Normal;
    int stateItem_ = -1;
};
