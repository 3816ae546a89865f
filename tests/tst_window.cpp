// The main window as a user meets it: start values, focus, keyboard, leaving.
#include "window/Unit1.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

struct ShownForm {
    TForm1 form;
    ShownForm()
    {
        form.show();
        form.activateWindow();
    }
};

} // namespace

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void windowSettings();
    void startValues();
    void closeGlyphComesWithTheFirstFrame();
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void focusStartsOnTheFirstButton();
    void tabOrder();
    void enterAndSpaceClick_data();
    void enterAndSpaceClick();
    void leaving_data();
    void leaving();
    void letterSInABoxDoesNotLeave();
    void smallWindowScrolls();
    void startsInsideTheScreen_data();
    void startsInsideTheScreen();
    void startsOnItsScreen();
};

void TestWindow::windowSettings()
{
    ShownForm s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.form));
    QCOMPARE(s.form.windowTitle(), QStringLiteral(" VELMORA"));
    QCOMPARE(s.form.pos(), QPoint(180, 112));
    QCOMPARE(s.form.palette().color(QPalette::Window), QColor(192, 220, 192));
    QVERIFY(!s.form.windowIcon().isNull());
    // The client holds every control without scroll bars at the stored size.
    QVERIFY(!s.form.horizontalScrollBar()->isVisible());
    QVERIFY(!s.form.verticalScrollBar()->isVisible());
    QCOMPARE(s.form.Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 43);
}

void TestWindow::startValues()
{
    TForm1 form;
    QCOMPARE(form.SpinEdit1->text(), QStringLiteral("100"));
    for (TSpinEdit* box : {form.SpEd2A, form.SpEd3A, form.SpEd4A, form.SpEd5A, form.SpEd6A, form.SpEd7A,
                           form.SpEd2F, form.SpEd3F, form.SpEd4F, form.SpEd5F, form.SpEd6F, form.SpEd7F})
        QCOMPARE(box->text(), QStringLiteral("0"));
    QVERIFY(form.Memo1->isHidden());
    QCOMPARE(form.BtSale->text(), QStringLiteral("&Salir"));
    QCOMPARE(form.LA2->text(), QStringLiteral("2\u00BA Arm\u00F3nico"));
    QCOMPARE(form.BtInfo->text(), QStringLiteral("Informaci\u00F3n"));
}

void TestWindow::closeGlyphComesWithTheFirstFrame()
{
    TForm1 form;
    QVERIFY(form.BtSale->icon().isNull());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(!form.BtSale->icon().isNull());
    QVERIFY(form.BtDibu->icon().isNull());
}

void TestWindow::controlsAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("Image1") << "Image1" << QRect(32, 16, 973, 600) << "" << 0;
    QTest::newRow("BtDibu") << "BtDibu" << QRect(24, 640, 145, 25) << "Liberation Sans" << 13;
    QTest::newRow("BtSale") << "BtSale" << QRect(936, 704, 75, 25) << "Liberation Sans" << 13;
    QTest::newRow("SpinEdit1") << "SpinEdit1" << QRect(840, 672, 57, 29) << "Liberation Sans" << 16;
    QTest::newRow("SpEd7A") << "SpEd7A" << QRect(568, 704, 49, 22) << "DejaVu Sans" << 11;
    QTest::newRow("LbEsc") << "LbEsc" << QRect(760, 680, 71, 18) << "Liberation Sans" << 15;
    QTest::newRow("LA4 stands in with Arial") << "LA4" << QRect(216, 712, 82, 18) << "Liberation Sans" << 13;
    QTest::newRow("Memo1") << "Memo1" << QRect(656, 32, 321, 513) << "Liberation Sans" << 13;
}

void TestWindow::controlsAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    TForm1 form;
    const QHash<QString, QWidget*> byName = {
        {"Image1", form.Image1}, {"BtDibu", form.BtDibu}, {"BtSale", form.BtSale}, {"SpinEdit1", form.SpinEdit1},
        {"SpEd7A", form.SpEd7A}, {"LbEsc", form.LbEsc},   {"LA4", form.LA4},       {"Memo1", form.Memo1}};
    QWidget* w = byName.value(name);
    QVERIFY(w);
    // Labels grow to fit their text, as auto-sized labels do; nothing moves.
    QCOMPARE(w->pos(), geometry.topLeft());
    QCOMPARE(w->height(), geometry.height());
    if (qobject_cast<QLabel*>(w))
        QVERIFY(w->width() >= geometry.width() && w->width() <= geometry.width() + 6);
    else
        QCOMPARE(w->width(), geometry.width());
    if (!family.isEmpty()) {
        QCOMPARE(QFontInfo(w->font()).family(), family);
        QCOMPARE(QFontInfo(w->font()).pixelSize(), pixelSize);
    }
}

void TestWindow::focusStartsOnTheFirstButton()
{
    ShownForm s;
    QVERIFY(QTest::qWaitForWindowActive(&s.form));
    QCOMPARE(QApplication::focusWidget(), s.form.BtDibu);
}

void TestWindow::tabOrder()
{
    ShownForm s;
    TForm1& f = s.form;
    QVERIFY(QTest::qWaitForWindowActive(&f));
    const QList<QWidget*> order = {f.BtDibu, f.BtSale, f.BtDibu2, f.BtBorra, f.BtSuma, f.SpinEdit1,
                                   f.SpEd2F, f.SpEd3F,  f.SpEd4F,  f.SpEd5F,  f.SpEd6F, f.SpEd7F,
                                   f.SpEd2A, f.SpEd3A,  f.SpEd4A,  f.SpEd5A,  f.SpEd6A, f.SpEd7A,
                                   f.BtInfo};
    for (int lap = 0; lap < 2; ++lap) {
        for (QWidget* w : order) {
            QCOMPARE(QApplication::focusWidget(), w);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
    }
    // The help text joins the tab order only while it is shown.
    f.Memo1->show();
    f.BtInfo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.BtInfo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.Memo1);
    QTest::keyClick(f.Memo1, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.BtInfo);
}

void TestWindow::enterAndSpaceClick_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestWindow::enterAndSpaceClick()
{
    QFETCH(int, key);
    ShownForm s;
    QVERIFY(QTest::qWaitForWindowActive(&s.form));
    const TCanvas& c = s.form.Image1->Canvas();
    QCOMPARE(c.pixel(243, 10), clGreen);   // the 90-degree grid line
    QTest::keyClick(s.form.BtDibu, Qt::Key(key));
    QTRY_COMPARE(c.pixel(243, 10), clRed);   // the fundamental's peak
}

void TestWindow::leaving_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("click on Salir") << "click";
    QTest::newRow("Alt+S") << "alt-s";
    QTest::newRow("Alt+S from a box") << "alt-s in a box";
    QTest::newRow("S while a button has the focus") << "s";
    QTest::newRow("Shift+S likewise") << "shift-s";
    QTest::newRow("Space on the focused Salir") << "space";
    QTest::newRow("close box") << "close";
}

void TestWindow::leaving()
{
    QFETCH(QString, how);
    ShownForm s;
    TForm1* f = &s.form;
    QVERIFY(QTest::qWaitForWindowActive(f));
    if (how == "click") {
        QTest::mouseClick(f->BtSale, Qt::LeftButton);
    } else if (how == "alt-s") {
        QTest::keyClick(f, Qt::Key_S, Qt::AltModifier);
    } else if (how == "alt-s in a box") {
        f->SpEd5F->setFocus();
        QTest::keyClick(f->SpEd5F, Qt::Key_S, Qt::AltModifier);
    } else if (how == "s") {
        f->BtBorra->setFocus();
        QTest::keyClick(f->BtBorra, Qt::Key_S);
    } else if (how == "shift-s") {
        f->BtDibu2->setFocus();
        QTest::keyClick(f->BtDibu2, Qt::Key_S, Qt::ShiftModifier);
    } else if (how == "space") {
        f->BtSale->setFocus();
        QTest::keyClick(f->BtSale, Qt::Key_Space);
    } else {
        // What a window manager's close box sends.
        QCloseEvent close;
        QApplication::sendEvent(f->windowHandle(), &close);
    }
    // Closing the only window ends the event loop; the real program's exit
    // code is checked under X.
    QTRY_VERIFY(!f->isVisible());
}

void TestWindow::letterSInABoxDoesNotLeave()
{
    ShownForm s;
    QVERIFY(QTest::qWaitForWindowActive(&s.form));
    s.form.SpEd3F->setFocus();
    QTest::keyClick(s.form.SpEd3F, Qt::Key_S);
    QTest::qWait(250);   // longer than a mnemonic's animated click
    QVERIFY(s.form.isVisible());
    QCOMPARE(s.form.SpEd3F->text(), QStringLiteral("0"));
}

void TestWindow::smallWindowScrolls()
{
    ShownForm s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.form));
    const QRect before = s.form.BtSale->geometry();
    s.form.resize(600, 400);
    QTRY_VERIFY(s.form.horizontalScrollBar()->isVisible());
    QVERIFY(s.form.verticalScrollBar()->isVisible());
    QCOMPARE(s.form.BtSale->geometry(), before);
    QCOMPARE(s.form.Image1->size(), QSize(973, 600));
}

void TestWindow::startsInsideTheScreen_data()
{
    // Available areas in logical pixels: a screen of 1920 x 1080 at scale
    // factor 1.5 offers 1280 x 720.
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("frame");
    QTest::newRow("800 x 600") << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
    QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 768);
    QTest::newRow("1366 x 768") << QRect(0, 0, 1366, 768) << QRect(180, 0, 1047, 768);
    QTest::newRow("1366 x 768, panel below") << QRect(0, 0, 1366, 736) << QRect(180, 0, 1047, 736);
    QTest::newRow("1366 x 768, panels left and above") << QRect(64, 32, 1302, 736) << QRect(180, 32, 1047, 736);
    QTest::newRow("1024 x 768, dock on the left") << QRect(48, 0, 976, 768) << QRect(48, 0, 976, 768);
    QTest::newRow("1920 x 1080 at 1.5") << QRect(0, 0, 1280, 720) << QRect(180, 0, 1047, 720);
    QTest::newRow("1280 x 1024, where it fits") << QRect(0, 0, 1280, 1024) << QRect(180, 112, 1047, 780);
    QTest::newRow("exactly the stored frame") << QRect(180, 112, 1047, 780) << QRect(180, 112, 1047, 780);
}

void TestWindow::startsInsideTheScreen()
{
    QFETCH(QRect, available);
    QFETCH(QRect, frame);
    const TFormSettings& stored = TForm1::StoredSettings();
    QCOMPARE(TForm::FitFrame(QRect(stored.left, stored.top, stored.outerWidth, stored.outerHeight), available),
             frame);

    TForm1 form;
    form.PlaceFrame(frame, layout::kDecorations);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(available.contains(QRect(form.pos(), form.size().grownBy(layout::kDecorations))));
    // Each scroll bar shows exactly when the client area is smaller than
    // the controls' extent that way.
    const QSize extent = form.Client()->size();
    QCOMPARE(form.horizontalScrollBar()->isVisible(), form.viewport()->width() < extent.width());
    QCOMPARE(form.verticalScrollBar()->isVisible(), form.viewport()->height() < extent.height());
    const bool fits = form.size().width() >= extent.width() && form.size().height() >= extent.height();
    QCOMPARE(form.horizontalScrollBar()->isVisible() || form.verticalScrollBar()->isVisible(), !fits);
    // Scrolled to its end, the far corner of the controls is in view.
    form.horizontalScrollBar()->setValue(form.horizontalScrollBar()->maximum());
    form.verticalScrollBar()->setValue(form.verticalScrollBar()->maximum());
    const QPoint corner = form.Client()->mapTo(form.viewport(), QPoint(extent.width() - 1, extent.height() - 1));
    QVERIFY(form.viewport()->rect().contains(corner));
}

void TestWindow::startsOnItsScreen()
{
    // The suite runs this on screens of other sizes too.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const TFormSettings& stored = TForm1::StoredSettings();
    const QRect storedFrame(stored.left, stored.top, stored.outerWidth, stored.outerHeight);
    ShownForm s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.form));
    const QRect frame(s.form.pos(), s.form.size().grownBy(layout::kDecorations));
    QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                                                        .arg(frame.x()).arg(frame.y()).arg(frame.width())
                                                        .arg(frame.height()).arg(available.width())
                                                        .arg(available.height())));
    if (available.contains(storedFrame))
        QCOMPARE(frame, storedFrame);
    else
        QVERIFY(frame.width() == available.width() || frame.height() == available.height());
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
