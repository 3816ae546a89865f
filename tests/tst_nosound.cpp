// The plot menu's sound item where no sound server runs at all: the item
// unchecks itself, a sentence says why and one what to check, the window goes on as before, and
// the next try tries again. The real client library is loaded; it simply
// finds nothing to connect to.
#include "window/SetupBoxes.h"
#include "window/Unit1.h"

#include "setup/Examples.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

QAction* soundItem(TForm1& form)
{
    auto* menu = form.findChild<QMenu*>(QStringLiteral("PlotMenu"));
    return menu ? menu->actions().value(0) : nullptr;
}

QList<QMessageBox*> messages(TForm1& form) { return form.findChildren<QMessageBox*>(); }

} // namespace

class TestNoSound : public QObject {
    Q_OBJECT
private slots:
    void itemComesFirst();
    void noServerUnchecksAndSaysWhy();
};

void TestNoSound::itemComesFirst()
{
    TForm1 form;
    auto* menu = form.findChild<QMenu*>(QStringLiteral("PlotMenu"));
    QVERIFY(menu);
    const QList<QAction*> items = menu->actions();
    QVERIFY(items.size() > 2);
    QCOMPARE(items[0]->text(), QStringLiteral("Escuchar la suma"));
    QCOMPARE(items[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    QVERIFY(items[0]->isCheckable());
    QVERIFY(!items[0]->isChecked());
    QVERIFY(items[1]->isSeparator());
}

void TestNoSound::noServerUnchecksAndSaysWhy()
{
    TForm1 reference;
    applySetup(reference, setup::examples()[0].setup);
    TForm1 form;
    form.show();
    QAction* item = soundItem(form);
    QVERIFY(item);

    for (int attempt = 1; attempt <= 2; ++attempt) {
        // The message of the try before, if any, has taken the focus.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.SpEd4F->setFocus();
        QTRY_VERIFY(form.SpEd4F->hasFocus());
        QTest::keyClick(form.SpEd4F, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(item->isChecked() || messages(form).size() == attempt);
        QTRY_COMPARE_WITH_TIMEOUT(messages(form).size(), attempt, 10000);
        QVERIFY(!item->isChecked());
        const QString text = messages(form).back()->text();
        qInfo("%s", qPrintable(text));
        const QString opening = QStringLiteral("No se puede reproducir el sonido: ");
        QVERIFY2(text.startsWith(opening) && text.size() > opening.size() + 1, qPrintable(text));
        // One or two plain sentences, the second saying what to check.
        QVERIFY2(text.endsWith(u'.') && text.count(u'.') <= 2 && !text.contains(u'\n'), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("servidor de sonido")) && text.contains(QStringLiteral("Compruebe")),
                 qPrintable(text));
        QVERIFY(!messages(form).back()->isModal());

        // The window goes on: an example is written and drawn as ever.
        applySetup(form, setup::examples()[std::size_t(attempt)].setup);
        applySetup(form, setup::examples()[0].setup);
        QCOMPARE(readSetup(form), setup::examples()[0].setup);
        QCOMPARE(form.Image1->Canvas().image(), reference.Image1->Canvas().image());
    }
}

// No server to be found: an empty runtime directory and home, no server
// named in the environment, no X server to name one, and no daemon started
// on demand. The client's own list would go on to the system-wide server's
// socket, which is the machine's: the configuration names a socket in the
// empty folder in its place.
int main(int argc, char* argv[])
{
    QTemporaryDir nowhere;
    QFile conf(nowhere.filePath(QStringLiteral("client.conf")));
    const QByteArray settings =
        "autospawn = no\ndefault-server = unix:" + QFile::encodeName(nowhere.filePath(QStringLiteral("native"))) + "\n";
    if (!conf.open(QIODevice::WriteOnly) || conf.write(settings) < 0)
        return 1;
    conf.close();
    qputenv("XDG_RUNTIME_DIR", nowhere.path().toLocal8Bit());
    qputenv("HOME", nowhere.path().toLocal8Bit());
    qputenv("PULSE_CLIENTCONFIG", conf.fileName().toLocal8Bit());
    qunsetenv("PULSE_SERVER");
    qunsetenv("PULSE_RUNTIME_PATH");
    qunsetenv("DISPLAY");
    QApplication app(argc, argv);
    TestNoSound test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nosound.moc"
