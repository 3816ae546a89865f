// The help panel over the plot: its text, showing it and clicking it away.
#include "window/HelpText.h"
#include "window/Unit1.h"

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

namespace {

// The panel's text, entry i standing for line i + 1. Leading and trailing spaces count, since
// entries are compared exactly. "<notice>" is a marker, not text: that line need only be
// non-blank.
const QStringList kExpected = {
    "",
    "   Presenta un ciclo de onda senoidal, con la ",
    "suma de sus arm\u00F3nicos,  hasta el s\u00E9ptimo.",
    "",
    "  La amplitud de la fundamental se mantiene",
    "en 1, correspondiendo al m\u00E1ximo de la escala.",
    "",
    "  La amplitud de los arm\u00F3nicos est\u00E1 puesta a 0",
    "y se puede poner en % hasta un m\u00E1ximo del",
    "100% en incrementos del 5%.",
    "",
    "  La diferencia de fase de los arm\u00F3nicos est\u00E1",
    "iniciada en 0\u00BA y tambi\u00E9n se puede modificar de",
    "grado en grado desde -180 a +180.",
    "",
    " La onda representada en la pantalla est\u00E1 ",
    "en el inicio en escala del 100% y se puede ",
    "reducir (para no rebosarla) en decrementos",
    "del 5%.",
    "",
    "  Los cambios de par\u00E1metros se pueden ir ",
    "modificando r\u00E1pidamente, pues cada cambio",
    "repinta el gr\u00E1fico y la acci\u00F3n es repetitiva si",
    "se mantiene pulsada la flecha.",
    "",
    "<notice>",
    "<notice>",
    "<notice>",
    "",
    "",
    "             Clic para salir.",
};

// Asks for the window to be shown and activated but does not wait for either; a test that depends
// on exposure or on the focus waits for it itself.
struct ShownForm {
    TForm1 form;
    ShownForm()
    {
        form.show();
        form.activateWindow();
    }
    // A deep copy, so a picture kept from before an action stays as it was whatever is drawn
    // later.
    QImage surface() const { return form.Image1->Canvas().image().copy(); }
};

// The centre of line n (from 1) of the panel, in its viewport.
QPoint lineCentre(TMemo* memo, int n)
{
    // Blocks count from 0, hence n - 1. The row comes from the cursor's rectangle at the block's
    // start, already in viewport coordinates; x is the viewport's middle, however short the line.
    QTextCursor cursor(memo->document()->findBlockByNumber(n - 1));
    const QRect r = memo->cursorRect(cursor);
    return QPoint(memo->viewport()->width() / 2, r.center().y());
}

} // namespace

// Each test, and each data row, builds its own form, so no edited text or drawing carries over.
class TestPanel : public QObject {
    Q_OBJECT
private slots:
    void textLineByLine();
    void boxSettings();
    void clickAnywhereHides_data();
    void clickAnywhereHides();
    void showingTwiceChangesNothing();
    void plotWorksUnderThePanel();
    void panelNeverTouchesThePlot();
    void editedTextIsKept();
};

void TestPanel::textLineByLine()
{
    TForm1 form;
    const QStringList lines = form.Memo1->Lines();
    // A failed comparison leaves the test here, so the loop below never indexes past a shorter
    // list.
    QCOMPARE(lines.size(), 31);
    QCOMPARE(TMemo::LinesOf(helpText()), lines);
    for (int i = 0; i < 31; ++i) {
        if (kExpected[i] == "<notice>")
            QVERIFY2(!lines[i].trimmed().isEmpty(), qPrintable(QString::number(i + 1)));
        else
            QCOMPARE(lines[i], kExpected[i]);
    }
    QVERIFY(lines.join(' ').contains("VELMORA"));
}

void TestPanel::boxSettings()
{
    ShownForm s;
    TMemo* m = s.form.Memo1;
    QVERIFY(m->isHidden());
    QVERIFY(!m->isReadOnly());
    QCOMPARE(m->geometry(), QRect(656, 32, 321, 513));
    // QFontInfo tells the font really in use, so a substitute for a missing family fails here.
    QCOMPARE(QFontInfo(m->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QFontInfo(m->font()).pixelSize(), 13);
    QVERIFY(m->font().bold());
    QCOMPARE(m->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QTest::mouseClick(s.form.BtInfo, Qt::LeftButton);
    QVERIFY(m->isVisible());
    // Text wraps at the box's width, so a line too wide would take a further row; no scroll bar
    // means everything still fits.
    QVERIFY(!m->verticalScrollBar()->isVisible());
    QVERIFY(!m->horizontalScrollBar()->isVisible());
    // All of the text fits: the last line lies inside the box.
    const QPoint last = lineCentre(m, 31);
    QVERIFY(m->viewport()->rect().contains(last));
}

void TestPanel::clickAnywhereHides_data()
{
    QTest::addColumn<int>("line");
    // x chooses the spot: -1 is the middle of the line, 0 or more is that x in the viewport, and
    // -2 is the frame's corner, where line is not used.
    QTest::addColumn<int>("x");
    QTest::newRow("the first, blank line") << 1 << -1;
    QTest::newRow("a line of text") << 2 << -1;
    QTest::newRow("the blank line after the notice") << 29 << -1;
    QTest::newRow("the last line, near its left end") << 31 << 5;
    QTest::newRow("right of the text") << 10 << 300;
    QTest::newRow("the frame's corner") << 0 << -2;
}

void TestPanel::clickAnywhereHides()
{
    QFETCH(int, line);
    QFETCH(int, x);
    ShownForm s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.form));
    QTest::mouseClick(s.form.BtInfo, Qt::LeftButton);
    TMemo* m = s.form.Memo1;
    QVERIFY(m->isVisible());
    if (x == -2) {
        QVERIFY(m->frameWidth() > 0);
        // The frame lies outside the viewport, so this click goes to the memo itself.
        QTest::mouseClick(m, Qt::LeftButton, {}, QPoint(0, 0));
    } else {
        QPoint at = lineCentre(m, line);
        if (x >= 0)
            at.setX(x);
        QTest::mouseClick(m->viewport(), Qt::LeftButton, {}, at);
    }
    QVERIFY(m->isHidden());
}

void TestPanel::showingTwiceChangesNothing()
{
    ShownForm s;
    QTest::mouseClick(s.form.BtInfo, Qt::LeftButton);
    const QStringList before = s.form.Memo1->Lines();
    // The button only shows: a second press neither hides the panel nor alters its text.
    QTest::mouseClick(s.form.BtInfo, Qt::LeftButton);
    QVERIFY(s.form.Memo1->isVisible());
    QCOMPARE(s.form.Memo1->Lines(), before);
    // A right click is not the click that hides it.
    QTest::mouseClick(s.form.Memo1->viewport(), Qt::RightButton, {}, lineCentre(s.form.Memo1, 4));
    QVERIFY(s.form.Memo1->isVisible());
}

void TestPanel::plotWorksUnderThePanel()
{
    ShownForm s;
    QTest::mouseClick(s.form.BtInfo, Qt::LeftButton);
    s.form.SpEd3A->setText("40");
    QTest::mouseClick(s.form.BtSuma, Qt::LeftButton);
    // Read from the canvas, not grabbed from the screen, so the panel lying over the plot is not
    // in the picture.
    const QImage underneath = s.surface();

    TForm1 reference;
    // Changing the text is enough to redraw; this form is never shown and its sum button never
    // pressed.
    reference.SpEd3A->setText("40");
    QCOMPARE(underneath, reference.Image1->Canvas().image());

    QTest::mouseClick(s.form.Memo1->viewport(), Qt::LeftButton, {}, lineCentre(s.form.Memo1, 1));
    QVERIFY(s.form.Memo1->isHidden());
    QCOMPARE(s.surface(), underneath);
}

void TestPanel::panelNeverTouchesThePlot()
{
    ShownForm s;
    QTest::mouseClick(s.form.BtDibu, Qt::LeftButton);
    const QImage before = s.surface();
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(s.form.BtInfo, Qt::LeftButton);
        // Comparing after showing and again after hiding tells which of the two disturbed the
        // plot.
        QCOMPARE(s.surface(), before);
        QTest::mouseClick(s.form.Memo1->viewport(), Qt::LeftButton, {}, lineCentre(s.form.Memo1, 7));
        QCOMPARE(s.surface(), before);
    }
}

void TestPanel::editedTextIsKept()
{
    ShownForm s;
    // No widget has the focus until the window is active, and the Tab check below needs it.
    QVERIFY(QTest::qWaitForWindowActive(&s.form));
    QTest::mouseClick(s.form.BtInfo, Qt::LeftButton);
    s.form.BtInfo->setFocus();
    QTest::keyClick(s.form.BtInfo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), s.form.Memo1);
    QTest::keyClick(s.form.Memo1, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(s.form.Memo1, "Hola");
    QTest::mouseClick(s.form.Memo1->viewport(), Qt::LeftButton, {}, lineCentre(s.form.Memo1, 4));
    QVERIFY(s.form.Memo1->isHidden());
    // Showing the panel again must not reload its original text.
    QTest::mouseClick(s.form.BtInfo, Qt::LeftButton);
    QCOMPARE(s.form.Memo1->Lines().first(), QStringLiteral("Hola"));
}

QTEST_MAIN(TestPanel)
#include "tst_panel.moc"
