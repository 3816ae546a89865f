// Every word the window shows is Spanish, whatever the locale it runs under
// (CTest runs this under LANG=C and under es_ES.UTF-8): Qt's own file dialog,
// its overwrite question, a box's context menu, and the reasons a failed
// save or open gives, read from the widgets themselves.
#include "DialogScript.h"
#include "FailingPlaces.h"
#include "SetupProbe.h"
#include "export/SpreadsheetCsv.h"
#include "window/QtSpanish.h"
#include "window/SetupBoxes.h"
#include "window/Unit1.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QAbstractProxyModel>
#include <QFileSystemModel>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <sys/fsuid.h>
#include <unistd.h>

namespace {

// The text comes in by value, so the caller's copy keeps its mnemonic marks. "&Guardar" is
// compared as "Guardar".
QString shown(QString text) { return text.remove(u'&'); }

// Sorting makes the result independent of the order in which a style or platform lays out its
// buttons, so an expected list is written in sorted order, as "Cancelar" before "Guardar".
QStringList buttonTexts(const QList<QAbstractButton*>& buttons)
{
    QStringList texts;
    for (const QAbstractButton* b : buttons)
        texts << shown(b->text());
    texts.sort();
    return texts;
}

// A label that is not found gives text such as "<no lookInLabel>" instead of a null dereference,
// so the later comparison fails and names the missing widget.
QString labelText(QWidget* dialog, const char* name)
{
    const auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? shown(label->text()) : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

} // namespace

// The installed translation is the one thing the tests share. Each test builds its own TForm1, so
// no box text or focus carries over.
class TestSpanish : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests. If it fails, Qt Test runs none of them, since every expected
    // text depends on this installation.
    void initTestCase() { QVERIFY(installQtSpanish()); }
    void saveDialog();
    void overwriteQuestion();
    void boxContextMenu();
    void failuresSayWhy_data();
    void failuresSayWhy();
};

// The texts are gathered while the dialog is open and compared after it has closed. A failed check
// inside the lambda would return from the lambda alone, not from the test.
void TestSpanish::saveDialog()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("clase")));
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::keyClick(form.BtDibu, Qt::Key_1, Qt::ControlModifier);

    QStringList labels, buttons, types;
    QString folderType, folderDate, folderDateSpanish;
    const QString path = dir.filePath(QStringLiteral("hoja.csv"));
    DialogScript script({[&](QWidget* w) {
        labels << labelText(w, "lookInLabel") << labelText(w, "fileNameLabel") << labelText(w, "fileTypeLabel");
        buttons = buttonTexts(w->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->buttons());
        auto* typeBox = w->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        for (int i = 0; i < typeBox->count(); ++i)
            types << typeBox->itemText(i);
        // The type column of the file list, for a folder.
        auto* dialog = static_cast<QFileDialog*>(w);
        dialog->setDirectory(dir.path());
        auto* model = w->findChild<QFileSystemModel*>();
        const QModelIndex folder = model->index(dir.filePath(QStringLiteral("clase")));
        QTRY_VERIFY(folder.isValid());
        folderType = model->type(folder);
        // The date column as the list shows it, through the dialog's model.
        QAbstractProxyModel* shown = dialog->proxyModel();
        // Column 3 of a QFileSystemModel is the modification date. The source index has to be
        // mapped before the proxy can use it.
        folderDate = shown->mapFromSource(folder.siblingAtColumn(3)).data().toString();
        // The expected date is built from the folder's own modification time, so the test holds no
        // fixed date.
        folderDateSpanish = QLocale(QLocale::Spanish).toString(model->lastModified(folder), QLocale::ShortFormat);
        // The spreadsheet's type, chosen as a user picks it from the list.
        typeBox->setCurrentIndex(1);
        QTest::qWait(0);
        // Setting the combo's index from code does not emit its activated signal, so the filter is
        // also selected through the dialog itself.
        static_cast<QFileDialog*>(w)->selectNameFilter(typeBox->itemText(1));
        chooseFile(path)(w);
    }});
    QTest::keyClick(form.BtDibu, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(script.done());
    QCOMPARE(labels, QStringList({"Ver en:", "Nombre de fichero:", "Ficheros de tipo:"}));
    QCOMPARE(buttons, QStringList({"Cancelar", "Guardar"}));
    QCOMPARE(folderType, QStringLiteral("Carpeta"));
    QCOMPARE(folderDate, folderDateSpanish);
    QCOMPARE(types, QStringList({"Datos CSV (*.csv)", "CSV para hoja de c\u00E1lculo (*.csv)"}));
    // Both types end in .csv, so the name cannot show which one was used. The bytes can: they must
    // equal the spreadsheet form of this window's setup.
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray::fromStdString(exporting::spreadsheetCsvOf(readSetup(form))));
}

void TestSpanish::overwriteQuestion()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sq.png"));
    {
        // The inner block closes the file before the dialog runs. It must already exist, or there
        // would be nothing to ask about.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QString question;
    QStringList buttons;
    // Three answers are needed: the existing name brings up the question, "No" returns to the file
    // dialog, and the last answer cancels that dialog.
    DialogScript script({chooseFile(path),
                         [&](QWidget* w) {
                             auto* box = qobject_cast<QMessageBox*>(w);
                             QVERIFY(box);
                             question = box->text();
                             buttons = buttonTexts(box->buttons());
                             box->button(QMessageBox::No)->click();
                         },
                         cancel()});
    QTest::keyClick(form.BtDibu, Qt::Key_E, Qt::ControlModifier);
    QTRY_VERIFY(script.done());
    QVERIFY2(question.contains(QStringLiteral("sq.png ya existe")), qPrintable(question));
    QVERIFY2(question.contains(QStringLiteral("reemplazar")), qPrintable(question));
    QCOMPARE(buttons, QStringList({"No", "S\u00ED"}));
}

void TestSpanish::boxContextMenu()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.SpEd3A->setFocus();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), form.SpEd3A->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(form.SpEd3A, &click);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // Separators carry no text and are skipped. The part after a tab is the shortcut, so
    // "Deshacer\tCtrl+Z" is kept as "Deshacer".
    QStringList items;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            items << shown(a->text()).section(u'\t', 0, 0);
    // Closed before the comparison, which returns at once on a mismatch and would leave the popup
    // open.
    menu->close();
    QCOMPARE(items, QStringList({"Deshacer", "Rehacer", "Cortar", "Copiar", "Pegar", "Borrar", "Seleccionar todo"}));
}

// "place" picks the failing path, "opening" chooses between dropping a file and saving one, and
// "reason" is the end of the expected message.
void TestSpanish::failuresSayWhy_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("opening");
    QTest::addColumn<QString>("reason");
    const QString missing = QStringLiteral("No existe el archivo o la carpeta");
    QTest::newRow("save into a missing folder") << "missing" << false << missing;
    QTest::newRow("open from a missing folder") << "missing" << true << missing;
    QTest::newRow("save into a read-only folder, as another user") << "readOnly" << false << "Permiso denegado";
    QTest::newRow("save onto a full disk") << "full" << false << "No queda espacio en el dispositivo";
    QTest::newRow("open a folder") << "folder" << true << "Es una carpeta, no un archivo";
}

void TestSpanish::failuresSayWhy()
{
    QFETCH(QString, place);
    QFETCH(bool, opening);
    QFETCH(QString, reason);
    const FailingPlaces places;
    // Only the "full" row needs the mount; the others go on without it.
    QVERIFY2(places.mounted || place != u"full", "no tmpfs could be mounted (the test must run as root)");
    const QString path = placeOf(places, place, opening ? QStringLiteral("velmora") : QStringLiteral("png"));
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QString message;
    QStringList buttons;
    const DialogScript::Answer readMessage = [&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
        message = box->text();
        buttons = buttonTexts(box->buttons());
        box->accept();
    };
    // The whole path typed into the name, as a user may.
    const DialogScript::Answer typePath = [path](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        // QFileDialog makes accept() protected while QDialog has it public. The call is virtual,
        // so the file dialog's own version still runs.
        static_cast<QDialog*>(w)->accept();
    };
    if (opening) {
        // A drop names its file directly, so the message box is the only dialog to answer. Saving
        // needs the typed path first.
        DialogScript script({readMessage});
        dropOn(form, {QUrl::fromLocalFile(path)}, true);
        QTRY_VERIFY(script.done());
    } else {
        // The file system checks a user's rights only when the process acts as one.
        const uid_t saved = setfsuid(place == u"readOnly" ? kOtherUser : geteuid());
        DialogScript script({typePath, readMessage});
        QTest::keyClick(form.BtDibu, Qt::Key_E, Qt::ControlModifier);
        // setfsuid returned the earlier id. It is put back before the next check, which could
        // leave the function and let later rows run as the other user.
        setfsuid(saved);
        QVERIFY(script.done());
    }
    // The three values go in through one arg() call, so a percent sign in the path is not taken
    // for a placeholder. The read-only row expects "No se pudo guardar", the quoted path, then
    // "Permiso denegado."
    QCOMPARE(message, QStringLiteral("No se pudo %1 \u00AB%2\u00BB: %3.")
                          .arg(opening ? QStringLiteral("abrir") : QStringLiteral("guardar"), path, reason));
    QCOMPARE(buttons, QStringList{"Aceptar"});
}

QTEST_MAIN(TestSpanish)
#include "tst_spanish.moc"
