// Set-up files through the window: the plot menu's "Abrir ajustes…" and
// "Guardar ajustes…" with the real file dialogs and message box, and a file
// dropped on the window.
#include "CoreTypes.h"
#include "RandomSetup.h"
#include "SetupProbe.h"
#include "setup/Examples.h"
#include "export/ReadSetupFile.h"
#include "setup/SetupFile.h"
#include "window/SetupBoxes.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

// Drives the main form as a user would and checks its boxes, its drawn surface and the files it
// saves. A test first arms an answer for the next file dialog or message box and then triggers the
// menu item or drops a file, because an open modal dialog waits until something closes it. The
// results are compared with set-ups known beforehand or read directly from the file, and with the
// surface Suma gives for them. A refused file has to leave boxes and plot as they were.
Q_DECLARE_METATYPE(setup::Setup)

namespace {

QMenu* plotMenu(TForm1& form) { return form.findChild<QMenu*>(QStringLiteral("PlotMenu")); }

QAction* menuItem(TForm1& form, const QString& text)
{
    for (QAction* a : plotMenu(form)->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

const QString kOpen = QStringLiteral("Abrir ajustes\u2026");
const QString kSave = QStringLiteral("Guardar ajustes\u2026");

// Types path into the next file dialog's name box and accepts it, as a user
// does. (selectFile() with a path outside the folder the dialog shows is only
// taken once the dialog has read that folder, which it does in a thread.)
void chooseInFileDialog(const QString& path)
{
    // Arms the answer and returns; the lambda runs once the dialog is up, so it keeps its own copy
    // of path. Call this before trigger(), which would otherwise wait on a dialog that nothing
    // closes.
    whenModal<QFileDialog>([path](QFileDialog* dialog) {
        // Qt gives this name to the box in its own file dialog; a native dialog has no such child
        // to find.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

// The text of the next message box, once it has been dismissed; empty while
// none came. The answer is withdrawn when this goes.
struct MessageAnswer {
    // Must stay declared before timer: members are initialised in this order, and timer's
    // initialiser copies this pointer. Sharing the string keeps it alive for as long as the lambda
    // exists.
    std::shared_ptr<QString> text = std::make_shared<QString>();
    QPointer<QTimer> timer = whenModal<QMessageBox>([t = text](QMessageBox* box) {
        *t = box->text();
        box->accept();
    });
    // An answer still waiting could take a message box meant for a later test. If the timer has
    // already gone, the QPointer is null and deleting it does nothing.
    ~MessageAnswer() { delete timer.data(); }
};

void openThroughMenu(TForm1& form, const QString& path)
{
    chooseInFileDialog(path);
    menuItem(form, kOpen)->trigger();
}

void saveThroughMenu(TForm1& form, const QString& path)
{
    chooseInFileDialog(path);
    menuItem(form, kSave)->trigger();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class TestSetupMenu : public QObject {
    Q_OBJECT
private slots:
    void itemsFollowTheExports();
    void opening_data();
    void opening();
    void roundTrip_data();
    void roundTrip();
    void savingClampsATypedValue();
    void droppedFileOpens();
};

void TestSetupMenu::itemsFollowTheExports()
{
    TForm1 form;
    const QList<QAction*> actions = plotMenu(form)->actions();
    const qsizetype open = actions.indexOf(menuItem(form, kOpen));
    // indexOf gives -1 for a missing item, so this also ends the test before open - 1 and open - 2
    // are used as indexes.
    QVERIFY(open >= 2);
    QCOMPARE(actions.at(open + 1), menuItem(form, kSave));
    QVERIFY(actions.at(open - 1)->isSeparator());
    QVERIFY(actions.at(open - 2)->text().startsWith(QStringLiteral("Exportar")));
    QCOMPARE(menuItem(form, kOpen)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(menuItem(form, kSave)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // Shortcuts that work with the menu closed.
    QVERIFY(form.actions().contains(menuItem(form, kOpen)));
    QVERIFY(form.actions().contains(menuItem(form, kSave)));
}

void TestSetupMenu::opening_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");   // empty: the file opens
    QTest::newRow("a saved example") << qBytes(setup::fileOf(setup::exampleNamed("sawtooth")->setup)) << QString();
    QTest::newRow("written by hand, scale only") << QByteArray(R"({"velmora":1,"escala":35})") << QString();
    QTest::newRow("a text, no set-up at all") << QByteArray("hola") << QStringLiteral("no es un archivo de ajustes de VELMORA");
    // Counted from 0, the first comma is byte 13 and the second, where a key should begin, is byte
    // 14.
    QTest::newRow("broken JSON") << QByteArray(R"({"velmora": 1,, "escala": 60})")
                                 << QStringLiteral("no es JSON válido (error en el byte 14)");
    QTest::newRow("a later version") << QByteArray(R"({"velmora": 2, "escala": 60})")
                                     << QStringLiteral("velmora: versión 2 no admitida (solo la 1)");
    QTest::newRow("an amplitude out of range")
        << QByteArray(R"({"velmora": 1, "escala": 60, "amplitud": [0, 0, 0, 150, 0, 0]})")
        << QStringLiteral("amplitud[3] (armónico 5): 150 fuera de 0–100");
    QTest::newRow("a short phase list") << QByteArray(R"({"velmora": 1, "fase": [1, 2]})")
                                        << QStringLiteral("fase: 2 valores, se esperaban 6 (armónicos 2 a 7)");
    // 21 bytes before the padding, 70000 of padding and 2 after it make 70023, past the 65536 of
    // 64 KiB.
    QTest::newRow("over 64 KiB") << QByteArray(R"({"velmora": 1, "x": ")") + QByteArray(70000, 'x') + "\"}"
                                 << QStringLiteral("ocupa más de 64 KiB");
}

void TestSetupMenu::opening()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lección.velmora"));
    writeFile(path, bytes);

    // Something on the plot and in the boxes that a refusal must leave alone.
    TForm1 form;
    applySetup(form, setup::exampleNamed("triangle")->setup);
    QTest::mouseClick(form.BtDibu2, Qt::LeftButton);
    const QStringList textsBefore = boxTexts(form);
    // copy() takes pixels of its own, so later drawing on the canvas cannot change the image kept
    // for comparison.
    const QImage surfaceBefore = form.Image1->Canvas().image().copy();

    // Armed for good files too: an unexpected message box is then closed and fails the check below
    // instead of holding up the test.
    const MessageAnswer message;
    openThroughMenu(form, path);
    if (error.isEmpty()) {
        const setup::Setup expected = *setup::setupFromFile(bytesOf(bytes)).value;
        QCOMPARE(readSetup(form), expected);
        // Filling the boxes is not enough; opening has to draw the plot too, with no click in
        // between.
        QCOMPARE(form.Image1->Canvas().image(), surfaceBySuma(expected));
        QVERIFY(message.text->isEmpty());
    } else {
        QCOMPARE(*message.text, QStringLiteral("No se pudo abrir \u00AB%1\u00BB: %2.").arg(QDir::toNativeSeparators(path), error));
        QCOMPARE(boxTexts(form), textsBefore);
        QCOMPARE(form.Image1->Canvas().image(), surfaceBefore);
    }
}

void TestSetupMenu::roundTrip_data()
{
    QTest::addColumn<setup::Setup>("s");
    for (const setup::Example& e : setup::examples())
        QTest::newRow(e.name) << e.setup;
    QRandomGenerator random(4711);
    QTest::newRow("random") << randomSetup(random);
}

void TestSetupMenu::roundTrip()
{
    QFETCH(setup::Setup, s);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clase.velmora"));
    {
        // The block destroys this form before the second one is made, so the set-up reaches
        // student through the file alone.
        TForm1 author;
        typeSetup(author, s);
        saveThroughMenu(author, path);
    }
    QCOMPARE(*setup::readSetupFile(path).value, s);

    TForm1 student;
    openThroughMenu(student, path);
    QCOMPARE(readSetup(student), s);
    QCOMPARE(student.Image1->Canvas().image(), surfaceBySuma(s));
}

void TestSetupMenu::savingClampsATypedValue()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sin-extension"));
    TForm1 form;
    // Typed and not yet left: the box still shows 150, Suma reads it as 100.
    form.AmplitudeBox(5)->setFocus();
    form.AmplitudeBox(5)->setText(QStringLiteral("150"));
    form.SpinEdit1->setText(QStringLiteral("5"));
    saveThroughMenu(form, path);
    QCOMPARE(form.AmplitudeBox(5)->text(), QStringLiteral("150"));

    // The dialog adds the suffix to a name typed without one.
    const setup::FileReading saved = setup::readSetupFile(path + QStringLiteral(".velmora"));
    QVERIFY2(saved, saved.error.c_str());
    // The array starts at harmonic 2, so harmonic 5 is index 3. Its 150 is saved as 100 and the
    // scale of 5 as 10, the nearest ends of their ranges.
    QCOMPARE(saved.value->amplitude[5 - setup::kFirstHarmonic], 100);
    QCOMPARE(saved.value->scale, 10);
    // The amplitude box still shows 150, so what is read from the form has to be clamped before
    // comparing.
    QCOMPARE(*saved.value, setup::clamped(readSetup(form)));
}

void TestSetupMenu::droppedFileOpens()
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("cuadrada.velmora"));
    const QString bad = dir.filePath(QStringLiteral("mala.velmora"));
    writeFile(good, qBytes(setup::fileOf(setup::exampleNamed("square")->setup)));
    writeFile(bad, R"({"velmora": 1, "escala": 0})");

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Two files at once, or something not a local file, is not taken.
    dropOn(form, {QUrl::fromLocalFile(good), QUrl::fromLocalFile(bad)}, false);
    dropOn(form, {QUrl(QStringLiteral("https://example.org/a.velmora"))}, false);

    dropOn(form, {QUrl::fromLocalFile(good)}, true);
    // Polls, so the file may also be opened after the drop call has returned.
    QTRY_COMPARE(readSetup(form), setup::exampleNamed("square")->setup);
    QCOMPARE(form.Image1->Canvas().image(), surfaceBySuma(setup::exampleNamed("square")->setup));

    const QStringList textsBefore = boxTexts(form);
    const MessageAnswer message;
    dropOn(form, {QUrl::fromLocalFile(bad)}, true);
    QTRY_VERIFY(!message.text->isEmpty());
    QCOMPARE(*message.text, QStringLiteral("No se pudo abrir \u00AB%1\u00BB: escala: 0 fuera de 10\u2013100.").arg(bad));
    QCOMPARE(boxTexts(form), textsBefore);
}

// Creates the application object that the form, its dialogs and the drops need.
QTEST_MAIN(TestSetupMenu)
#include "tst_setupmenu.moc"
