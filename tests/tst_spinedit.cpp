// The parameter boxes: how their text reads, stepping, the held arrow,
// typing, pasting and leaving, each change redrawing the sum.
#include "platform/Beep.h"
#include "window/SpinText.h"
#include "plot/PlotConstants.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QTest>

#include <functional>
#include <limits>
#include <vector>

namespace {

// A shown, active window whose box changes are counted on their way to the
// window's own handler.
struct LiveForm {
    TForm1 form;
    int changes = 0;
    // When each change came, in ms on this clock, once it is started, and
    // what to do then, before the window's handler.
    QElapsedTimer clock;
    std::vector<qint64> changedAt;
    std::function<void()> onChange;
    LiveForm()
    {
        for (TSpinEdit* box : form.Client()->findChildren<TSpinEdit*>()) {
            TNotifyEvent bound = box->OnChange;
            box->OnChange = [this, bound](TObject* sender) {
                ++changes;
                if (clock.isValid())
                    changedAt.push_back(clock.elapsed());
                if (onChange)
                    onChange();
                bound(sender);
            };
        }
        form.show();
        form.activateWindow();
    }
    TSpinEdit* box(const QString& name) const { return form.findChild<TSpinEdit*>(name); }
    QRgb pixelAt(int degree, int row) const
    {
        return form.Image1->Canvas().pixel(int(plot::xOfDegree(degree)), row);
    }
};

// Runs the event loop for ms milliseconds on a precise timer: qWait sleeps
// between its passes and would make the arrow's repeat look late.
void holdFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until done() holds, looking every millisecond, or
// until ms have passed; says whether it holds.
bool holdUntil(const std::function<bool()>& done, int ms)
{
    QEventLoop loop;
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    look.start(1);
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

// One key event a character, as a keyboard sends them (keyClicks takes ASCII
// only): each with the key and the modifiers held.
void typeText(QWidget* w, const QString& text, Qt::Key key = Qt::Key_unknown,
              Qt::KeyboardModifiers held = Qt::NoModifier)
{
    for (QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, w, key, QString(c), held);
        QTest::sendKeyEvent(QTest::Release, w, key, QString(c), held);
    }
}

} // namespace

class TestSpinEdit : public QObject {
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
    void startValuesRaiseNoChange();
    void stepsStopAtTheEdges_data();
    void stepsStopAtTheEdges();
    void stepsFromATypedValue();
    void cursorKeysStep();
    void cursorKeyStepPaintsTheBoxOnce();
    void clickStepsOnRelease();
    void holdingRepeats_data();
    void holdingRepeats();
    void typingIsFiltered_data();
    void typingIsFiltered();
    void editingKeysWork();
    void inputMethodTextIsFiltered();
    void everyTypedTextRedraws();
    void typedValueOutsideTheRange();
    void emptiedBoxStaysEmpty();
    void leavingWithoutMovingTheFocus_data();
    void leavingWithoutMovingTheFocus();
    void pastedTextIsNotFiltered();
    void wheelSteps_data();
    void wheelSteps();
};

void TestSpinEdit::reading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("amplitude");
    QTest::addColumn<int>("phase");
    QTest::newRow("empty") << "" << 10 << 0 << -179;
    QTest::newRow("lone minus") << "-" << 10 << 0 << -179;
    QTest::newRow("lone plus") << "+" << 10 << 0 << -179;
    QTest::newRow("plus sign") << "+5" << 5 << 5 << 5;
    QTest::newRow("leading blanks") << "  12" << 12 << 12 << 12;
    QTest::newRow("blanks then sign") << "  -7" << -7 << -7 << -7;
    QTest::newRow("trailing blank") << "12 " << 10 << 0 << -179;
    QTest::newRow("blank after sign") << "- 7" << 10 << 0 << -179;
    QTest::newRow("two signs") << "+-5" << 10 << 0 << -179;
    QTest::newRow("decimal point") << "1.5" << 10 << 0 << -179;
    QTest::newRow("decimal comma") << "1,5" << 10 << 0 << -179;
    QTest::newRow("int32 max") << "2147483647" << 2147483647 << 2147483647 << 2147483647;
    QTest::newRow("int32 max + 1") << "2147483648" << 10 << 0 << -179;
    QTest::newRow("int32 min") << "-2147483648" << std::numeric_limits<int>::min()
                               << std::numeric_limits<int>::min() << std::numeric_limits<int>::min();
    QTest::newRow("int32 min - 1") << "-2147483649" << 10 << 0 << -179;
    QTest::newRow("leading zeros") << "000150" << 150 << 150 << 150;
    QTest::newRow("dollar hexadecimal") << "$1F" << 10 << 0 << -179;
    QTest::newRow("0x hexadecimal") << "0x10" << 10 << 0 << -179;
    QTest::newRow("arabic-indic digit") << QString(QChar(0x0663)) << 10 << 0 << -179;
    QTest::newRow("fullwidth digit") << QString(QChar(0xFF15)) << 10 << 0 << -179;
    QTest::newRow("tab before") << "\t5" << 10 << 0 << -179;
}

void TestSpinEdit::reading()
{
    QFETCH(QString, text);
    QFETCH(int, scale);
    QFETCH(int, amplitude);
    QFETCH(int, phase);
    TForm1 form;
    form.SpinEdit1->setText(text);
    form.SpEd4A->setText(text);
    form.SpEd6F->setText(text);
    QCOMPARE(form.SpinEdit1->Value(), scale);
    QCOMPARE(form.SpEd4A->Value(), amplitude);
    QCOMPARE(form.SpEd6F->Value(), phase);
    QCOMPARE(form.SpEd6F->text(), text);   // reading never rewrites the text
}

void TestSpinEdit::startValuesRaiseNoChange()
{
    // A change at start would have run the sum and drawn navy.
    TForm1 form;
    const TCanvas& c = form.Image1->Canvas();
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            QVERIFY(c.pixel(x, y) != clNavy);
}

void TestSpinEdit::stepsStopAtTheEdges_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("direction");
    QTest::newRow("scale down at 10") << "SpinEdit1" << "10" << -1;
    QTest::newRow("scale up at 100") << "SpinEdit1" << "100" << +1;
    QTest::newRow("phase up at 180, no wrap") << "SpEd3F" << "180" << +1;
    QTest::newRow("phase down at -179") << "SpEd3F" << "-179" << -1;
    QTest::newRow("amplitude down at 0") << "SpEd5A" << "0" << -1;
}

void TestSpinEdit::stepsStopAtTheEdges()
{
    QFETCH(QString, name);
    QFETCH(QString, start);
    QFETCH(int, direction);
    LiveForm f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    TSpinEdit* box = f.box(name);
    box->setText(start);
    QTest::mouseClick(f.form.BtDibu, Qt::LeftButton);
    const int changes = f.changes;
    QToolButton* arrow = direction > 0 ? box->upButton() : box->downButton();
    QTest::mouseClick(arrow, Qt::LeftButton);
    QTest::keyClick(box, direction > 0 ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(box->text(), start);
    QCOMPARE(f.changes, changes);
    QCOMPARE(f.pixelAt(90, 10), clRed);   // not redrawn: the fundamental stays
}

void TestSpinEdit::stepsFromATypedValue()
{
    LiveForm f;
    f.form.SpEd2A->setText("7");
    QStringList seen;
    for (int i = 0; i < 21; ++i) {
        QTest::mouseClick(f.form.SpEd2A->upButton(), Qt::LeftButton);
        seen << f.form.SpEd2A->text();
    }
    QCOMPARE(seen.first(), QStringLiteral("12"));
    QCOMPARE(seen.at(1), QStringLiteral("17"));
    QCOMPARE(seen.at(17), QStringLiteral("97"));
    QCOMPARE(seen.at(18), QStringLiteral("100"));
    QCOMPARE(seen.last(), QStringLiteral("100"));
}

void TestSpinEdit::cursorKeysStep()
{
    LiveForm f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    f.form.SpinEdit1->setFocus();
    QTest::keyClick(f.form.SpinEdit1, Qt::Key_Down);
    QTest::keyClick(f.form.SpinEdit1, Qt::Key_Down);
    QCOMPARE(f.form.SpinEdit1->text(), QStringLiteral("90"));
    QTest::keyClick(f.form.SpinEdit1, Qt::Key_Up);
    QCOMPARE(f.form.SpinEdit1->text(), QStringLiteral("95"));
    QCOMPARE(f.changes, 3);
    QCOMPARE(f.pixelAt(90, 300 - 275), clNavy);   // the sum at 95 %
}

// Counts the paint events a widget receives.
struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

void TestSpinEdit::cursorKeyStepPaintsTheBoxOnce()
{
    LiveForm f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    TSpinEdit* box = f.form.SpEd2F;
    box->setFocus();
    QTest::qWait(20);
    PaintCount count;
    box->installEventFilter(&count);
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down}) {
        const int before = count.paints;
        QTest::keyPress(box, key);
        QTRY_COMPARE(count.paints, before + 1);
        QTest::keyRelease(box, key);
        QCoreApplication::processEvents();
        QCOMPARE(count.paints, before + 1);
    }
    QCOMPARE(box->text(), QStringLiteral("-1"));
}

void TestSpinEdit::wheelSteps_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("onTheArrow");   // over the up arrow, which passes the wheel to its box
    QTest::addColumn<QList<int>>("turns");  // angle deltas in eighths of a degree; a notch is 120
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("steps");
    QTest::newRow("a notch up, by the increment") << "SpEd2A" << false << QList<int>{120} << "5" << 1;
    QTest::newRow("a notch down") << "SpinEdit1" << false << QList<int>{-120} << "95" << 1;
    QTest::newRow("a notch over an arrow") << "SpEd3F" << true << QList<int>{120} << "1" << 1;
    QTest::newRow("two half notches make one") << "SpEd4F" << false << QList<int>{60, 60} << "1" << 1;
    QTest::newRow("a notch and back") << "SpEd5F" << false << QList<int>{120, -120} << "0" << 2;
    QTest::newRow("three notches at once") << "SpEd6F" << false << QList<int>{-360} << "-3" << 3;
    QTest::newRow("no step past the top") << "SpinEdit1" << false << QList<int>{120} << "100" << 0;
}

void TestSpinEdit::wheelSteps()
{
    QFETCH(QString, box);
    QFETCH(bool, onTheArrow);
    QFETCH(QList<int>, turns);
    QFETCH(QString, text);
    QFETCH(int, steps);
    LiveForm f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    TSpinEdit* target = f.box(box);
    QWidget* under = onTheArrow ? static_cast<QWidget*>(target->upButton()) : target;
    PaintCount plotPaints;
    f.form.Image1->installEventFilter(&plotPaints);
    QTest::qWait(20);
    for (int delta : turns) {
        const int paints = plotPaints.paints;
        const int changes = f.changes;
        const QPointF at(under->width() / 2, under->height() / 2);
        QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(under, &wheel);
        QVERIFY(wheel.isAccepted());
        // Each step is one redraw of the sum, and the plot is painted once for the turn.
        if (f.changes > changes) {
            QTRY_COMPARE(plotPaints.paints, paints + 1);
            QCoreApplication::processEvents();
            QCOMPARE(plotPaints.paints, paints + 1);
        }
    }
    QCOMPARE(target->text(), text);
    QCOMPARE(f.changes, steps);
    QVERIFY(target->hasFocus());
}

void TestSpinEdit::clickStepsOnRelease()
{
    LiveForm f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    QToolButton* up = f.form.SpEd4F->upButton();
    QTest::mousePress(up, Qt::LeftButton);
    QCOMPARE(f.form.SpEd4F->text(), QStringLiteral("0"));
    QCOMPARE(QApplication::focusWidget(), f.form.SpEd4F);   // the arrow gives its box the focus
    QTest::mouseRelease(up, Qt::LeftButton);
    QCOMPARE(f.form.SpEd4F->text(), QStringLiteral("1"));
    QCOMPARE(f.changes, 1);
}

void TestSpinEdit::holdingRepeats_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("releaseOff");
    QTest::addColumn<QString>("after");
    QTest::addColumn<double>("zoom");
    // Steps at 400, 500 and 600 ms and one more on the release.
    QTest::newRow("three repeats on the arrow") << int(Qt::LeftButton) << false << "4" << 1.0;
    // Moving off stops the repeat after the first step; the release adds none.
    QTest::newRow("moved off and released off") << int(Qt::LeftButton) << true << "1" << 1.0;
    QTest::newRow("right button") << int(Qt::RightButton) << false << "0" << 1.0;
    // The same timing on the arrows as a zoom draws them.
    QTest::newRow("three repeats at zoom 0.75") << int(Qt::LeftButton) << false << "4" << 0.75;
    QTest::newRow("three repeats at zoom 1.2") << int(Qt::LeftButton) << false << "4" << 1.2;
}

// The repeat is held to the button's own timers, not to the test's clock: a
// loaded machine (an instrumented build on two cores) runs every timer late,
// so each step is compared with a precise timer armed when the step's own
// wait began, and may come early only by the 5 % of the button's coarse timer.
void TestSpinEdit::holdingRepeats()
{
    QFETCH(int, button);
    QFETCH(bool, releaseOff);
    QFETCH(QString, after);
    QFETCH(double, zoom);
    LiveForm f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    f.form.SetZoom(zoom);
    QCOMPARE(f.form.Zoom(), zoom);
    const QImage before = f.form.Image1->Canvas().image().copy();
    QToolButton* up = f.form.SpEd2F->upButton();
    const QPoint on = up->rect().center();
    const int delay = TSpinEdit::kRepeatDelayMs, interval = TSpinEdit::kRepeatIntervalMs;
    qint64 delayEnded = -1, twoIntervalsEnded = -1;
    f.clock.start();
    QTest::mousePress(up, Qt::MouseButton(button), {}, on);
    QTimer::singleShot(delay, Qt::PreciseTimer, up, [&] { delayEnded = f.clock.elapsed(); });
    if (button == Qt::RightButton) {
        holdFor(delay + 2 * interval + interval / 2);
        QCOMPARE(f.changes, 0);
        QTest::mouseRelease(up, Qt::MouseButton(button), {}, on);
    } else if (releaseOff) {
        QVERIFY(holdUntil([&] { return f.changes == 1; }, 10 * delay));
        QTest::mouseMove(up, on + QPoint(0, 200));
        holdFor(3 * interval);
        QTest::mouseRelease(up, Qt::MouseButton(button), {}, on + QPoint(0, 200));
    } else {
        f.onChange = [&] {
            if (f.changedAt.size() == 1)
                QTimer::singleShot(2 * interval, Qt::PreciseTimer, up,
                                   [&] { twoIntervalsEnded = f.clock.elapsed(); });
        };
        QVERIFY(holdUntil([&] { return f.changes == 3; }, 10 * delay));
        QTest::mouseRelease(up, Qt::MouseButton(button), {}, on);
        // The third step may come a little before the test's timer does.
        holdUntil([&] { return twoIntervalsEnded > 0; }, 10 * interval);
        QCOMPARE(f.changedAt.size(), size_t(4));
        const qint64 first = f.changedAt[0], third = f.changedAt[2];
        // Early by at most the coarse timer's 5 % and the clock's whole milliseconds.
        const auto early = [](int ms) { return ms * 5 / 100 + 2; };
        QVERIFY2(first >= delay - early(delay) && first <= delayEnded + delay / 10,
                 qPrintable(QStringLiteral("first step at %1 ms, the delay's timer at %2 ms")
                                .arg(first).arg(delayEnded)));
        QVERIFY2(twoIntervalsEnded > 0, "the test's timer of two intervals did not run");
        QVERIFY2(third - first >= 2 * interval - early(2 * interval) && third <= twoIntervalsEnded + interval / 5,
                 qPrintable(QStringLiteral("steps at %1 and %2 ms, two intervals after the first at %3 ms")
                                .arg(first).arg(third).arg(twoIntervalsEnded)));
    }
    QCOMPARE(f.form.SpEd2F->text(), after);
    QCOMPARE(f.changes, after.toInt());
    // Each step redrew the sum as it came; a phase with amplitude 0 draws
    // the fundamental's sum alone, which differs from the bare grid.
    QCOMPARE(f.form.Image1->Canvas().image() != before, after != "0");
}

void TestSpinEdit::editingKeysWork()
{
    LiveForm f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    TSpinEdit* box = f.form.SpinEdit1;
    box->setFocus();
    const int beeps = platform::beepCount();
    QTest::keyClick(box, Qt::Key_Home);
    // X11 sends Delete with the character DEL; Backspace with BS.
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Delete, QStringLiteral("\x7f"), Qt::NoModifier);
    QCOMPARE(box->text(), QStringLiteral("00"));
    QTest::keyClick(box, Qt::Key_End);
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Backspace, QStringLiteral("\b"), Qt::NoModifier);
    QCOMPARE(box->text(), QStringLiteral("0"));
    QCOMPARE(platform::beepCount(), beeps);
    QCOMPARE(f.changes, 2);
}

void TestSpinEdit::inputMethodTextIsFiltered()
{
    LiveForm f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    TSpinEdit* box = f.form.SpEd2A;
    box->setFocus();
    box->selectAll();
    const int beeps = platform::beepCount();
    QInputMethodEvent accented;
    accented.setCommitString(QStringLiteral("\u00E9"));
    QApplication::sendEvent(box, &accented);
    QCOMPARE(box->text(), QStringLiteral("0"));
    QCOMPARE(platform::beepCount(), beeps + 1);
    QInputMethodEvent digits;
    digits.setCommitString(QStringLiteral("35"));
    QApplication::sendEvent(box, &digits);
    QCOMPARE(box->text(), QStringLiteral("35"));
}

void TestSpinEdit::everyTypedTextRedraws()
{
    LiveForm f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    TSpinEdit* box = f.form.SpEd2A;
    box->setText("5");
    const int start = f.changes;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Backspace);   // "" reads as 0
    QTest::keyClicks(box, "50");               // "5", then "50"
    QCOMPARE(f.changes - start, 3);
    QCOMPARE(box->text(), QStringLiteral("50"));

    const int beeps = platform::beepCount();
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Enter);
    QCOMPARE(platform::beepCount() - beeps, 2);
    QCOMPARE(f.changes - start, 3);
    QCOMPARE(box->text(), QStringLiteral("50"));
}

void TestSpinEdit::typedValueOutsideTheRange()
{
    LiveForm f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    TSpinEdit* box = f.form.SpEd2A;
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "150");
    // At 100 degrees: sin 100 + 1.5 sin 200 is 0.472 (row 163); with 1.0 it is 0.643 (row 114).
    QCOMPARE(f.pixelAt(100, 163), clNavy);
    QVERIFY(f.pixelAt(100, 114) != clNavy);
    QTest::mouseClick(f.form.Image1, Qt::LeftButton, {}, QPoint(400, 100));   // the plot takes no focus
    QCOMPARE(box->text(), QStringLiteral("150"));
    QCOMPARE(QApplication::focusWidget(), box);

    const int changes = f.changes;
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.form.SpEd3A);
    QCOMPARE(box->text(), QStringLiteral("100"));
    QCOMPARE(f.changes, changes + 1);
    QCOMPARE(f.pixelAt(100, 114), clNavy);
    QVERIFY(f.pixelAt(100, 163) != clNavy);
}

void TestSpinEdit::emptiedBoxStaysEmpty()
{
    LiveForm f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    TSpinEdit* box = f.form.SpEd5F;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QString());
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(box->text(), QString());
    QCOMPARE(box->Value(), -179);
    // Stepping starts from the minimum it reads as.
    QTest::mouseClick(box->upButton(), Qt::LeftButton);
    QCOMPARE(box->text(), QStringLiteral("-178"));
}

void TestSpinEdit::leavingWithoutMovingTheFocus_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("after");
    QTest::newRow("another window activated") << "window" << "-500";
    QTest::newRow("a popup opened") << "popup" << "-500";
    QTest::newRow("a click on the plot") << "plot" << "-500";
    QTest::newRow("Shift+Tab to the control before") << "backtab" << "-179";
    QTest::newRow("a click on another box") << "box" << "-179";
    QTest::newRow("a click on a button") << "button" << "-179";
}

void TestSpinEdit::leavingWithoutMovingTheFocus()
{
    QFETCH(QString, how);
    QFETCH(QString, after);
    LiveForm f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    TSpinEdit* box = f.form.SpEd7F;
    box->setFocus();
    box->setText("-500");
    QWidget other;
    if (how == "window") {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    } else if (how == "popup") {
        // What a context menu opening sends; the box keeps its text.
        QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(box, &out);
    } else if (how == "plot") {
        QTest::mouseClick(f.form.Image1, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(QApplication::focusWidget(), box);
    } else if (how == "backtab") {
        QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), f.form.SpEd6F);
    } else if (how == "box") {
        QTest::mouseClick(f.form.SpEd3A, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), f.form.SpEd3A);
    } else {
        // Clicking a button draws the fundamental too, after the clamp's redraw.
        QTest::mouseClick(f.form.BtDibu, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), f.form.BtDibu);
    }
    QCOMPARE(box->text(), after);
}

void TestSpinEdit::pastedTextIsNotFiltered()
{
    LiveForm f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    TSpinEdit* box = f.form.SpinEdit1;
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    box->setFocus();
    box->selectAll();
    const int beeps = platform::beepCount();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("abc"));
    QCOMPARE(box->Value(), 10);
    QCOMPARE(platform::beepCount(), beeps);
    QCOMPARE(f.changes, 1);
    QCOMPARE(f.pixelAt(90, 300 - 29), clNavy);   // drawn at the minimum scale
}

void TestSpinEdit::typingIsFiltered_data()
{
    // What a keyboard sends: the key, the modifiers held and the text it
    // types, one key event a character. Held Alt or Super leaves the
    // character as typed, Ctrl turns a letter into its control character,
    // and AltGr on Windows arrives as Ctrl+Alt with the character it types.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");
    const int none = Qt::NoModifier, alt = Qt::AltModifier, super = Qt::MetaModifier, shift = Qt::ShiftModifier;
    const int ctrl = Qt::ControlModifier;
    const int text = Qt::Key_unknown;   // a character with no key of its own
    QTest::newRow("digits and signs") << "C" << none << text << "-+12" << "0-+12" << 0;
    QTest::newRow("letter") << "C" << none << text << "a" << "0" << 1;
    QTest::newRow("blank") << "C" << none << text << " " << "0" << 1;
    QTest::newRow("point where it separates decimals") << "C" << none << text << "." << "0." << 0;
    QTest::newRow("comma where it does not") << "C" << none << text << "," << "0" << 1;
    QTest::newRow("comma in Spanish") << "es_ES" << none << text << "," << "0," << 0;
    QTest::newRow("point in Spanish") << "es_ES" << none << text << "." << "0" << 1;
    QTest::newRow("arabic-indic digit") << "C" << none << text << QString(QChar(0x0663)) << "0" << 1;
    QTest::newRow("ordinal sign") << "C" << none << text << QString(QChar(0x00BA)) << "0" << 1;
    QTest::newRow("mixed") << "C" << none << text << "1x2" << "012" << 1;
    QTest::newRow("Alt+Z") << "C" << alt << int(Qt::Key_Z) << "z" << "0" << 1;
    QTest::newRow("Super+Z") << "C" << super << int(Qt::Key_Z) << "z" << "0" << 1;
    QTest::newRow("Alt+Shift+Q") << "C" << alt + shift << int(Qt::Key_Q) << "Q" << "0" << 1;
    QTest::newRow("Ctrl+Alt+Z as AltGr") << "C" << ctrl + alt << int(Qt::Key_Z) << "z" << "0" << 1;
    QTest::newRow("Ctrl+Alt+2 as AltGr giving @") << "C" << ctrl + alt << int(Qt::Key_At) << "@" << "0" << 1;
    QTest::newRow("Super+Shift+blank") << "C" << super + shift << int(Qt::Key_Space) << " " << "0" << 1;
    QTest::newRow("Alt+5") << "C" << alt << int(Qt::Key_5) << "5" << "05" << 0;
    QTest::newRow("Super+7") << "C" << super << int(Qt::Key_7) << "7" << "07" << 0;
    QTest::newRow("Ctrl+Alt+5") << "C" << ctrl + alt << int(Qt::Key_5) << "5" << "05" << 0;
    QTest::newRow("Alt+minus") << "C" << alt << int(Qt::Key_Minus) << "-" << "0-" << 0;
    QTest::newRow("Alt+Shift+plus") << "C" << alt + shift << int(Qt::Key_Plus) << "+" << "0+" << 0;
    QTest::newRow("Ctrl+Z undoes nothing, quietly") << "C" << ctrl << int(Qt::Key_Z) << "\x1a" << "0" << 0;
    QTest::newRow("Ctrl+Shift+Z with its letter, quietly") << "C" << ctrl + shift << int(Qt::Key_Z) << "Z" << "0" << 0;
    QTest::newRow("keypad 4") << "C" << int(Qt::KeypadModifier) << int(Qt::Key_4) << "4" << "04" << 0;
    // A chord in Spanish takes the comma as a digit key does.
    QTest::newRow("Alt+comma in Spanish") << "es_ES" << alt << int(Qt::Key_Comma) << "," << "0," << 0;
}

void TestSpinEdit::typingIsFiltered()
{
    QFETCH(QString, locale);
    QFETCH(int, modifiers);
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    QLocale::setDefault(QLocale(locale));
    auto restoreLocale = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    LiveForm f;
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    TSpinEdit* box = f.form.SpEd3A;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    const int before = platform::beepCount();
    typeText(box, typed, Qt::Key(key), Qt::KeyboardModifiers::fromInt(modifiers));
    QCOMPARE(box->text(), text);
    QCOMPARE(platform::beepCount() - before, beeps);
    // Each character taken is one change of the text, and one redraw of the sum.
    QCOMPARE(f.changes, int(text.size()) - 1);
    QVERIFY(f.form.isVisible());
}

QTEST_MAIN(TestSpinEdit)
#include "tst_spinedit.moc"
