// The main window as a user meets it: start values, focus, keyboard, leaving.
#include "platform/Zoom.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Drives the main form with simulated keys, clicks and resizes, and checks start values, geometry,
// focus, leaving, zoom and start position. Tests that send input build a ShownForm, which asks for
// the form to be shown and activated, and then wait for exposure or activation, since the window
// system grants either one later. The layout checks share misplaced(), which takes the form's own
// zoom, gets the expected places from placesAt() and describes the first mismatch, or gives an
// empty string when there is none.
struct ShownForm {
    TForm1 form;
    ShownForm()
    {
        form.show();
        form.activateWindow();
    }
};

// Where the stored layout puts each control at zoom z, by name.
QHash<QString, QRect> placesAt(double z)
{
    QHash<QString, QRect> places;
    for (const TControlRow<TForm1>& row : TForm1::StoredLayout())
        places.insert(QString::fromLatin1(row.name), zoom::scaled(QRect(row.left, row.top, row.width, row.height), z));
    return places;
}

// Every control where the layout times the form's zoom puts it (labels grow
// to their captions), every font at its size times the zoom, no scroll bar,
// and the client the design times the zoom, centred in the window.
QString misplaced(const TForm1& form)
{
    // The result is a text because QVERIFY ends in a bare return, which a function with a result
    // cannot use; callers hand the text to QVERIFY2 as the failure message.
    const double z = form.Zoom();
    const QHash<QString, QRect> places = placesAt(z);
    // isVisible() is false for every child of a form that is not shown, so call this function only
    // after show().
    if (form.horizontalScrollBar()->isVisible() || form.verticalScrollBar()->isVisible())
        return QStringLiteral("a scroll bar shows");
    const QSize client = zoom::scaled(form.Design(), z);
    if (form.Client()->size() != client)
        return QStringLiteral("the client is not the design at zoom %1").arg(z);
    // The spare bands on either side differ by a pixel of rounding at most.
    const QPoint at = form.Client()->pos();
    const QSize band = form.size() - client;
    // Twice the offset less the whole band is the left band less the right one, so odd bands need
    // no halving. A band of 13 passes with 6 or 7 pixels before the client (12 - 13, 14 - 13) and
    // fails with 5 (10 - 13).
    if (std::abs(2 * at.x() - band.width()) > 1 || std::abs(2 * at.y() - band.height()) > 1)
        return QStringLiteral("the client at %1,%2 in %3x%4, not centred").arg(at.x()).arg(at.y())
            .arg(form.width()).arg(form.height());
    // Direct children only: the geometry of a widget nested in a control is relative to that
    // control, while the layout's places are relative to the client.
    for (QWidget* w : form.Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A control whose name has no row gets a null rectangle at 0,0 here, so it is reported
        // unless it happens to lie there.
        const QRect want = places.value(w->objectName());
        const QRect got = w->geometry();
        const bool label = qobject_cast<QLabel*>(w);
        // Below zoom 1 a caption's rounded font may need a pixel more height too.
        const bool fits = label ? got.width() >= want.width() && got.height() >= want.height()
                                : got.size() == want.size();
        // The top left corner must match exactly for labels as well; their freedom is to grow
        // right and down.
        if (got.topLeft() != want.topLeft() || !fits)
            return QStringLiteral("%1 at %2,%3 %4x%5").arg(w->objectName()).arg(got.x()).arg(got.y())
                .arg(got.width()).arg(got.height());
    }
    // Three controls stand for the three stored sizes 13, 11 and 16. QFontInfo gives the size of
    // the font really used, not the one requested.
    if (QFontInfo(form.BtDibu->font()).pixelSize() != zoom::scaled(13, z) ||
        QFontInfo(form.SpEd7A->font()).pixelSize() != zoom::scaled(11, z) ||
        QFontInfo(form.SpinEdit1->font()).pixelSize() != zoom::scaled(16, z))
        return QStringLiteral("a font not at zoom %1").arg(z);
    const int arrow = form.SpEd3A->upButton()->width();
    if (arrow != zoom::scaled(15, z))
        return QStringLiteral("arrows %1 wide").arg(arrow);
    return {};
}

} // namespace

// Each test builds its own form, so none depends on what another left behind. A slot ending in
// _data fills the table for the slot of the same name, which then runs once for each row.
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
    void smallWindowZoomsOut_data();
    void smallWindowZoomsOut();
    void zoomItems_data();
    void zoomItems();
    void fullScreenAndBack();
    void startsInsideTheScreen_data();
    void startsInsideTheScreen();
    void startsOnItsScreen();
};

void TestWindow::windowSettings()
{
    ShownForm s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.form));
    QCOMPARE(s.form.windowTitle(), QStringLiteral(" VELMORA"));
    // Holds on a screen that can take the whole stored frame; startsOnItsScreen() handles smaller
    // ones.
    QCOMPARE(s.form.pos(), QPoint(180, 112));
    QCOMPARE(s.form.palette().color(QPalette::Window), QColor(192, 220, 192));
    QVERIFY(!s.form.windowIcon().isNull());
    // The client holds every control without scroll bars at the stored size.
    QVERIFY(!s.form.horizontalScrollBar()->isVisible());
    QVERIFY(!s.form.verticalScrollBar()->isVisible());
    // findChildren() counts hidden children too, so this is the number of controls the client
    // owns, not the number on view.
    QCOMPARE(s.form.Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 43);
}

void TestWindow::startValues()
{
    // The form is not shown, so these values must be in place as soon as the constructor returns.
    TForm1 form;
    QCOMPARE(form.SpinEdit1->text(), QStringLiteral("100"));
    for (TSpinEdit* box : {form.SpEd2A, form.SpEd3A, form.SpEd4A, form.SpEd5A, form.SpEd6A, form.SpEd7A,
                           form.SpEd2F, form.SpEd3F, form.SpEd4F, form.SpEd5F, form.SpEd6F, form.SpEd7F})
        QCOMPARE(box->text(), QStringLiteral("0"));
    // isHidden() tells whether Memo1 itself was hidden. isVisible() would be false for every
    // control here, because the form is not on screen.
    QVERIFY(form.Memo1->isHidden());
    // text() keeps the ampersand, which makes S the mnemonic behind the Alt+S that leaving()
    // presses.
    QCOMPARE(form.BtSale->text(), QStringLiteral("&Salir"));
    QCOMPARE(form.LA2->text(), QStringLiteral("2\u00BA Arm\u00F3nico"));
    QCOMPARE(form.BtInfo->text(), QStringLiteral("Informaci\u00F3n"));
}

void TestWindow::closeGlyphComesWithTheFirstFrame()
{
    TForm1 form;
    // The icon must still be missing after construction; otherwise the wait below would pass
    // without showing that the form's appearance brings it.
    QVERIFY(form.BtSale->icon().isNull());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(!form.BtSale->icon().isNull());
    // Another button stays without an icon, so the glyph belongs to BtSale and is not handed to
    // buttons in general.
    QVERIFY(form.BtDibu->icon().isNull());
}

void TestWindow::controlsAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    // An empty family makes the test skip both font checks, so the 0 is not compared.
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
    // The rows carry names only. A new row needs its control entered here too, or the QVERIFY
    // below stops it.
    const QHash<QString, QWidget*> byName = {
        {"Image1", form.Image1}, {"BtDibu", form.BtDibu}, {"BtSale", form.BtSale}, {"SpinEdit1", form.SpinEdit1},
        {"SpEd7A", form.SpEd7A}, {"LbEsc", form.LbEsc},   {"LA4", form.LA4},       {"Memo1", form.Memo1}};
    QWidget* w = byName.value(name);
    QVERIFY(w);
    // Labels grow to fit their text, as auto-sized labels do; nothing moves.
    QCOMPARE(w->pos(), geometry.topLeft());
    // Height is exact for labels as well, at the stored size. misplaced() has to be looser because
    // it also measures smaller zooms.
    QCOMPARE(w->height(), geometry.height());
    // Six pixels are the limit of a label's growth: LbEsc, stored 71 wide, passes from 71 to 77.
    if (qobject_cast<QLabel*>(w))
        QVERIFY(w->width() >= geometry.width() && w->width() <= geometry.width() + 6);
    else
        QCOMPARE(w->width(), geometry.width());
    if (!family.isEmpty()) {
        // QFontInfo names the font that was found, not the one asked for, so these rows need
        // Liberation Sans and DejaVu Sans installed.
        QCOMPARE(QFontInfo(w->font()).family(), family);
        QCOMPARE(QFontInfo(w->font()).pixelSize(), pixelSize);
    }
}

void TestWindow::focusStartsOnTheFirstButton()
{
    ShownForm s;
    // focusWidget() has nothing to report until the form is active, so the wait must come first.
    QVERIFY(QTest::qWaitForWindowActive(&s.form));
    QCOMPARE(QApplication::focusWidget(), s.form.BtDibu);
}

void TestWindow::tabOrder()
{
    ShownForm s;
    TForm1& f = s.form;
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // The order is not that of the columns on screen or of the names: BtSale comes second, and the
    // boxes ending in F come before those ending in A.
    const QList<QWidget*> order = {f.BtDibu, f.BtSale, f.BtDibu2, f.BtBorra, f.BtSuma, f.SpinEdit1,
                                   f.SpEd2F, f.SpEd3F,  f.SpEd4F,  f.SpEd5F,  f.SpEd6F, f.SpEd7F,
                                   f.SpEd2A, f.SpEd3A,  f.SpEd4A,  f.SpEd5A,  f.SpEd6A, f.SpEd7A,
                                   f.BtInfo};
    // The second lap proves that Tab on BtInfo, the last control, wraps round to BtDibu, and that
    // the hidden Memo1 is passed over.
    for (int lap = 0; lap < 2; ++lap) {
        for (QWidget* w : order) {
            QCOMPARE(QApplication::focusWidget(), w);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
    }
    // The help text joins the tab order only while it is shown.
    f.Memo1->show();
    // After two laps the focus is back on BtDibu, so it is put on Memo1's neighbour by hand.
    f.BtInfo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.BtInfo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.Memo1);
    // Qt reports Shift+Tab as the key Backtab with Shift still held.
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
    // Checked before the key is sent, so that red afterwards can come only from this click. Column
    // 243 is 90 degrees at 2.7 columns a degree.
    QCOMPARE(c.pixel(243, 10), clGreen);   // the 90-degree grid line
    QTest::keyClick(s.form.BtDibu, Qt::Key(key));
    // Polled, since a button may act on a key a little after the event itself.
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
    // The last check reads the form after it has closed, so closing must hide the form and not
    // delete it; s owns it on the stack.
    TForm1* f = &s.form;
    QVERIFY(QTest::qWaitForWindowActive(f));
    // "close" has no branch of its own: any name not listed ends in the last else, so a new way of
    // leaving needs both a row and a branch.
    if (how == "click") {
        QTest::mouseClick(f->BtSale, Qt::LeftButton);
    } else if (how == "alt-s") {
        QTest::keyClick(f, Qt::Key_S, Qt::AltModifier);
    } else if (how == "alt-s in a box") {
        f->SpEd5F->setFocus();
        QTest::keyClick(f->SpEd5F, Qt::Key_S, Qt::AltModifier);
    } else if (how == "s") {
        // A bare letter works as a mnemonic here because a button does not take typed text;
        // letterSInABoxDoesNotLeave() is the counterpart.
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
        // Sent to the window handle, not the widget, so the request takes the same way in as one
        // from the platform.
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
    // Looked at once, after the fixed wait: polling for a form that is still visible would succeed
    // immediately and miss a late close.
    QVERIFY(s.form.isVisible());
    QCOMPARE(s.form.SpEd3F->text(), QStringLiteral("0"));
}

void TestWindow::smallWindowZoomsOut_data()
{
    QTest::addColumn<QSize>("size");
    // The design is 1039 wide, so this is a zoom of about 0.8. In the next row the width decides,
    // 700 / 1039 or about 0.67; in the one after it the width would allow 1 and the height
    // decides.
    QTest::newRow("smaller, the stored proportions") << QSize(831, 602);
    QTest::newRow("narrow: a band above and below") << QSize(700, 700);
    QTest::newRow("low: a band left and right") << QSize(1039, 500);
    QTest::newRow("below the least zoom") << QSize(300, 200);
}

void TestWindow::smallWindowZoomsOut()
{
    QFETCH(QSize, size);
    ShownForm s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.form));
    // copy() makes a snapshot with its own pixels, independent of anything drawn on the canvas
    // later.
    const QImage surface = s.form.Image1->Canvas().image().copy();
    s.form.resize(size);
    QTRY_VERIFY(s.form.Zoom() < 1.0);
    // Measured from the size the form really has, not the one asked for: the 300 x 200 row is held
    // at the window's minimum.
    QCOMPARE(s.form.Zoom(), zoom::fitting(s.form.Design(), s.form.size()));
    const QString wrong = misplaced(s.form);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // The window is never smaller than the least zoom needs.
    QVERIFY(s.form.width() >= zoom::scaled(s.form.Design(), zoom::kMinimum).width());
    // The surface and so every export keep their pixels.
    QCOMPARE(s.form.Image1->Canvas().image(), surface);
}

void TestWindow::zoomItems_data()
{
    // The offscreen screen is 1280 x 1024: with the expected frame the
    // window fits up to a zoom of 1272 / 1039.
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<double>("zoom");
    const auto ctrl = Qt::ControlModifier;
    using Keys = QList<QKeyCombination>;
    QTest::newRow("Ampliar") << Keys{ctrl | Qt::Key_Plus} << 1.1;
    QTest::newRow("Ampliar as Ctrl+=") << Keys{ctrl | Qt::Key_Equal} << 1.1;
    // -1: the largest zoom at which the frame fits the screen.
    QTest::newRow("Ampliar twice stops where the screen ends") << Keys{ctrl | Qt::Key_Plus, ctrl | Qt::Key_Plus} << -1.0;
    QTest::newRow("Reducir") << Keys{ctrl | Qt::Key_Minus} << 0.9;
    // Parentheses, not braces: this builds seven copies of one key. The presses left over after
    // the least zoom must change nothing.
    QTest::newRow("Reducir to the least and past it")
        << Keys(7, ctrl | Qt::Key_Minus) << zoom::kMinimum;
    // Two steps down and one up leave the zoom short of 1, so it takes the last shortcut to
    // restore it.
    QTest::newRow("Tama\u00F1o original after both")
        << Keys{ctrl | Qt::Key_Minus, ctrl | Qt::Key_Minus, ctrl | Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_0}
        << 1.0;
}

void TestWindow::zoomItems()
{
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(double, zoom);
    ShownForm s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.form));
    const QImage surface = s.form.Image1->Canvas().image().copy();
    // The shortcuts work from a box too, and reach no box.
    s.form.SpEd4F->setFocus();
    for (QKeyCombination k : keys)
        QTest::keyClick(s.form.SpEd4F, k.key(), k.keyboardModifiers());
    // The -1 row has no number to compare with. It takes the zoom reached and judges it by the
    // frame: inside the available area, past the first step of 1.1, and within a pixel of filling
    // the width or the height.
    if (zoom < 0) {
        zoom = s.form.Zoom();
        const QRect available = s.form.screen()->availableGeometry();
        QTRY_VERIFY(available.contains(s.form.frameGeometry()));
        QVERIFY(zoom > 1.1);
        QVERIFY(s.form.frameGeometry().width() >= available.width() - 1 ||
                s.form.frameGeometry().height() >= available.height() - 1);
    }
    QCOMPARE(s.form.Zoom(), zoom);
    // The new zoom is there at once, but the window system may grant the matching window size
    // later, hence the polling.
    QTRY_COMPARE(s.form.size(), zoom::scaled(s.form.Design(), zoom));
    const QString wrong = misplaced(s.form);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QCOMPARE(s.form.SpEd4F->text(), QStringLiteral("0"));
    QCOMPARE(s.form.Image1->Canvas().image(), surface);
    // A box still draws the sum at any zoom.
    QTest::keyClick(s.form.SpEd4F, Qt::Key_Up);
    QCOMPARE(s.form.SpEd4F->text(), QStringLiteral("1"));
    // A change in any box redraws the sum. With the boxes SpEd2A to SpEd7A at 0 that is the
    // fundamental alone, drawn where the surface had only the grid.
    QVERIFY(s.form.Image1->Canvas().image() != surface);
    QCOMPARE(s.form.Image1->Canvas().image().size(), QSize(973, 600));
}

void TestWindow::fullScreenAndBack()
{
    ShownForm s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.form));
    QTest::keyClick(&s.form, Qt::Key_F11);
    QTRY_VERIFY(s.form.isFullScreen());
    // geometry(), not availableGeometry(), because a full screen window covers panels and docks
    // too.
    const QSize screen = s.form.screen()->geometry().size();
    QTRY_COMPARE(s.form.size(), screen);
    QCOMPARE(s.form.Zoom(), zoom::fitting(s.form.Design(), screen));
    QString wrong = misplaced(s.form);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // Full screen may enlarge past 1 until one side is filled: on 1280 x 1024 the width decides,
    // at 1280 / 1039 or about 1.23.
    QVERIFY(s.form.Client()->width() == screen.width() || s.form.Client()->height() == screen.height());
    // The zoom items leave a full screen as it is.
    QTest::keyClick(&s.form, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(s.form.size(), screen);
    QTest::keyClick(&s.form, Qt::Key_F11);
    QTRY_VERIFY(!s.form.isFullScreen());
    // Leaving full screen must bring back the zoom of 1 the form had before; the resize may arrive
    // after the state has changed.
    QTRY_COMPARE(s.form.Zoom(), 1.0);
    wrong = misplaced(s.form);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestWindow::startsInsideTheScreen_data()
{
    // Available areas in logical pixels: a screen of 1920 x 1080 at scale
    // factor 1.5 offers 1280 x 720.
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("frame");
    QTest::newRow("800 x 600") << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
    // Smaller than the stored 1047 x 780 both ways, so the frame becomes the whole area.
    QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 768);
    // Each direction is fitted by itself. Across, 180 + 1047 = 1227 lies within 1366 and stays;
    // down, 780 exceeds 768, so the top moves to 0 and the height is cut.
    QTest::newRow("1366 x 768") << QRect(0, 0, 1366, 768) << QRect(180, 0, 1047, 768);
    QTest::newRow("1366 x 768, panel below") << QRect(0, 0, 1366, 736) << QRect(180, 0, 1047, 736);
    QTest::newRow("1366 x 768, panels left and above") << QRect(64, 32, 1302, 736) << QRect(180, 32, 1047, 736);
    // The area does not start at 0: the frame moves to the dock's edge at 48 and takes the 976
    // pixels beside it.
    QTest::newRow("1024 x 768, dock on the left") << QRect(48, 0, 976, 768) << QRect(48, 0, 976, 768);
    QTest::newRow("1920 x 1080 at 1.5") << QRect(0, 0, 1280, 720) << QRect(180, 0, 1047, 720);
    QTest::newRow("1280 x 1024, where it fits") << QRect(0, 0, 1280, 1024) << QRect(180, 112, 1047, 780);
    // The boundary case: an area exactly as large as the frame counts as holding it, and nothing
    // moves.
    QTest::newRow("exactly the stored frame") << QRect(180, 112, 1047, 780) << QRect(180, 112, 1047, 780);
}

void TestWindow::startsInsideTheScreen()
{
    QFETCH(QRect, available);
    QFETCH(QRect, frame);
    const TFormSettings& stored = TForm1::StoredSettings();
    // FitFrame() takes the area as an argument, so screens of any size can be tried without having
    // one.
    QCOMPARE(TForm::FitFrame(QRect(stored.left, stored.top, stored.outerWidth, stored.outerHeight), available),
             frame);

    TForm1 form;
    // The expected frame is imposed directly, so the form is laid out as on the row's screen
    // whatever the real one is.
    form.PlaceFrame(frame, layout::kDecorations);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The expected decorations are added by hand, as the offscreen platform draws no frame that
    // could be measured.
    QVERIFY(available.contains(QRect(form.pos(), form.size().grownBy(layout::kDecorations))));
    // No scroll bar: the zoom that the frame gives draws every control
    // inside it, as large as it allows one way.
    QCOMPARE(form.Zoom(), std::min(1.0, zoom::fitting(form.Design(), frame.size().shrunkBy(layout::kDecorations))));
    const QString wrong = misplaced(form);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    const QSize client = form.Client()->size();
    QVERIFY(client.width() == form.width() || client.height() == form.height());
    // isVisibleTo() leaves out Memo1, hidden at the start. mapTo() adds the client's offset in the
    // window, without which a centring band would be ignored.
    for (QWidget* w : form.Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(&form))
            QVERIFY2(form.rect().contains(QRect(w->mapTo(&form, QPoint(0, 0)), w->size())), qPrintable(w->objectName()));
}

void TestWindow::startsOnItsScreen()
{
    // The suite runs this on screens of other sizes too.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const TFormSettings& stored = TForm1::StoredSettings();
    const QRect storedFrame(stored.left, stored.top, stored.outerWidth, stored.outerHeight);
    ShownForm s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.form));
    // The frame the platform really gives: none offscreen.
    const QRect frame = s.form.frameGeometry();
    QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                                                        .arg(frame.x()).arg(frame.y()).arg(frame.width())
                                                        .arg(frame.height()).arg(available.width())
                                                        .arg(available.height())));
    // The branch depends on the screen the suite runs on. At 1280 x 1024 the stored frame, ending
    // at 1227 across and 892 down, fits and must be untouched.
    if (available.contains(storedFrame)) {
        QCOMPARE(s.form.pos(), storedFrame.topLeft());
        QCOMPARE(s.form.Zoom(), 1.0);
    } else {
        // Moved in, at the largest zoom that fits, which is never above 1.
        QVERIFY(s.form.Zoom() == 1.0 || frame.width() == available.width() || frame.height() == available.height());
    }
    const QString wrong = misplaced(s.form);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// Widgets need a QApplication, which this main creates before any slot runs.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
