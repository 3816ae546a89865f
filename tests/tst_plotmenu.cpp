// The plot's menu as a user meets it: the examples, the copies to the
// clipboard, the exports through the real save dialog, and the shortcuts
// from a focused button and from a box.
#include "CoreTypes.h"
#include "DialogScript.h"
#include "PlotProbe.h"
#include "export/Csv.h"
#include "export/Formula.h"
#include "setup/Examples.h"
#include "window/SetupBoxes.h"
#include "window/Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/fsuid.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

// Drives a real TForm1 with key and mouse events and checks what comes out: box texts, canvas
// pixels, the clipboard and files in a temporary folder. Each slot builds its own form, so the
// state shared between slots is the clipboard, which init clears. A file dialog holds up the key
// click that opens it, so a DialogScript with the answers has to exist before that click, and a
// FolderWatch has to be running before the write it judges. DrawCounter wraps the canvas's change
// handler to show an example costs one redraw, not one per box.
Q_DECLARE_METATYPE(setup::Setup)

namespace {

// Found by object name, so renaming the menu makes this null. itemsInOrder is the test that checks
// the pointer; the others use it directly.
QMenu* plotMenu(TForm1& form) { return form.findChild<QMenu*>(QStringLiteral("PlotMenu")); }

// Every drawing operation on the plot, counted: one redraw of the sum is as
// many operations as a click on BtSuma makes.
struct DrawCounter {
    // A reference into the form, so the form has to outlive the counter. Declaring the counter
    // after the form gives that order of destruction.
    TCanvas& canvas;
    // The handler the form had installed, copied before it is replaced, so that redraws still
    // reach it and the destructor can put it back.
    std::function<void()> original;
    int operations = 0;
    explicit DrawCounter(TForm1& form) : canvas(form.Image1->Canvas()), original(canvas.OnChange)
    {
        // The handler captures this, so a counter must stay where it was built: a copy would leave
        // the canvas counting into the first object. The original is called without a test, so the
        // canvas needs a handler already set.
        canvas.OnChange = [this] {
            ++operations;
            original();
        };
    }
    // Without this the canvas would keep a handler pointing at a destroyed counter.
    ~DrawCounter() { canvas.OnChange = original; }
};

// Measures the cost of one sum on a fresh form, so the expected number follows the drawing code
// and is not a constant to be kept up to date.
int operationsOfOneSum()
{
    TForm1 form;
    // The first erase draws the grid and keeps it; later ones put it back.
    form.BtSuma->click();
    // Placed between the two clicks, so that the dearer first erase is left out of the count.
    DrawCounter counter(form);
    form.BtSuma->click();
    return counter.operations;
}

// An unreadable file gives a marker text and not an empty array, so a comparison can tell it from
// a file that exists and is empty.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failure here leaves only this helper; the calling test is marked as failed but runs on.
    // The file is flushed and closed when f goes out of scope, before the caller continues.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The file-system events on one name in a folder while a step runs.
struct FolderWatch {
    // Non-blocking, so that reading an empty queue returns at once instead of waiting for an event
    // that may never come.
    int fd = inotify_init1(IN_NONBLOCK);
    explicit FolderWatch(const QString& folder)
    {
        // The watch is on the folder, not on the file: the file need not exist yet, and each event
        // carries the name it happened to. Data written under a temporary name is therefore
        // reported under that name and not held against the final one.
        inotify_add_watch(fd, QFile::encodeName(folder).constData(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    // Closing the descriptor also removes the watch.
    ~FolderWatch() { close(fd); }
    // Whether the file came into the folder only complete, by a link or a
    // rename, and was never written through its own name.
    bool appearedOnlyWhole(const QString& name)
    {
        // The events are consumed by this call, so a second call judges only what happened since.
        // A file written aside and renamed gives IN_MOVED_TO on its name, hence true; one opened
        // and written in place gives IN_CREATE, then IN_MODIFY, hence false.
        bool appeared = false;
        for (const auto& [mask, file] : events()) {
            if (file != name)
                continue;
            // One write through the final name settles it, whatever came before or follows: a
            // reader could have met a half-written file.
            if (mask & (IN_MODIFY | IN_CLOSE_WRITE))
                return false;
            appeared |= bool(mask & (IN_CREATE | IN_MOVED_TO));
        }
        // Still false if the name never turned up, so an export that wrote nothing fails as well.
        return appeared;
    }
    QList<std::pair<std::uint32_t, QString>> events()
    {
        QList<std::pair<std::uint32_t, QString>> out;
        // Aligned because the bytes are read in place as inotify_event records.
        alignas(inotify_event) char buffer[8192];
        // Ends when read returns -1 on the drained queue. Each read delivers whole records only,
        // so none is split between two rounds.
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                // A length of zero means the event has no name, as for one on the folder itself;
                // reading e->name then would run into the next record.
                out.append({e->mask, e->len ? QString::fromLocal8Bit(e->name) : QString()});
                // Records vary in length: the name follows the header, padded with zeros, and len
                // counts the padding. With a 16-byte header and a 10-letter name padded to 16
                // bytes, the next record starts 32 bytes on.
                p += sizeof(inotify_event) + e->len;
            }
        }
        return out;
    }
};

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot once for each row of the
// slot with the same name and _data.
class TestPlotMenu : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so a text or picture left by an earlier one cannot
    // satisfy a clipboard check.
    void init() { QGuiApplication::clipboard()->clear(); }
    void itemsInOrder();
    void examples_data();
    void examples();
    void exampleKeepsFocusAndPanel();
    void opensOnRightClickAndF10();
    void openingKeepsATypedValue();
    void copiesToTheClipboard();
    void exportsWriteTheFileWhole_data();
    void exportsWriteTheFileWhole();
    void exportReplacesOnlyAfterConfirmation();
    void exportIntoAReadOnlyFolderReports();
    void shortcutsNeverLeave_data();
    void shortcutsNeverLeave();
    void editingKeysKeepTheirMeaningInABox();
    void ctrlEFromEveryBoxOpensTheDialog();
    void shortcutWhileTheMenuIsOpen_data();
    void shortcutWhileTheMenuIsOpen();
    void tooltipNamesTheMenu();
};

void TestPlotMenu::itemsInOrder()
{
    TForm1 form;
    QMenu* menu = plotMenu(form);
    QVERIFY(menu);
    QCOMPARE(menu->accessibleName(), QStringLiteral("Men\u00FA del gr\u00E1fico"));
    QStringList items;
    // Each entry becomes one string: a separator is "-", an item its caption, a space and its
    // shortcut. An item without a shortcut keeps the space, hence "Ejemplos " in the expected
    // list. toString gives the portable form, so the names of the keys do not depend on the
    // locale.
    for (QAction* a : menu->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text() + u' ' + a->shortcut().toString());
    const QStringList expected{
        "Escuchar la suma Ctrl+R", "-", "Ejemplos ", "-", "Copiar gr\u00E1fico Ctrl+Shift+C",
        "Copiar f\u00F3rmula Ctrl+Shift+F", "-", "Exportar gr\u00E1fico\u2026 Ctrl+E",
        "Exportar datos\u2026 Ctrl+Shift+E", "-", "Exportar para imprimir\u2026 Ctrl+P", "-", "Abrir ajustes\u2026 Ctrl+O", "Guardar ajustes\u2026 Ctrl+S",
        "-", "Ampliar Ctrl++", "Reducir Ctrl+-", "Tama\u00F1o original Ctrl+Shift+0", "Pantalla completa F11",
    };
    QCOMPARE(items, expected);
    QVERIFY(menu->actions().front()->isCheckable());

    // Separators count as actions: 0 is the first item, 1 a separator, 2 the submenu.
    QMenu* examples = menu->actions().at(2)->menu();
    QVERIFY(examples);
    QStringList shown;
    for (QAction* a : examples->actions())
        shown << a->text() + u' ' + a->shortcut().toString();
    QCOMPARE(shown, QStringList({"Onda cuadrada Ctrl+1", "Onda triangular Ctrl+2", "Diente de sierra Ctrl+3",
                                 "Solo la fundamental Ctrl+0"}));
    // Screen readers name the items by their captions.
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(examples)->child(0);
    QVERIFY(item);
    QCOMPARE(item->text(QAccessible::Name), QStringLiteral("Onda cuadrada"));
}

// The names are looked up with exampleNamed and the result is used unchecked, so each has to be a
// name it knows.
void TestPlotMenu::examples_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("name");
    QTest::newRow("Ctrl+1 square") << int(Qt::Key_1) << "square";
    QTest::newRow("Ctrl+2 triangle") << int(Qt::Key_2) << "triangle";
    QTest::newRow("Ctrl+3 sawtooth") << int(Qt::Key_3) << "sawtooth";
    QTest::newRow("Ctrl+0 fundamental") << int(Qt::Key_0) << "fundamental";
}

// Compares two forms: one with the example's numbers typed into its boxes and summed by the
// button, the other given only the shortcut. Boxes, the set-up read back and the whole surface
// have to agree.
void TestPlotMenu::examples()
{
    QFETCH(int, key);
    QFETCH(QString, name);
    const setup::Setup& wanted = setup::exampleNamed(name.toStdString())->setup;

    // The same texts typed by hand, then summed.
    TForm1 byHand;
    byHand.SpinEdit1->setText(QString::number(wanted.scale));
    // The arrays start at the second harmonic, so harmonic k is at index k - 2: 2 is at 0 and 7 at
    // 5. The first harmonic has no box.
    for (int k = 2; k <= 7; ++k) {
        byHand.AmplitudeBox(k)->setText(QString::number(wanted.amplitude[k - 2]));
        byHand.PhaseBox(k)->setText(QString::number(wanted.phase[k - 2]));
    }
    byHand.BtSuma->click();

    TForm1 form;
    // Something else on the plot first, so the example's own redraw shows.
    form.SpEd4A->setText(QStringLiteral("85"));
    form.BtDibu->click();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Counted on a form of its own, so its clicks add nothing to the counter installed below.
    const int oneSum = operationsOfOneSum();
    DrawCounter counter(form);
    QTest::keyClick(form.BtDibu, Qt::Key(key), Qt::ControlModifier);

    // Fails both ways: a redraw for every box that changes gives a larger number, no redraw gives
    // 0.
    QCOMPARE(counter.operations, oneSum);
    QCOMPARE(form.SpinEdit1->text(), QString::number(wanted.scale));
    for (int k = 2; k <= 7; ++k) {
        QCOMPARE(form.AmplitudeBox(k)->text(), QString::number(wanted.amplitude[k - 2]));
        QCOMPARE(form.PhaseBox(k)->text(), QString::number(wanted.phase[k - 2]));
    }
    QCOMPARE(readSetup(form), wanted);
    // Navy is the sum's colour, so a failure here points at the curve. The whole image in the next
    // check also catches anything left of the drawing made before the example.
    QCOMPARE(pixelsOf(form.Image1->Canvas(), clNavy), pixelsOf(byHand.Image1->Canvas(), clNavy));
    QCOMPARE(form.Image1->Canvas().image(), byHand.Image1->Canvas().image());
}

void TestPlotMenu::exampleKeepsFocusAndPanel()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.BtInfo->click();
    form.SpEd5F->setFocus();
    QTRY_VERIFY(form.SpEd5F->hasFocus());
    QTest::keyClick(form.SpEd5F, Qt::Key_3, Qt::ControlModifier);
    // Shows that the sawtooth was really applied; without it the focus and panel checks would pass
    // if the key did nothing.
    QCOMPARE(form.SpEd2F->text(), QStringLiteral("90"));
    QVERIFY(form.SpEd5F->hasFocus());
    QVERIFY(form.Memo1->isVisible());
}

void TestPlotMenu::opensOnRightClickAndF10()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QMenu* menu = plotMenu(form);

    const QPoint at(60, 40);
    // Built by hand with both positions: the local one inside the plot and the same point on the
    // screen, which is where the menu has to open.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, form.Image1->mapToGlobal(at));
    QApplication::sendEvent(form.Image1, &rightClick);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->pos(), form.Image1->mapToGlobal(at));
    // Closed again so that the next visibility check can be met only by F10.
    menu->hide();

    // F10 from a box opens it at the plot's top-left corner.
    form.SpEd3A->setFocus();
    QTRY_VERIFY(form.SpEd3A->hasFocus());
    QTest::keyClick(form.SpEd3A, Qt::Key_F10);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->pos(), form.Image1->mapToGlobal(QPoint(0, 0)));
    menu->hide();

    // A right click elsewhere is not the plot's: the shown panel keeps its own.
    form.BtInfo->click();
    QContextMenuEvent onPanel(QContextMenuEvent::Mouse, QPoint(10, 10), form.Memo1->mapToGlobal(QPoint(10, 10)));
    // Set before the event is sent: should the panel's own menu run an event loop, something has
    // to close it. The popup is looked up when the timer fires and may be absent.
    QTimer::singleShot(200, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    QApplication::sendEvent(form.Memo1->viewport(), &onPanel);
    QVERIFY(!menu->isVisible());
}

void TestPlotMenu::openingKeepsATypedValue()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.SpEd2A->setFocus();
    QTRY_VERIFY(form.SpEd2A->hasFocus());
    QTest::keyClicks(form.SpEd2A, QStringLiteral("150"));
    // The typed digits land after the 0 the box starts with, and the text stays as typed.
    QCOMPARE(form.SpEd2A->text(), QStringLiteral("0150"));
    QTest::keyClick(form.SpEd2A, Qt::Key_F10);
    QTRY_VERIFY(plotMenu(form)->isVisible());
    plotMenu(form)->hide();
    // Tidying the value when the menu takes the focus would turn 0150 into 150.
    QCOMPARE(form.SpEd2A->text(), QStringLiteral("0150"));
}

void TestPlotMenu::copiesToTheClipboard()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::keyClick(form.BtDibu, Qt::Key_1, Qt::ControlModifier);

    QTest::keyClick(form.BtDibu, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QImage copied = QGuiApplication::clipboard()->image();
    // Pixel for pixel the surface, whatever the screen's scale factor.
    QCOMPARE(copied.size(), QSize(973, 600));
    // A ratio other than 1 would make a program that pastes the picture show it at another size.
    QCOMPARE(copied.devicePixelRatio(), 1.0);
    // QImage's comparison also looks at the format, and the clipboard may hand back another one,
    // so the copy is converted to the surface's format first.
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), form.Image1->Canvas().image());

    QTest::keyClick(form.BtDibu, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("y = sen x + 0,33 sen 3x + 0,2 sen 5x + 0,14 sen 7x"));

    // The formula is of the values as the sum reads them, typed ones too.
    form.SpEd3A->setText(QStringLiteral("150"));
    // A lone minus sign is not a number yet. The formula has to take it for the same value as
    // readSetup does.
    form.SpEd4F->setText(QStringLiteral("-"));
    QTest::keyClick(form.BtDibu, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), qText(exporting::formulaOf(readSetup(form))));
    // The check above uses the same functions as the program; this one is independent of them: 150
    // per cent has to come out as 1,5.
    QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("1,5 sen 3x")));
}

void TestPlotMenu::exportsWriteTheFileWhole_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("name");
    QTest::newRow("picture, Ctrl+E") << int(Qt::Key_E) << int(Qt::ControlModifier) << "lesson.png";
    QTest::newRow("data, Ctrl+Shift+E") << int(Qt::Key_E) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                        << "lesson.csv";
}

void TestPlotMenu::exportsWriteTheFileWhole()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::keyClick(form.BtDibu, Qt::Key_3, Qt::ControlModifier);
    // A deep copy, so that no later drawing on the canvas can reach the pixels kept for
    // comparison.
    const QImage before = form.Image1->Canvas().image().copy();

    // Order matters: the folder exists, the watch starts, the answers are laid out, and only then
    // is the key pressed. The script is checked straight after the click, which relies on the
    // click returning once the dialog is closed.
    FolderWatch watch(dir.path());
    DialogScript script({chooseFile(path)});
    QTest::keyClick(form.BtDibu, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(script.done());
    QCOMPARE(script.seen, QStringList{"QFileDialog"});
    const QString suffix = QFileInfo(name).suffix();
    const auto folder = suffix == "png" ? QStandardPaths::PicturesLocation : QStandardPaths::DocumentsLocation;
    // value(0) gives an empty string if no dialog was recorded, so the comparison below fails
    // instead of reading past the list.
    const QString offered = QFileInfo(script.proposed.value(0)).absolutePath();
    QCOMPARE(QFileInfo(script.proposed.value(0)).fileName(), QStringLiteral("velmora.") + suffix);
    // The home folder is accepted too, for a machine where the standard folder cannot be offered.
    QVERIFY2(offered == QStandardPaths::writableLocation(folder) || offered == QDir::homePath(), qPrintable(offered));

    QVERIFY(watch.appearedOnlyWhole(name));
    // Hidden files are listed as well, so a temporary file left beside the export makes this fail.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    // Nothing else changes.
    QCOMPARE(form.Image1->Canvas().image(), before);
    QCOMPARE(form.focusWidget(), form.BtDibu);
}

void TestPlotMenu::exportReplacesOnlyAfterConfirmation()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velmora.csv"));
    writeFile(path, "old\r\n");
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    {
        // Naming an existing file brings up the question; declining it leaves the file dialog to
        // be cancelled too, hence two cancels. Only the first two windows are compared below. The
        // block ends this script before the next one is made.
        DialogScript declined({chooseFile(path), cancel(), cancel()});
        QTest::keyClick(form.BtDibu, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(declined.done());
        QCOMPARE(declined.seen.mid(0, 2), QStringList({"QFileDialog", "QMessageBox"}));
    }
    QCOMPARE(readFile(path), QByteArray("old\r\n"));

    // Window shortcuts work only in the active window, and the closed dialogs may have left the
    // form inactive.
    form.activateWindow();
    QTRY_VERIFY(form.isActiveWindow());
    // Started only now: the events of writeFile above, a write through the final name, would make
    // appearedOnlyWhole return false.
    FolderWatch watch(dir.path());
    DialogScript confirmed({chooseFile(path), confirm()});
    QTest::keyClick(form.BtDibu, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(confirmed.done());
    QVERIFY(watch.appearedOnlyWhole(QStringLiteral("velmora.csv")));
    // No box was touched, so the file has to hold the default set-up.
    QCOMPARE(readFile(path), qBytes(exporting::csvOf(setup::Setup{})));
}

void TestPlotMenu::exportIntoAReadOnlyFolderReports()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("hoja"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/velmora.png");
    writeFile(path, "old picture");
    const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    // A temporary folder is created for its owner alone. Others need to read and pass through it,
    // since the process may act as another user below.
    QVERIFY(QFile::setPermissions(dir.path(), readable));
    // Done after the old file is written. Without the write right on the folder, neither a new
    // file nor a rename over the old one is possible.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    // Root writes anywhere; the file system checks a user's rights only
    // when the process acts as one.
    const uid_t saved = setfsuid(geteuid() == 0 ? 65534 : geteuid());

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The dialog may or may not see the old file to ask before replacing it;
    // either way the write is refused and said so.
    DialogScript script({chooseFile(path), confirm(), confirm()});
    QTest::keyClick(form.BtDibu, Qt::Key_E, Qt::ControlModifier);
    // The identity goes back first, because only the owner may change the rights in the next line,
    // and both come before the checks: a failing check returns at once and would leave the process
    // as the other user.
    setfsuid(saved);
    // Writable again, so that QTemporaryDir can delete what is inside.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY2(!script.messages.isEmpty(), qPrintable(script.seen.join(u' ')));
    // The last message is the report of the failure; an earlier one may be the question about
    // replacing.
    const QString message = script.messages.back();
    QVERIFY2(message.contains(path), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("No se pudo guardar")), qPrintable(message));
    QCOMPARE(readFile(path), QByteArray("old picture"));
    // Neither the old picture is gone nor a partial file left next to it.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"velmora.png"});
}

void TestPlotMenu::shortcutsNeverLeave_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Kept as int, so that ctrl | shift fits the int column without a cast.
    const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl;
    // Not among the shortcuts in itemsInOrder; the form has to stay open for this combination too.
    QTest::newRow("Ctrl+Shift+S") << int(Qt::Key_S) << (ctrl | shift);
    QTest::newRow("Ctrl+1") << int(Qt::Key_1) << ctrl;
    QTest::newRow("Ctrl+0") << int(Qt::Key_0) << ctrl;
    QTest::newRow("Ctrl+Shift+C") << int(Qt::Key_C) << (ctrl | shift);
    QTest::newRow("Ctrl+Shift+F") << int(Qt::Key_F) << (ctrl | shift);
    QTest::newRow("Ctrl+E") << int(Qt::Key_E) << ctrl;
    QTest::newRow("Ctrl+Shift+E") << int(Qt::Key_E) << (ctrl | shift);
    QTest::newRow("Ctrl+O") << int(Qt::Key_O) << ctrl;
    QTest::newRow("Ctrl+R") << int(Qt::Key_R) << ctrl;
    QTest::newRow("F10") << int(Qt::Key_F10) << 0;
    QTest::newRow("Ctrl++") << int(Qt::Key_Plus) << ctrl;
    QTest::newRow("Ctrl+-") << int(Qt::Key_Minus) << ctrl;
    QTest::newRow("Ctrl+Shift+0") << int(Qt::Key_0) << (ctrl | shift);
    QTest::newRow("F11") << int(Qt::Key_F11) << 0;
}

void TestPlotMenu::shortcutsNeverLeave()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // A fresh form for each place, so one round's changes do not reach the next. The names are
    // looked up below and used unchecked, so they have to exist in the client area.
    for (const char* where : {"BtSale", "BtDibu", "SpEd4F"}) {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* focus = form.Client()->findChild<QWidget*>(QString::fromLatin1(where));
        focus->setFocus();
        QTRY_VERIFY(focus->hasFocus());
        // An answer for the keys that open a dialog. Others leave it unused, so done() is not
        // checked here.
        DialogScript script({cancel()});
        // The plot's menu, where the key opens it, is closed once it shows.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        // Repeats, because the moment the popup appears is not known, and it also fires inside an
        // event loop that the key starts.
        closer.start(20);
        QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Until what the key opened is closed, and what it queued has run.
        QTRY_VERIFY(!QApplication::activePopupWidget() && !QApplication::activeModalWidget());
        QCoreApplication::processEvents();
        QVERIFY2(form.isVisible(), where);
    }
}

void TestPlotMenu::editingKeysKeepTheirMeaningInABox()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.SpEd6F->setFocus();
    QTRY_VERIFY(form.SpEd6F->hasFocus());
    form.SpEd6F->setText(QStringLiteral("-45"));

    QTest::keyClick(form.SpEd6F, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(form.SpEd6F->selectedText(), QStringLiteral("-45"));
    QTest::keyClick(form.SpEd6F, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("-45"));
    QTest::keyClick(form.SpEd6F, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(form.SpEd6F->text(), QString());
    QTest::keyClick(form.SpEd6F, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form.SpEd6F->text(), QStringLiteral("-45"));
    // Drops any selection the undo brought back. Otherwise the paste would replace the text and
    // leave -45 instead of -45-45.
    QTest::keyClick(form.SpEd6F, Qt::Key_End);
    QTest::keyClick(form.SpEd6F, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form.SpEd6F->text(), QStringLiteral("-45-45"));
    // None of these was taken by the menu: the plot shows the typed values' sum.
    QCOMPARE(form.SpEd2A->text(), QStringLiteral("0"));
}

void TestPlotMenu::ctrlEFromEveryBoxOpensTheDialog()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The scale box and two for each of six harmonics, 13 in all.
    QList<TSpinEdit*> boxes{form.SpinEdit1};
    for (int k = 2; k <= 7; ++k)
        boxes << form.AmplitudeBox(k) << form.PhaseBox(k);
    for (TSpinEdit* box : boxes) {
        form.activateWindow();
        QTRY_VERIFY(form.isActiveWindow());
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        // With the cursor already at the end, a jump to the end would go unnoticed.
        box->setCursorPosition(0);
        DialogScript script({cancel()});
        QTest::keyClick(box, Qt::Key_E, Qt::ControlModifier);
        QVERIFY2(script.done(), qPrintable(box->objectName()));
        QCOMPARE(script.seen, QStringList{"QFileDialog"});
        // The line edit's own Ctrl+E, the end of the line, did not act.
        QCOMPARE(box->cursorPosition(), 0);
    }
}

// The effect is either the name of an example or one of the words picture, formula and dialog.
void TestPlotMenu::shortcutWhileTheMenuIsOpen_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("effect");
    const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    QTest::newRow("Ctrl+1, an example") << int(Qt::Key_1) << ctrl << "square";
    QTest::newRow("Ctrl+3, an example") << int(Qt::Key_3) << ctrl << "sawtooth";
    QTest::newRow("Ctrl+Shift+C, the picture") << int(Qt::Key_C) << (ctrl | shift) << "picture";
    QTest::newRow("Ctrl+Shift+F, the formula") << int(Qt::Key_F) << (ctrl | shift) << "formula";
    QTest::newRow("Ctrl+E, a dialog") << int(Qt::Key_E) << ctrl << "dialog";
    QTest::newRow("Ctrl+Shift+E, a dialog") << int(Qt::Key_E) << (ctrl | shift) << "dialog";
    QTest::newRow("Ctrl+P, a dialog") << int(Qt::Key_P) << ctrl << "dialog";
    QTest::newRow("Ctrl+O, a dialog") << int(Qt::Key_O) << ctrl << "dialog";
    QTest::newRow("Ctrl+S, a dialog") << int(Qt::Key_S) << ctrl << "dialog";
}

void TestPlotMenu::shortcutWhileTheMenuIsOpen()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, effect);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QMenu* menu = plotMenu(form);
    QTest::keyClick(form.BtDibu, Qt::Key_F10);
    QTRY_VERIFY(menu->isVisible());

    // Starts as true so that the last check passes only if the step ran and found the menu gone.
    bool menuShownUnderDialog = true;
    DialogScript script({[&](QWidget* w) {
        menuShownUnderDialog = menu->isVisible();
        cancel()(w);
    }});
    // Sent to the menu itself, since an open popup is what receives the keyboard.
    QTest::keyClick(menu, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(!menu->isVisible());
    // Null for picture, formula and dialog, which are not examples, so those rows skip this check.
    if (const setup::Example* example = setup::exampleNamed(effect.toStdString()))
        QTRY_COMPARE(readSetup(form), example->setup);
    if (effect == u"picture")
        QTRY_COMPARE(QGuiApplication::clipboard()->image().size(), QSize(973, 600));
    // The start values leave the fundamental alone. init emptied the clipboard, so the text can
    // only come from this key.
    if (effect == u"formula")
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("y = sen x"));
    if (effect == u"dialog") {
        QTRY_VERIFY(script.done());
        QCOMPARE(script.seen, QStringList{"QFileDialog"});
        QVERIFY(!menuShownUnderDialog);
    }
}

void TestPlotMenu::tooltipNamesTheMenu()
{
    TForm1 form;
    const QString tip = form.Image1->toolTip();
    // Only these words are required; the wording around them is free to change.
    for (const char* words : {"Clic derecho", "F10", "ejemplos", "exportar", "imprimir", "ajustes"})
        QVERIFY2(tip.contains(QString::fromUtf8(words)), qPrintable(tip));
}

QTEST_MAIN(TestPlotMenu)
#include "tst_plotmenu.moc"
