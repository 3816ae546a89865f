// The set-up as a link's fragment: what it writes, that it reads back, and
// what it refuses with which message.
#include "CoreTypes.h"
#include "RandomSetup.h"
#include "setup/Examples.h"
#include "setup/Link.h"

#include <QTest>

// Tests the conversion between a Setup and the text after a link's '#', in both directions.
// linkFragment writes the scale, the six amplitudes and the six phases as key=value pairs;
// fromLink reads them back and returns either a value or an error text. The round trips feed the
// first into the second, the accepted rows cover spellings the writer does not produce, and the
// refused rows pin the exact message. looksLikeLink is tested apart, as it only tells a link from
// a file name.
Q_DECLARE_METATYPE(setup::Setup)

class TestLink : public QObject {
    Q_OBJECT
private slots:
    void fragmentText();
    void roundTrip_data();
    void roundTrip();
    void randomRoundTrip();
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void looksLikeLink_data();
    void looksLikeLink();
};

void TestLink::fragmentText()
{
    // The whole text is compared, so the order of the keys is fixed too: escala, amplitud, fase.
    QCOMPARE(setup::linkFragment(setup::exampleNamed("sawtooth")->setup),
             std::string("escala=60&amplitud=50,33,25,20,17,14&fase=90,0,45,0,30,0"));
    // Values a box holds while typed are clamped, as a saved file's are.
    QCOMPARE(setup::linkFragment(setupOf(150, {150, -5, 0, 0, 0, 0}, {999, -999, 0, 0, 0, 0})),
             std::string("escala=100&amplitud=100,0,0,0,0,0&fase=180,-179,0,0,0,0"));
}

void TestLink::roundTrip_data()
{
    QTest::addColumn<setup::Setup>("s");
    QTest::addColumn<QString>("prefix");
    // Every built-in example is read back in three forms. The whole link has a query, x=1, before
    // the '#', which must not be taken for a setting.
    for (const setup::Example& e : setup::examples()) {
        QTest::addRow("%s, fragment alone", e.name) << e.setup << QString();
        QTest::addRow("%s, with '#'", e.name) << e.setup << QStringLiteral("#");
        QTest::addRow("%s, whole link", e.name) << e.setup << QStringLiteral("https://velmora.example/app/index.html?x=1#");
    }
    // Each amplitude and phase sits on a limit of its range, and the scale on its lower one, so a
    // bound that is off by one refuses this row.
    QTest::newRow("extremes") << setupOf(10, {100, 0, 100, 0, 100, 0}, {-179, 180, -179, 180, -179, 180})
                              << QStringLiteral("http://127.0.0.1:8080/#");
}

void TestLink::roundTrip()
{
    QFETCH(setup::Setup, s);
    QFETCH(QString, prefix);
    const auto r = setup::fromLink(prefix.toStdString() + setup::linkFragment(s));
    // Stops the test with the reader's own message before the value is dereferenced below.
    QVERIFY2(r, r.error.c_str());
    QCOMPARE(*r.value, s);
}

void TestLink::randomRoundTrip()
{
    // The fixed seed gives the same 500 set-ups on each run, so a failure can be repeated.
    QRandomGenerator random(20261226);
    for (int n = 0; n < 500; ++n) {
        const setup::Setup s = randomSetup(random);
        const auto r = setup::fromLink("#" + setup::linkFragment(s));
        QVERIFY2(r, r.error.c_str());
        QCOMPARE(*r.value, s);
    }
}

void TestLink::accepted_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<setup::Setup>("expected");
    QTest::newRow("an empty fragment: the start values") << "https://x.example/#" << setup::Setup{};
    // With no escala in the link the expected scale is 100, the start value. The missing '#' is
    // accepted as well.
    QTest::newRow("a missing key keeps its start value") << "amplitud=0,33,0,20,0,14"
                                                         << setupOf(100, {0, 33, 0, 20, 0, 14}, {});
    // Both the doubled '&' and the one at the end leave an empty pair.
    QTest::newRow("any order, an empty pair skipped") << "#fase=1,2,3,4,5,6&&escala=40&"
                                                      << setupOf(40, {}, {1, 2, 3, 4, 5, 6});
    // Two escaped commas, one in each letter case, and three plain ones separate six values.
    QTest::newRow("commas escaped as a browser may") << "#escala=50&amplitud=10%2C0%2c0,0,0,0"
                                                     << setupOf(50, {10, 0, 0, 0, 0, 0}, {});
    // Leading zeros do not mean octal: +050 is 50, not 40, and -007 is -7.
    QTest::newRow("leading zeros and a plus") << "#escala=+050&fase=-007,0,0,0,0,0"
                                              << setupOf(50, {}, {-7, 0, 0, 0, 0, 0});
    // Accepted because the fraction is zero; 50.5 is among the refused rows.
    QTest::newRow("an integral decimal") << "#escala=50.0" << setupOf(50, {}, {});
}

void TestLink::accepted()
{
    QFETCH(QString, link);
    QFETCH(setup::Setup, expected);
    const auto r = setup::fromLink(link.toStdString());
    QVERIFY2(r, r.error.c_str());
    QCOMPARE(*r.value, expected);
}

// The index in a message counts from 0 and the harmonic from 2, so amplitud[3] is harmonic 5. A
// wrong count is reported ahead of a bad item: the smuggled JSON splits at its commas into three
// values, the first being 0], yet the message gives the count.
void TestLink::refused_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("message");
    // The file's messages where the file has the same fault.
    QTest::newRow("scale out of range") << "#escala=150" << QString::fromUtf8("escala: 150 fuera de 10–100");
    QTest::newRow("scale below") << "#escala=5" << QString::fromUtf8("escala: 5 fuera de 10–100");
    QTest::newRow("an amplitude out of range")
        << "#amplitud=0,0,0,150,0,0" << QString::fromUtf8("amplitud[3] (armónico 5): 150 fuera de 0–100");
    // The lower limit is -179, so -180 is refused although 180 is allowed. The range in the
    // message is written with a typographic minus, the offending value with a plain hyphen.
    QTest::newRow("a phase out of range")
        << "https://x.example/#escala=60&fase=0,-180,0,0,0,0" << QString::fromUtf8("fase[1] (armónico 3): -180 fuera de −179–180");
    QTest::newRow("a fraction") << "#escala=50.5" << QString::fromUtf8("escala: 50.5 no es un número entero");
    QTest::newRow("a word") << "#escala=mucho" << QString::fromUtf8("escala: se esperaba un número entero");
    QTest::newRow("an empty value") << "#escala=" << QString::fromUtf8("escala: se esperaba un número entero");
    // The empty item still counts as one of the six, so the message points at its place instead of
    // giving a wrong count.
    QTest::newRow("an empty list item")
        << "#amplitud=0,,0,0,0,0" << QString::fromUtf8("amplitud[1] (armónico 3): se esperaba un número entero");
    QTest::newRow("five values")
        << "#fase=0,0,0,0,0" << QString::fromUtf8("fase: 5 valores, se esperaban 6 (armónicos 2 a 7)");
    QTest::newRow("seven values")
        << "#amplitud=0,0,0,0,0,0,0" << QString::fromUtf8("amplitud: 7 valores, se esperaban 6 (armónicos 2 a 7)");
    // Too big for a 32-bit int: it has to reach the range check unwrapped, and the message repeats
    // all its digits.
    QTest::newRow("a huge number") << "#escala=999999999999999" << QString::fromUtf8("escala: 999999999999999 fuera de 10–100");
    // A value that tries to close the list and add keys stays one value.
    QTest::newRow("JSON smuggled in a value")
        << "#amplitud=0],\"escala\":5,\"x\":[0" << QString::fromUtf8("amplitud: 3 valores, se esperaban 6 (armónicos 2 a 7)");
    // Faults only a link can have.
    QTest::newRow("an unknown key")
        << "#escala=50&volumen=3" << QString::fromUtf8("«volumen»: no es un ajuste; los hay escala, amplitud y fase");
    // Both values are in range; the repetition alone is refused, so neither one silently wins.
    QTest::newRow("a key twice") << "#escala=50&escala=60" << QString::fromUtf8("escala: aparece dos veces");
    QTest::newRow("no '='") << "#escala" << QString::fromUtf8("«escala»: se esperaba clave=valor, como escala=60");
    // Differs from the accepted empty fragment by the '#': with it the start values apply, without
    // it the link is refused.
    QTest::newRow("a link with no fragment")
        << "https://x.example/index.html" << QString::fromUtf8("el enlace no lleva ajustes (nada tras «#»)");
}

void TestLink::refused()
{
    QFETCH(QString, link);
    QFETCH(QString, message);
    const auto r = setup::fromLink(link.toStdString());
    // Checked first, so an unexpected success fails here and not as a puzzling difference in the
    // message.
    QVERIFY(!r);
    QCOMPARE(QString::fromStdString(r.error), message);
}

void TestLink::looksLikeLink_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("link");
    QTest::newRow("a whole link") << "https://x.example/#escala=60" << true;
    QTest::newRow("a fragment with '#'") << "#escala=60" << true;
    QTest::newRow("a fragment alone") << "amplitud=0,33,0,20,0,14" << true;
    QTest::newRow("a set-up file") << "clase.velmora" << false;
    // A '#' alone does not make a link, since a file name may contain one.
    QTest::newRow("a path with '#'") << "notas/#3.velmora" << false;
    // Recognised by its form alone, so that fromLink can then answer with its message about the
    // missing settings.
    QTest::newRow("a URL, which then says it has no set-up") << "https://x.example/" << true;
}

void TestLink::looksLikeLink()
{
    QFETCH(QString, text);
    QFETCH(bool, link);
    QCOMPARE(setup::looksLikeLink(text.toStdString()), link);
}

// No application object is created: these tests work on strings and plain values, without windows
// or events.
QTEST_APPLESS_MAIN(TestLink)
#include "tst_link.moc"
