// The wheel receiver on a real, active window: wheel notches and arrow keys as steps of the volume
// knob, the range test of sValue against PValue, focus, and the overlay fade on a real event loop.

#include "Mscloll.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

const QString Volume = QStringLiteral("zvuk");
constexpr int KnobRange = 106;  // the volume scale less the knob and its margin
constexpr int OneStep = 80;     // divisor giving a step of one pixel over that range

// Counts the key presses that reach a widget, its children's unused ones included.
class KeyCounter : public QObject {
public:
    int presses = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        presses += event->type() == QEvent::KeyPress;
        return false;
    }
};

enum class Input { WheelForward, WheelBack, KeyUp, KeyDown };

// The overlay's texts and colours in order, with a "tick" before each tick of the fade timer acts.
class FadeLog : public QObject {
public:
    QStringList entries;

    FadeLog(Mscloll* receiver, QTimer* timer) {
        timer->installEventFilter(this);
        connect(receiver, &Mscloll::OverlayTextChanged, this, [this](const QString& text) {
            entries << QStringLiteral("text:") + text;
        });
        connect(receiver, &Mscloll::OverlayColorChanged, this, [this](const QColor& colour) {
            entries << colour.name();
        });
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Timer)
            entries << QStringLiteral("tick");
        return false;
    }
    // Ticks in `log` before the first `entry`.
    static int ticksIn(const QStringList& log, const QString& entry) {
        return log.mid(0, log.indexOf(entry)).count(QStringLiteral("tick"));
    }
    int ticksBefore(const QString& entry) const { return ticksIn(entries, entry); }
};

}  // namespace

Q_DECLARE_METATYPE(Input)

class TestMscloll : public QObject {
    Q_OBJECT

private slots:
    void init() {
        host_ = std::make_unique<QWidget>();
        host_->resize(300, 120);
        receiver_ = new Mscloll(host_.get());
        receiver_->setGeometry(0, 0, 60, 20);
        nameBox_ = new QLineEdit(host_.get());
        nameBox_->setGeometry(100, 90, 100, 20);
        host_->show();
        host_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host_.get()));
        receiver_->Ficus();
        QTRY_VERIFY(selector()->hasFocus());
    }
    void cleanup() {
        host_.reset();
        reposted_ = false;
    }

    void stepsMoveTheKnob_data() {
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("divisor");
        QTest::addColumn<int>("start");
        QTest::addColumn<Input>("input");
        QTest::addColumn<int>("knob");
        QTest::newRow("down from 1 gives 0") << KnobRange << OneStep << 1 << Input::WheelBack << 0;
        QTest::newRow("down from 0 stays 0") << KnobRange << OneStep << 0 << Input::KeyDown << 0;
        QTest::newRow("up from 105 gives 106") << KnobRange << OneStep << 105 << Input::WheelForward << 106;
        QTest::newRow("up from 106 stays 106") << KnobRange << OneStep << 106 << Input::KeyUp << 106;
        QTest::newRow("up in the middle") << KnobRange << OneStep << 54 << Input::KeyUp << 55;
        QTest::newRow("down in the middle") << KnobRange << OneStep << 54 << Input::WheelBack << 53;
        // Larger steps show the snapping: below one step goes to 0, above max - step to max.
        QTest::newRow("down lands below a step") << 1000 << 10 << 199 << Input::KeyDown << 0;
        QTest::newRow("down lands on a step") << 1000 << 10 << 200 << Input::WheelBack << 100;
        QTest::newRow("up lands above max - step") << 1000 << 10 << 801 << Input::WheelForward << 1000;
        QTest::newRow("up lands on max - step") << 1000 << 10 << 800 << Input::KeyUp << 900;
    }
    void stepsMoveTheKnob() {
        QFETCH(int, max);
        QFETCH(int, divisor);
        QFETCH(int, start);
        QFETCH(Input, input);
        QFETCH(int, knob);
        QCOMPARE(receiver_->PValue(start, 0, max, Volume, divisor), start);
        QSignalSpy steps(receiver_, &Mscloll::VolumeKnobStep);
        deliver(input);
        QCOMPARE(steps.count(), 1);
        QCOMPARE(steps.at(0).at(0).toInt(), knob);
        QCOMPARE(selector()->currentText(), QStringLiteral("Idle"));
    }

    void firstSValueIsAccepted() {
        QSignalSpy steps(receiver_, &Mscloll::VolumeKnobStep);
        QCOMPARE(receiver_->sValue(54, 0, KnobRange, Volume, OneStep), 54);
        QCOMPARE(steps.count(), 1);
        QCOMPARE(steps.at(0).at(0).toInt(), 54);
    }

    void outOfRangeValueRefusesSValueUntilBroughtBack() {
        QSignalSpy steps(receiver_, &Mscloll::VolumeKnobStep);
        QCOMPARE(receiver_->PValue(108, 0, KnobRange, Volume, OneStep), 108);
        QCOMPARE(steps.count(), 0);  // out of range: the knob stays
        QCOMPARE(receiver_->sValue(50, 0, KnobRange, Volume, OneStep), 0);
        QCOMPARE(steps.count(), 0);
        // Refused means unchanged: the stored 108 is what a step up clamps back to 106.
        deliver(Input::KeyUp);
        QCOMPARE(steps.count(), 1);
        QCOMPARE(steps.at(0).at(0).toInt(), KnobRange);
        QCOMPARE(receiver_->sValue(50, 0, KnobRange, Volume, OneStep), 50);
        QCOMPARE(steps.at(1).at(0).toInt(), 50);

        QCOMPARE(receiver_->PValue(-2, 0, KnobRange, Volume, OneStep), -2);
        QCOMPARE(receiver_->sValue(50, 0, KnobRange, Volume, OneStep), 0);
        QCOMPARE(receiver_->PValue(10, 0, KnobRange, Volume, OneStep), 10);
        QCOMPARE(receiver_->sValue(50, 0, KnobRange, Volume, OneStep), 50);
    }

    void otherTagDrivesNothing() {
        QSignalSpy steps(receiver_, &Mscloll::VolumeKnobStep);
        QSignalSpy colours(receiver_, &Mscloll::OverlayColorChanged);
        QCOMPARE(receiver_->PValue(50, 0, KnobRange, QStringLiteral("Zvuk"), OneStep), 50);
        deliver(Input::KeyUp);
        QCOMPARE(steps.count(), 0);
        QCOMPARE(colours.count(), 0);
    }

    void zeroDivisorAndOverflowLeaveTheValue() {
        QSignalSpy steps(receiver_, &Mscloll::VolumeKnobStep);
        receiver_->PValue(40, 0, KnobRange, Volume, 0);
        deliver(Input::KeyUp);
        QCOMPARE(steps.last().at(0).toInt(), 40);
        constexpr int32_t top = std::numeric_limits<int32_t>::max();
        receiver_->PValue(top - 1, 0, top, Volume, 1);
        deliver(Input::KeyDown);  // a step of the whole range: below one step gives 0
        QCOMPARE(steps.last().at(0).toInt(), 0);
        receiver_->PValue(top, -top, top, Volume, 1);
        deliver(Input::KeyUp);  // top + top does not fit: the value stays
        QCOMPARE(steps.last().at(0).toInt(), top);
    }

    void wheelOverTheWindowStepsOnlyWithTheFocus() {
        receiver_->PValue(50, 0, KnobRange, Volume, OneStep);
        QSignalSpy steps(receiver_, &Mscloll::VolumeKnobStep);
        // A turn over a widget that does not use the wheel travels up to the window; the toolkit
        // does that propagation for the window system's events, so the test delivers it there.
        turnWheel(host_.get(), 120);
        QCOMPARE(steps.count(), 1);
        QCOMPARE(steps.at(0).at(0).toInt(), 51);
        // A high-resolution wheel steps once per whole notch.
        turnWheel(host_.get(), -60);
        QCOMPARE(steps.count(), 1);
        turnWheel(host_.get(), -60);
        QCOMPARE(steps.count(), 2);
        QCOMPARE(steps.at(1).at(0).toInt(), 50);

        nameBox_->setFocus();
        QTRY_VERIFY(nameBox_->hasFocus());
        turnWheel(host_.get(), 120);
        turnWheel(selector(), 120);
        QTest::keyClick(host_.get(), Qt::Key_Up);
        QCOMPARE(steps.count(), 2);
    }

    void lettersPassToTheWindow() {
        receiver_->PValue(50, 0, KnobRange, Volume, OneStep);
        QSignalSpy steps(receiver_, &Mscloll::VolumeKnobStep);
        KeyCounter keys;
        host_->installEventFilter(&keys);
        // "U" and "D" would select "Up" and "Down" by type-ahead in a stock drop-down list.
        QTest::keyClicks(selector(), QStringLiteral("udUDiW"));
        QCOMPARE(steps.count(), 0);
        QCOMPARE(keys.presses, 6);
    }

    void ficusOnAHiddenReceiverIsHarmless() {
        Mscloll hidden;
        hidden.Ficus();
        QCOMPARE(hidden.sValue(3, 0, 10, Volume, 10), 3);
    }

    void overlayFadesOverElevenTicks() {
        FadeLog log(receiver_, fadeTimer());
        receiver_->Iforms(QStringLiteral("7"));
        QTRY_VERIFY_WITH_TIMEOUT(log.entries.contains(QStringLiteral("text:")), 5000);
        QStringList expected{"text:7", "#838383"};
        for (int tick = 1; tick <= 6; ++tick)
            expected << "tick";
        expected << "tick" << "#797979" << "tick" << "#767676" << "tick" << "#5f5f5f" << "tick" << "#5a5a5a"
                 << "tick" << "text:";
        QCOMPARE(log.entries, expected);
        QVERIFY(!fadeTimer()->isActive());
        QCOMPARE(fadeTimer()->interval(), 80);
    }

    void repostingRestartsTheFade() {
        FadeLog log(receiver_, fadeTimer());
        // Post again right after the first darkening, as soon as that tick is done.
        connect(receiver_, &Mscloll::OverlayColorChanged, this, [this](const QColor& colour) {
            if (colour.rgb() == qRgb(0x79, 0x79, 0x79) && !reposted_) {
                reposted_ = true;
                QTimer::singleShot(0, receiver_, [this] { receiver_->Iforms(QStringLiteral("second")); });
            }
        });
        receiver_->Iforms(QStringLiteral("first"));
        QTRY_VERIFY_WITH_TIMEOUT(log.entries.contains(QStringLiteral("text:")), 5000);
        const QStringList second = log.entries.mid(log.entries.indexOf(QStringLiteral("text:second")));
        // Full brightness for seven ticks (560 ms) after each posting, then darker; gone at 11.
        QCOMPARE(log.ticksBefore(QStringLiteral("#797979")), 7);
        QCOMPARE(FadeLog::ticksIn(second, QStringLiteral("#797979")), 7);
        QCOMPARE(FadeLog::ticksIn(second, QStringLiteral("text:")), 11);
        QCOMPARE(second.mid(0, 2), (QStringList{"text:second", "#838383"}));
    }

    void volumeStepRestartsTheFade() {
        QList<QString> order;
        connect(receiver_, &Mscloll::VolumeKnobStep, this, [&](int) { order << "knob"; });
        connect(receiver_, &Mscloll::OverlayColorChanged, this, [&](const QColor& colour) {
            order << colour.name();
        });
        receiver_->sValue(30, 0, KnobRange, Volume, OneStep);
        QCOMPARE(order, (QList<QString>{"knob", "#838383"}));
        QVERIFY(fadeTimer()->isActive());
        QCOMPARE(fadeTimer()->interval(), 80);
    }

private:
    QComboBox* selector() const { return receiver_->findChild<QComboBox*>(QStringLiteral("cmbMouseWheel")); }
    QTimer* fadeTimer() const { return receiver_->findChild<QTimer*>(QStringLiteral("IformTine")); }

    void deliver(Input input) {
        switch (input) {
        case Input::WheelForward: turnWheel(selector(), 120); break;
        case Input::WheelBack: turnWheel(selector(), -120); break;
        case Input::KeyUp: QTest::keyClick(selector(), Qt::Key_Up); break;
        case Input::KeyDown: QTest::keyClick(selector(), Qt::Key_Down); break;
        }
    }

    // A wheel turn over `target`, delivered as the window system's would be: to the widget under
    // the pointer first, then up through its parents while unused.
    static void turnWheel(QWidget* target, int angle) {
        const QPointF local = QRectF(target->rect()).center();
        QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    }

    std::unique_ptr<QWidget> host_;
    Mscloll* receiver_ = nullptr;
    QLineEdit* nameBox_ = nullptr;
    bool reposted_ = false;
};

QTEST_MAIN(TestMscloll)
#include "tst_mscloll.moc"
