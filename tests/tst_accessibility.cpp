// The window as a screen reader and a keyboard user meet it: a Spanish name
// for every control, a description of the plot that follows what has been
// drawn, and F1 and Esc for the panel.
#include "window/SpinText.h"
#include "platform/Zoom.h"
#include "window/Unit1.h"

#include <QAccessible>
#include <QTest>
#include <QToolButton>

namespace {

// Null when the object has no accessible interface. Qt keeps the interface, so callers do not
// delete it.
QAccessibleInterface* accessible(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

// The marker text stands in for a null interface, so that a comparison fails with a readable
// message instead of a crash.
QString accessibleText(QObject* o, QAccessible::Text t)
{
    QAccessibleInterface* iface = accessible(o);
    return iface ? iface->text(t) : QStringLiteral("<no interface>");
}

// Asks the interface anew at each call, so it gives the description as it is after the latest
// drawing.
QString describedPlot(TForm1& form) { return accessibleText(form.Image1, QAccessible::Description); }

// Runs steps on the form as a user would get them: "BtDibu" clicks that
// button's handler, "SpEd3A=50" types that text into that box (its change
// handler draws the sum).
void run(TForm1& form, const QStringList& steps)
{
    // The steps act on one form in order, each on what the earlier ones left there.
    for (const QString& step : steps) {
        if (step.contains(u'=')) {
            // Everything before the first equals sign is the box and the rest is the text:
            // "SpEd3A=50" types 50, and "SpinEdit1=" empties the box.
            auto* box = form.Client()->findChild<TSpinEdit*>(step.section(u'=', 0, 0));
            // QVERIFY2 returns from run alone: the test is marked as failed, but its caller goes
            // on with the next statement.
            QVERIFY2(box, qPrintable(step));
            box->setText(step.section(u'=', 1));
        } else {
            auto* button = form.Client()->findChild<TBitBtn*>(step);
            QVERIFY2(button, qPrintable(step));
            button->click();
        }
    }
}

// Keeps the order in which the interface reports the relations; labelsNameTheirBoxes compares that
// order too. The object must have an interface.
QList<QObject*> related(QObject* o, QAccessible::Relation relation)
{
    QList<QObject*> out;
    for (const auto& [iface, r] : accessible(o)->relations(relation))
        out << iface->object();
    return out;
}

// Records the key presses that reach a widget.
class KeyRecorder : public QObject {
public:
    // In order of arrival, with the filtered widget's own handling still to come.
    QList<int> keys;

protected:
    // Returning false passes the event on, so the recorder watches without changing what the
    // widget does. A key that something else takes before it is delivered as a key press leaves no
    // entry, which is how helpKeys tells who got Esc.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys << static_cast<QKeyEvent*>(event)->key();
        return false;
    }
};

} // namespace

// Each test function builds a form of its own, so drawings, box texts and zoom start afresh for
// every row. QtTest runs a function once for each row that its _data partner adds.
class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void controlNames_data();
    void controlNames();
    void everyControlIsNamed();
    void plotDescription_data();
    void plotDescription();
    void helpKeys_data();
    void helpKeys();
    void boxesAreSpinButtons_data();
    void boxesAreSpinButtons();
    void labelsNameTheirBoxes_data();
    void labelsNameTheirBoxes();
    void axisLabelsAreOneGroup();
    void positionsFollowTheZoom_data();
    void positionsFollowTheZoom();
};

void TestAccessibility::controlNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    // Held as int because the column is declared int, and QtTest checks the type of each value
    // streamed into a row.
    const int edit = QAccessible::EditableText;
    const int spin = QAccessible::SpinBox;
    QTest::newRow("scale") << "SpinEdit1" << QString::fromUtf8("Escala, en %") << spin;
    // Two rows for each harmonic from 2 to 7, twelve in all; for k = 2 they are SpEd2A and SpEd2F.
    for (int k = 2; k <= 7; ++k) {
        const QByteArray n = QByteArray::number(k);
        QTest::newRow("amplitude " + n) << QString::fromLatin1("SpEd" + n + "A")
                                        << QString::fromUtf8("Amplitud del " + n + "º armónico, en %") << spin;
        QTest::newRow("phase " + n) << QString::fromLatin1("SpEd" + n + "F")
                                    << QString::fromUtf8("Fase del " + n + "º armónico, en grados") << spin;
    }
    const int button = QAccessible::Button;
    QTest::newRow("BtDibu") << "BtDibu" << QString::fromUtf8("Dibujar fundamental") << button;
    QTest::newRow("BtDibu2") << "BtDibu2" << QString::fromUtf8("Dibujar armónicos") << button;
    QTest::newRow("BtBorra") << "BtBorra" << QString::fromUtf8("Borrar Gráfico") << button;
    QTest::newRow("BtSuma") << "BtSuma" << QString::fromUtf8("Suma de Armónicos") << button;
    QTest::newRow("BtInfo") << "BtInfo" << QString::fromUtf8("Información") << button;
    // The ampersand of a caption marks its shortcut letter and must not be part of the name that
    // is read out.
    QTest::newRow("BtSale without its &") << "BtSale" << QString::fromUtf8("Salir") << button;
    QTest::newRow("plot") << "Image1" << QString::fromUtf8("Gráfico") << int(QAccessible::Graphic);
    QTest::newRow("panel") << "Memo1" << QString::fromUtf8("Texto de información") << edit;
    // One row label, the scale's label and one number of the axis stand for the labels here; the
    // axis numbers are checked in full in axisLabelsAreOneGroup.
    const int label = QAccessible::StaticText;
    QTest::newRow("row label") << "LA2" << QString::fromUtf8("2º Armónico") << label;
    QTest::newRow("scale label") << "LbEsc" << QString::fromUtf8("Escala % :") << label;
    QTest::newRow("value label") << "Lb4n" << QString::fromUtf8("-0.4") << label;
}

void TestAccessibility::controlNames()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    TForm1 form;
    // Controls are found by object name beneath the client widget, so the names in the table must
    // match those the form gives them.
    QWidget* w = form.Client()->findChild<QWidget*>(control);
    QVERIFY(w);
    QAccessibleInterface* iface = accessible(w);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    // Compared as int to match the column type.
    QCOMPARE(int(iface->role()), role);
}

void TestAccessibility::everyControlIsNamed()
{
    TForm1 form;
    // Direct children only: the arrow buttons inside the boxes would otherwise be counted as
    // controls. The count must be changed together with the one in axisLabelsAreOneGroup when a
    // control is added or removed.
    const QList<QWidget*> controls = form.Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(controls.size(), 43);
    for (QWidget* w : controls)
        QVERIFY2(!accessibleText(w, QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
    // The arrows of a box are buttons of their own to a screen reader, and
    // the box's description gives its range and step.
    for (TSpinEdit* box : form.Client()->findChildren<TSpinEdit*>()) {
        QCOMPARE(accessibleText(box->upButton(), QAccessible::Name), QStringLiteral("Aumentar"));
        QCOMPARE(accessibleText(box->downButton(), QAccessible::Name), QStringLiteral("Disminuir"));
    }
    // One phase box and the scale box, as their ranges and steps differ.
    QCOMPARE(accessibleText(form.SpEd4F, QAccessible::Description), QStringLiteral("Entre -179 y 180, en pasos de 1"));
    QCOMPARE(accessibleText(form.SpinEdit1, QAccessible::Description), QStringLiteral("Entre 10 y 100, en pasos de 5"));
}

void TestAccessibility::plotDescription_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("description");
    // The expected texts are built from shared pieces, so a change of wording is made once: the
    // grid comes first, then either "no curve" or a list of what is drawn.
    const QString grid = QString::fromUtf8("Retícula de 0 a 360 grados");
    const QString empty = grid + QString::fromUtf8(", sin ninguna curva.");
    const QString with = grid + QString::fromUtf8(" con ");
    const QString sum = with + QString::fromUtf8("la suma de armónicos a escala ");

    QTest::newRow("at start") << QStringList{} << empty;
    QTest::newRow("fundamental") << QStringList{"BtDibu"} << with + "la fundamental.";
    QTest::newRow("fundamental, then harmonics")
        << QStringList{"BtDibu", "BtDibu2"} << with + QString::fromUtf8("la fundamental y los armónicos 2 a 7.");
    // Drawing the same curves again must not list them twice.
    QTest::newRow("harmonics twice") << QStringList{"BtDibu2", "BtDibu2"}
                                     << with + QString::fromUtf8("los armónicos 2 a 7.");
    QTest::newRow("curves erased") << QStringList{"BtDibu", "BtDibu2", "BtBorra"} << empty;
    QTest::newRow("sum at the stored values") << QStringList{"BtSuma"} << sum + "100 % (solo la fundamental).";
    QTest::newRow("a box draws the sum")
        << QStringList{"SpEd3A=50", "SpEd3F=90", "SpinEdit1=80"}
        << sum + QString::fromUtf8("80 % (fundamental, 3º armónico al 50 % con fase de 90 grados).");
    // A phase is named only when it is not zero: harmonics 3 to 6 are given without one, while
    // both ends of the range, -179 and 180, appear.
    QTest::newRow("every harmonic, phases negative and zero")
        << QStringList{"SpEd2A=100", "SpEd3A=5", "SpEd4A=10", "SpEd5A=15", "SpEd6A=20", "SpEd7A=25",
                       "SpEd2F=-179", "SpEd7F=180"}
        << sum + QString::fromUtf8("100 % (fundamental, 2º armónico al 100 % con fase de -179 grados, "
                                   "3º armónico al 5 %, 4º armónico al 10 %, 5º armónico al 15 %, "
                                   "6º armónico al 20 %, 7º armónico al 25 % con fase de 180 grados).");
    // The change of the phase box draws the sum all the same, but a harmonic at 0 % is left out of
    // the list.
    QTest::newRow("a phase without amplitude adds nothing")
        << QStringList{"SpEd2F=45"} << sum + "100 % (solo la fundamental).";
    // Text that is no number counts as the box's minimum: "-" in the phase box gives -179 and the
    // empty scale box gives 10. The 150 is a number, so it stays 150 although the box's maximum is
    // 100.
    QTest::newRow("values as the boxes read them")
        << QStringList{"SpEd4A=20", "SpEd4F=-", "SpEd5A=150", "SpinEdit1="}
        << sum + QString::fromUtf8("10 % (fundamental, 4º armónico al 20 % con fase de -179 grados, "
                                   "5º armónico al 150 %).");
    // Typing into SpEd7A draws the sum, which removes both earlier curves from the picture and so
    // from the text.
    QTest::newRow("the sum erases the curves before it")
        << QStringList{"BtDibu", "BtDibu2", "SpEd7A=5"}
        << sum + QString::fromUtf8("100 % (fundamental, 7º armónico al 5 %).");
    // The other order: a curve drawn after the sum is added to it, so both are described.
    QTest::newRow("the fundamental over a sum")
        << QStringList{"SpEd2A=100", "BtDibu"}
        << sum + QString::fromUtf8("100 % (fundamental, 2º armónico al 100 %) y la fundamental.");
    QTest::newRow("sum erased") << QStringList{"SpEd3A=50", "BtBorra"} << empty;
}

void TestAccessibility::plotDescription()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, description);
    TForm1 form;
    run(form, steps);
    // The whole sentence is compared, so order, commas and the final full stop count as well.
    QCOMPARE(describedPlot(form), description);
}

void TestAccessibility::helpKeys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("on a button") << "BtDibu";
    QTest::newRow("in the scale box") << "SpinEdit1";
    QTest::newRow("in a phase box") << "SpEd7F";
}

// Follows the panel through hidden, opened by F1, F1 again and closed by Esc, with the recorder
// showing at each Esc whether the focused control received it.
void TestAccessibility::helpKeys()
{
    QFETCH(QString, focus);
    TForm1 form;
    form.show();
    form.activateWindow();
    // A widget gets the keyboard focus only in an active window, so the test waits for that before
    // it sets the focus.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QWidget* focused = form.Client()->findChild<QWidget*>(focus);
    QVERIFY(focused);
    focused->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    KeyRecorder recorder;
    // Installed once the focus has settled, so only the keys sent below are recorded.
    focused->installEventFilter(&recorder);
    // Kept to show at the end that none of the keys altered a box, even when the focus is in this
    // one.
    const QString text = form.SpEd7F->text();

    // While the panel is hidden Esc is the focused control's, as it always was.
    QTest::keyClick(focused, Qt::Key_Escape);
    QCOMPARE(recorder.keys, QList<int>{Qt::Key_Escape});
    QVERIFY(form.Memo1->isHidden());

    QTest::keyClick(focused, Qt::Key_F1);
    QVERIFY(form.Memo1->isVisible());
    // A second F1 leaves the panel open: the key shows it and does not toggle it.
    QTest::keyClick(focused, Qt::Key_F1);
    QVERIFY(form.Memo1->isVisible());
    // Drops what the F1 presses may have left, so an empty list afterwards means that this Esc
    // closed the panel without reaching the control.
    recorder.keys.clear();
    QTest::keyClick(focused, Qt::Key_Escape);
    QVERIFY(form.Memo1->isHidden());
    QVERIFY(recorder.keys.isEmpty());
    // With the panel hidden again, Esc goes back to the focused control.
    QTest::keyClick(focused, Qt::Key_Escape);
    QCOMPARE(recorder.keys, QList<int>{Qt::Key_Escape});

    // Esc also closes the panel when the panel itself has the focus.
    QTest::keyClick(focused, Qt::Key_F1);
    // The focus moves through the event loop, hence the retrying check on the next line.
    form.Memo1->setFocus();
    QTRY_VERIFY(form.Memo1->hasFocus());
    QTest::keyClick(form.Memo1, Qt::Key_Escape);
    QVERIFY(form.Memo1->isHidden());

    // The keys change nothing else: no box changed, the window stays.
    QCOMPARE(form.SpEd7F->text(), text);
    QVERIFY(form.isVisible());
    QCOMPARE(describedPlot(form), QString::fromUtf8("Retícula de 0 a 360 grados, sin ninguna curva."));
}

void TestAccessibility::boxesAreSpinButtons_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("start");
    // The values are minimum, maximum, step and starting value, in the order of the columns.
    QTest::newRow("scale") << "SpinEdit1" << 10 << 100 << 5 << 100;
    for (int k = 2; k <= 7; ++k) {
        const QByteArray n = QByteArray::number(k);
        QTest::newRow("amplitude " + n) << QString::fromLatin1("SpEd" + n + "A") << 0 << 100 << 5 << 0;
        QTest::newRow("phase " + n) << QString::fromLatin1("SpEd" + n + "F") << -179 << 180 << 1 << 0;
    }
}

// Checks a box first as it starts, then with typed texts, then with values set through the
// interface. The order matters, as the starting value is gone after the first text.
void TestAccessibility::boxesAreSpinButtons()
{
    QFETCH(QString, box);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, step);
    QFETCH(int, start);
    TForm1 form;
    auto* w = form.Client()->findChild<TSpinEdit*>(box);
    QVERIFY(w);
    QAccessibleInterface* iface = accessible(w);
    QCOMPARE(iface->role(), QAccessible::SpinBox);
    QVERIFY(iface->state().editable);
    QAccessibleValueInterface* value = iface->valueInterface();
    // The lines below use this pointer without further checks, so a box without a value interface
    // has to fail here.
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), start);
    QCOMPARE(value->minimumValue().toInt(), minimum);
    QCOMPARE(value->maximumValue().toInt(), maximum);
    QCOMPARE(value->minimumStepSize().toInt(), step);

    // The value is what the reading rule makes of the text, which the text
    // interface reads as it stands.
    QAccessibleTextInterface* text = iface->textInterface();
    QVERIFY(text);
    // For a phase box, whose minimum is -179, the texts "-", "abc" and the empty one read as -179,
    // while "250" reads as 250 although the maximum is 180: reading does not clamp.
    for (const QString& typed : {QStringLiteral("-"), QStringLiteral("abc"), QStringLiteral("250"), QString()}) {
        w->setText(typed);
        QCOMPARE(value->currentValue().toInt(), spin::readValue(QStringView(typed), minimum));
        QCOMPARE(text->characterCount(), typed.size());
        QCOMPARE(text->text(0, text->characterCount()), typed);
        // The value as text is what was typed, even where the number beside it is the fallback.
        QCOMPARE(iface->text(QAccessible::Value), typed);
    }
    // Set by an assistive technology: clamped as a step would clamp it, and drawn.
    value->setCurrentValue(maximum + 1000);
    QCOMPARE(w->text(), QString::number(maximum));
    QVERIFY(describedPlot(form).contains(QStringLiteral("suma")));
    // An amplitude box asked for -1000 ends at 0, and asked for 1100 just before it ends at 100.
    value->setCurrentValue(minimum - 1000);
    QCOMPARE(w->text(), QString::number(minimum));
    // The arrows are its children.
    QCOMPARE(iface->childCount(), 2);
    // The order is fixed, up before down; positionsFollowTheZoom also reaches the arrows by these
    // indexes.
    QCOMPARE(iface->child(0)->object(), w->upButton());
    QCOMPARE(iface->child(1)->object(), w->downButton());
}

void TestAccessibility::labelsNameTheirBoxes_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("boxes");
    for (int k = 2; k <= 7; ++k) {
        const QString n = QString::number(k);
        // Amplitude before phase, as the lists are compared in order.
        QTest::newRow(qPrintable("LA" + n)) << "LA" + n << QStringList{"SpEd" + n + "A", "SpEd" + n + "F"};
    }
    QTest::newRow("LbEsc") << "LbEsc" << QStringList{"SpinEdit1"};
    // With no boxes expected, the list of related objects must be empty and the loop over the
    // boxes does nothing.
    QTest::newRow("a column title names none") << "Label1" << QStringList{};
}

// Tests the link in both directions: from the label to its boxes, then from each box back to that
// one label and no other.
void TestAccessibility::labelsNameTheirBoxes()
{
    QFETCH(QString, label);
    QFETCH(QStringList, boxes);
    TForm1 form;
    QObject* l = form.Client()->findChild<TLabel*>(label);
    QVERIFY(l);
    QStringList named;
    // Labelled asks the label for the objects it names; Label, further down, asks a box for what
    // names it.
    for (QObject* o : related(l, QAccessible::Labelled))
        named << o->objectName();
    QCOMPARE(named, boxes);
    for (const QString& box : boxes) {
        QObject* b = form.Client()->findChild<TSpinEdit*>(box);
        QCOMPARE(related(b, QAccessible::Label), QList<QObject*>{l});
    }
}

void TestAccessibility::axisLabelsAreOneGroup()
{
    TForm1 form;
    // From the top of the axis to the bottom, which is also the order the group's children must
    // have.
    const QStringList axis{"Lb1p", "Lb8p", "Lb6p", "Lb4p", "Lb2p", "Lb0", "Lb2n", "Lb4n", "Lb6n", "Lb8n", "Lb1n"};
    QAccessibleInterface* client = accessible(form.Client());
    QVERIFY(client);
    // 43 controls: the eleven axis numbers make one child of the client.
    QCOMPARE(client->childCount(), 43 - 11 + 1);
    // Walks the client's children to find the group, and checks on the way that no axis number is
    // still a direct child and that indexOfChild undoes child for every index.
    QList<QAccessibleInterface*> groups;
    for (int i = 0; i < client->childCount(); ++i) {
        QAccessibleInterface* c = client->child(i);
        QVERIFY(c);
        QCOMPARE(client->indexOfChild(c), i);
        QVERIFY2(!axis.contains(c->object()->objectName()), qPrintable(c->object()->objectName()));
        if (c->role() == QAccessible::Grouping)
            groups << c;
    }
    QCOMPARE(groups.size(), 1);
    QAccessibleInterface* group = groups.front();
    // The minus in this name is the typographic sign, unlike the plain hyphen in the names of the
    // labels below.
    QCOMPARE(group->text(QAccessible::Name), QString::fromUtf8("Eje vertical, de −1 a 1"));
    QCOMPARE(group->parent()->object(), form.Client());
    QStringList members, read;
    // Parent and index are checked as well as the child itself, since a reader may walk the tree
    // up and sideways as well as down.
    for (int i = 0; i < group->childCount(); ++i) {
        QAccessibleInterface* label = group->child(i);
        QCOMPARE(label->parent()->object(), group->object());
        QCOMPARE(group->indexOfChild(label), i);
        members << label->object()->objectName();
        read << label->text(QAccessible::Name);
    }
    QCOMPARE(members, axis);
    QCOMPARE(read, (QStringList{"1", "0.8", "0.6", "0.4", "0.2", "0", "-0.2", "-0.4", "-0.6", "-0.8", "-1"}));
    // Where the numbers stand on the screen.
    form.show();
    // Screen positions are compared only once the window has been shown and has its place.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect onScreen = group->rect();
    // The first and the last label, the two ends of the column, must both lie inside the group's
    // rectangle.
    QVERIFY(onScreen.contains(QRect(form.Lb1p->mapToGlobal(QPoint(0, 0)), form.Lb1p->size())));
    QVERIFY(onScreen.contains(QRect(form.Lb1n->mapToGlobal(QPoint(0, 0)), form.Lb1n->size())));
    QVERIFY(!group->state().invisible);
}

void TestAccessibility::positionsFollowTheZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("0.75") << 0.75;
    QTest::newRow("1.1") << 1.1;
    QTest::newRow("back to 1") << 1.0;
}

void TestAccessibility::positionsFollowTheZoom()
{
    QFETCH(double, zoom);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // For the row that ends at 1 the zoom goes to 0.75 first, so that the next call really changes
    // it back. In the other rows the same zoom is set twice, which must do no harm.
    form.SetZoom(zoom == 1.0 ? 0.75 : zoom);
    form.SetZoom(zoom);
    QCOMPARE(form.Zoom(), zoom);
    // The panel starts hidden; it is shown so that its position is taken with the window open on
    // all controls.
    form.Memo1->setVisible(true);
    // What a reader reports is where the layout times the zoom puts each control.
    for (const TControlRow<TForm1>& row : TForm1::StoredLayout()) {
        QWidget* w = form.Client()->findChild<QWidget*>(QLatin1String(row.name));
        QAccessibleInterface* iface = accessible(w);
        QVERIFY(iface);
        // The expected rectangle comes from the stored layout by the zoom function itself, so both
        // sides round alike.
        const QRect at = zoom::scaled(QRect(row.left, row.top, row.width, row.height), zoom);
        const QRect reported = iface->rect();
        // The position is checked for every control; the size is left out for labels.
        QCOMPARE(reported.topLeft(), form.Client()->mapToGlobal(at.topLeft()));
        if (!qobject_cast<QLabel*>(w))
            QCOMPARE(reported.size(), at.size());
    }
    // A box's arrows and its characters lie inside it, the digits as high
    // as its font at the zoom.
    QAccessibleInterface* box = accessible(form.SpEd3F);
    // Three characters, so that index 1 is the digit 4, with a neighbour on each side.
    form.SpEd3F->setText(QStringLiteral("-45"));
    QVERIFY(box->rect().contains(box->child(0)->rect()));
    QVERIFY(box->rect().contains(box->child(1)->rect()));
    // An arrow is 15 wide at zoom 1.
    QCOMPARE(box->child(0)->rect().width(), zoom::scaled(15, zoom));
    const QRect digit = box->textInterface()->characterRect(1);
    QVERIFY(box->rect().contains(digit));
    QCOMPARE(digit.height(), QFontMetrics(form.SpEd3F->font()).height());
    // The way back: the centre of the character's rectangle must give the index it was asked for.
    QCOMPARE(box->textInterface()->offsetAtPoint(digit.center()), 1);
}

// Supplies main with the application object and runs the private slots. The moc output is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
