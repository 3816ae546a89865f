// The pure writers of a set-up: the formula for the board and the CSV for a
// spreadsheet, and the classic examples they are most often used with.
#include "CoreTypes.h"
#include "export/Csv.h"
#include "export/Formula.h"
#include "export/ShortestNumber.h"
#include "export/SystemReason.h"
#include "plot/Harmonic.h"
#include "plot/PlotConstants.h"
#include "setup/Examples.h"

#include <QRandomGenerator>
#include <QTest>

#include <charconv>
#include <clocale>
#include <functional>
#include <string>
#include <cmath>
#include <cstring>
#include <limits>

Q_DECLARE_METATYPE(setup::Setup)

namespace {

setup::Setup withHarmonics(std::initializer_list<std::tuple<int, int, int>> harmonics, int scale = 100)
{
    setup::Setup s;
    s.scale = scale;
    for (auto [k, amplitude, phase] : harmonics) {
        s.amplitude[k - 2] = amplitude;
        s.phase[k - 2] = phase;
    }
    return s;
}

// The rows a set-up's curve visits, as the sum computes them.
std::vector<std::int64_t> rowsOf(const setup::Setup& s)
{
    const plot::HarmonicTerms terms = plot::termsOfBoxes(s.amplitude, s.phase);
    std::vector<std::int64_t> rows;
    for (int d = 0; d <= plot::kLastDegree; ++d)
        rows.push_back(plot::rowOfValue(plot::pixelScaleOfPercent(s.scale), plot::sumOfHarmonics(d, terms)));
    return rows;
}

bool staysOnThePlot(const setup::Setup& s)
{
    for (std::int64_t r : rowsOf(s))
        if (r < 0 || r >= plot::kHeight)
            return false;
    return true;
}

double parseDouble(const QByteArray& text)
{
    double v = 0;
    const auto [end, ec] = std::from_chars(text.constData(), text.constData() + text.size(), v);
    return ec == std::errc() && end == text.constData() + text.size() ? v : std::nan("");
}

} // namespace

class TestExports : public QObject {
    Q_OBJECT
private slots:
    void spanishReasons_data();
    void spanishReasons();
    void formula_data();
    void formula();
    void csvIsTheSumsArithmetic_data();
    void csvIsTheSumsArithmetic();
    void csvRowsWorkedByHand_data();
    void csvRowsWorkedByHand();
    void examplesUseTheLargestScaleThatFits();
    void examplesAreNamedForTheCommandLine();
    void shortestNumberWithoutToChars_data();
    void shortestNumberWithoutToChars();
    void shortestNumberOnRandomDoubles();
    void fixedNumberWithoutToChars_data();
    void fixedNumberWithoutToChars();
};

void TestExports::formula_data()
{
    QTest::addColumn<setup::Setup>("setup");
    QTest::addColumn<QString>("formula");
    QTest::newRow("all amplitudes 0, phases ignored") << withHarmonics({{2, 0, 90}, {7, 0, -45}})
                                                      << "y = sen x";
    QTest::newRow("square wave") << setup::exampleNamed("square")->setup
                                 << "y = sen x + 0,33 sen 3x + 0,2 sen 5x + 0,14 sen 7x";
    QTest::newRow("phase in degrees of the fundamental") << withHarmonics({{2, 50, 90}})
                                                         << "y = sen x + 0,5 sen 2(x + 90\u00B0)";
    QTest::newRow("negative phase with the minus sign") << withHarmonics({{3, 5, -179}})
                                                        << "y = sen x + 0,05 sen 3(x \u2212 179\u00B0)";
    QTest::newRow("coefficient 1 left out") << withHarmonics({{4, 100, 0}, {6, 100, 30}})
                                            << "y = sen x + sen 4x + sen 6(x + 30\u00B0)";
    QTest::newRow("typed out-of-range amplitude") << withHarmonics({{2, 150, 0}, {5, 1000, 0}, {7, 1005, 0}})
                                                  << "y = sen x + 1,5 sen 2x + 10 sen 5x + 10,05 sen 7x";
    QTest::newRow("typed negative amplitude") << withHarmonics({{3, -20, 0}, {4, -100, 400}})
                                              << "y = sen x \u2212 0,2 sen 3x \u2212 sen 4(x + 400\u00B0)";
    QTest::newRow("extreme typed values") << withHarmonics({{2, INT32_MIN, INT32_MIN}})
                                          << "y = sen x \u2212 21474836,48 sen 2(x \u2212 2147483648\u00B0)";
    QTest::newRow("sawtooth") << setup::exampleNamed("sawtooth")->setup
                              << "y = sen x + 0,5 sen 2(x + 90\u00B0) + 0,33 sen 3x + 0,25 sen 4(x + 45\u00B0)"
                                 " + 0,2 sen 5x + 0,17 sen 6(x + 30\u00B0) + 0,14 sen 7x";
}

void TestExports::formula()
{
    QFETCH(setup::Setup, setup);
    QFETCH(QString, formula);
    QCOMPARE(qText(exporting::formulaOf(setup)), formula);
}

void TestExports::csvIsTheSumsArithmetic_data()
{
    QTest::addColumn<setup::Setup>("setup");
    QTest::newRow("start values") << setup::Setup{};
    QTest::newRow("sawtooth") << setup::exampleNamed("sawtooth")->setup;
    QTest::newRow("off the plot, typed values") << withHarmonics({{2, 150, -30}, {3, 100, 0}, {7, -40, 500}}, 100);
    QTest::newRow("typed scale 0") << withHarmonics({{5, 35, 12}}, 0);
}

void TestExports::csvIsTheSumsArithmetic()
{
    QFETCH(setup::Setup, setup);
    const QByteArray csv = qBytes(exporting::csvOf(setup));
    QVERIFY(csv.endsWith("\r\n"));
    const QList<QByteArray> lines = csv.chopped(2).split('\n');
    QCOMPARE(lines.size(), 1 + 361);
    QCOMPARE(lines.front(), QByteArray(exporting::kCsvHeader) + '\r');

    const plot::HarmonicTerms terms = plot::termsOfBoxes(setup.amplitude, setup.phase);
    const std::vector<std::int64_t> rows = rowsOf(setup);
    for (int d = 0; d <= 360; ++d) {
        const QList<QByteArray> cells = lines[d + 1].trimmed().split(',');
        QCOMPARE(cells.size(), 10);
        QCOMPARE(cells[0].toInt(), d);
        for (int k = 1; k <= 7; ++k) {
            const double expected = plot::harmonicValue(d, k, terms.amplitude[k - 1], terms.phase[k - 1]);
            // Bit for bit: the text reads back as the very double the sum adds.
            QCOMPARE(std::bit_cast<std::uint64_t>(parseDouble(cells[k])), std::bit_cast<std::uint64_t>(expected));
        }
        const double sum = plot::sumOfHarmonics(d, terms);
        QCOMPARE(std::bit_cast<std::uint64_t>(parseDouble(cells[8])), std::bit_cast<std::uint64_t>(sum));
        QCOMPARE(cells[9].toLongLong(), rows[std::size_t(d)]);
    }
}

void TestExports::csvRowsWorkedByHand_data()
{
    // Each term is A sin(((d + phase) x k) degrees); the row is
    // 300 - round(P x sum), where P = (scale x 290) div 100. Worked out on
    // paper, with the sines of the angles that a student knows by heart.
    QTest::addColumn<setup::Setup>("setup");
    QTest::addColumn<int>("degree");
    QTest::addColumn<QList<double>>("terms");
    QTest::addColumn<double>("sum");
    QTest::addColumn<qint64>("row");
    const double r3 = std::sqrt(3.0);
    QTest::newRow("fundamental alone at its crest: row 10")
        << setup::Setup{} << 90 << QList<double>{1, 0, 0, 0, 0, 0, 0} << 1.0 << qint64(10);
    QTest::newRow("fundamental alone at its trough: row 590")
        << setup::Setup{} << 270 << QList<double>{-1, 0, 0, 0, 0, 0, 0} << -1.0 << qint64(590);
    // sin 270 = -1, sin 450 = 1, sin 630 = -1; 290 x 0.73 = 211.7.
    QTest::newRow("square at 90")
        << setup::exampleNamed("square")->setup << 90 << QList<double>{1, 0, -0.33, 0, 0.2, 0, -0.14} << 0.73
        << qint64(300 - 212);
    // The 3rd and 7th at phase 180: (90 + 180) x 3 = 810 = 2 x 360 + 90 and
    // (90 + 180) x 7 = 1890 = 5 x 360 + 90. P = 246 (85 x 290 = 24650);
    // 246 x 1.17 = 287.82.
    QTest::newRow("triangle at 90, phases past a turn")
        << setup::exampleNamed("triangle")->setup << 90 << QList<double>{1, 0, 0.11, 0, 0.04, 0, 0.02} << 1.17
        << qint64(300 - 288);
    // (30 + 90) x 2 = 240, 30 x 3 = 90, (30 + 45) x 4 = 300, 30 x 5 = 150,
    // (30 + 30) x 6 = 360, 30 x 7 = 210. P = 174; the sum is
    // 0.86 - 3 sqrt(3) / 8 = 0.21048..., and 174 x 0.21048 = 36.62.
    QTest::newRow("sawtooth at 30, every term")
        << setup::exampleNamed("sawtooth")->setup << 30
        << QList<double>{0.5, -r3 / 4, 0.33, -r3 / 8, 0.1, 0, -0.07} << 0.86 - 3 * r3 / 8 << qint64(300 - 37);
    // (30 - 30) x 2 = 0; (30 + 500) x 7 = 3710 = 10 x 360 + 110, and
    // sin 110 = cos 20 = 0.93969...; 290 x 1.12412 = 325.99: above the plot.
    const double cos20 = 0.93969262078590838405;
    QTest::newRow("off the plot, typed values")
        << withHarmonics({{2, 150, -30}, {3, 100, 0}, {7, -40, 500}}) << 30
        << QList<double>{0.5, 0, 1, 0, 0, 0, -0.4 * cos20} << 1.5 - 0.4 * cos20 << qint64(300 - 326);
    // (90 + 12) x 5 = 510 = 360 + 150; at scale 0 every value is on the zero line.
    QTest::newRow("typed scale 0")
        << withHarmonics({{5, 35, 12}}, 0) << 90 << QList<double>{1, 0, 0, 0, 0.175, 0, 0} << 1.175 << qint64(300);
}

void TestExports::csvRowsWorkedByHand()
{
    QFETCH(setup::Setup, setup);
    QFETCH(int, degree);
    QFETCH(QList<double>, terms);
    QFETCH(double, sum);
    QFETCH(qint64, row);
    const QList<QByteArray> lines = QByteArray::fromStdString(exporting::csvOf(setup)).split('\n');
    QVERIFY(lines.size() > degree + 1);
    const QList<QByteArray> cells = lines[degree + 1].trimmed().split(',');
    QCOMPARE(cells.size(), 10);
    QCOMPARE(cells[0], QByteArray::number(degree));
    // The written values are the paper's within rounding: a sine that the
    // paper has as 0 is a few units of the 19th decimal in the arithmetic.
    auto near = [](double written, double paper) { return std::abs(written - paper) <= 1e-12; };
    for (int k = 1; k <= 7; ++k)
        QVERIFY2(near(parseDouble(cells[k]), terms[k - 1]),
                 qPrintable(QStringLiteral("harmonic %1: %2, by hand %3").arg(k).arg(QLatin1String(cells[k]))
                                .arg(terms[k - 1], 0, 'g', 17)));
    QVERIFY2(near(parseDouble(cells[8]), sum),
             qPrintable(QStringLiteral("sum %1, by hand %2").arg(QLatin1String(cells[8])).arg(sum, 0, 'g', 17)));
    QCOMPARE(cells[9].toLongLong(), row);
}

void TestExports::examplesUseTheLargestScaleThatFits()
{
    for (const setup::Example& e : setup::examples()) {
        QVERIFY2(staysOnThePlot(e.setup), e.name);
        QCOMPARE(e.setup.scale % 5, 0);
        setup::Setup larger = e.setup;
        larger.scale += 5;
        QVERIFY2(larger.scale > setup::kScaleRange.max || !staysOnThePlot(larger), e.name);
        QCOMPARE(setup::clamped(e.setup), e.setup);
    }
}

void TestExports::examplesAreNamedForTheCommandLine()
{
    QCOMPARE(setup::exampleNamed("cuadrada"), setup::exampleNamed("square"));
    QCOMPARE(setup::exampleNamed("triangular"), setup::exampleNamed("triangle"));
    QCOMPARE(setup::exampleNamed("sierra"), setup::exampleNamed("sawtooth"));
    QVERIFY(setup::exampleNamed("fundamental"));
    QVERIFY(!setup::exampleNamed("Square"));
    QVERIFY(!setup::exampleNamed(""));
}

namespace {

std::string byToChars(double v)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, end);
}

} // namespace

// The CSV's numbers where the standard library has no floating-point
// to_chars, as in the browser build: the same text as to_chars writes here.
void TestExports::shortestNumberWithoutToChars_data()
{
    QTest::addColumn<double>("v");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative zero") << -0.0;
    QTest::newRow("one") << 1.0;
    QTest::newRow("a sum's value") << 1.2345678901234567;
    QTest::newRow("the sine of 180 degrees") << 1.2246467991473532e-16;
    QTest::newRow("a tenth") << 0.1;
    QTest::newRow("a thousandth, where fixed ties scientific") << 0.001;
    QTest::newRow("a ten-thousandth, scientific shorter") << 0.0001;
    QTest::newRow("a large whole number") << 123456789012345680.0;
    QTest::newRow("1e22") << 1e22;
    QTest::newRow("1e23, not exact") << 1e23;
    QTest::newRow("the largest double") << std::numeric_limits<double>::max();
    QTest::newRow("the smallest normal") << std::numeric_limits<double>::min();
    QTest::newRow("the smallest subnormal") << std::numeric_limits<double>::denorm_min();
    QTest::newRow("negative") << -0.33;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
}

void TestExports::shortestNumberWithoutToChars()
{
    QFETCH(double, v);
    QCOMPARE(exporting::shortestTextByPrintf(v), byToChars(v));
    QCOMPARE(exporting::shortestText(v), byToChars(v));
}

void TestExports::shortestNumberOnRandomDoubles()
{
    // Any bit pattern but NaN's, and the kind of values the CSV holds.
    QRandomGenerator random(20261226);
    for (int n = 0; n < 50000; ++n) {
        const std::uint64_t bits = random.generate64();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isnan(v))
            continue;
        QCOMPARE(exporting::shortestTextByPrintf(v), byToChars(v));
        const double small = (random.generateDouble() - 0.5) * 8.0;
        QCOMPARE(exporting::shortestTextByPrintf(small), byToChars(small));
    }
}

// The spreadsheet CSV's six decimals where the library has no to_chars:
// ties and near-ties at the sixth decimal, the sign of a rounded-away value,
// and a comma locale, which must not reach the text.
void TestExports::fixedNumberWithoutToChars_data()
{
    QTest::addColumn<double>("v");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative zero") << -0.0;
    QTest::newRow("a tie below, binary under half") << 0.0000005;
    QTest::newRow("a tie at 2.5e-6") << 0.0000025;
    QTest::newRow("0.7299999999999999") << 0.7299999999999999;
    QTest::newRow("a small negative, to -0.000000") << -0.0000001;
    QTest::newRow("a sum's value") << -1.2345678901234567;
    QTest::newRow("one") << 1.0;
    QTest::newRow("a large whole number") << 123456789012345680.0;
    QTest::newRow("the largest double") << std::numeric_limits<double>::max();
    QTest::newRow("the smallest subnormal") << std::numeric_limits<double>::denorm_min();
}

void TestExports::fixedNumberWithoutToChars()
{
    QFETCH(double, v);
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
    const std::string expected(buffer, end);
    QCOMPARE(exporting::fixedTextByPrintf(v, 6), expected);
    QCOMPARE(exporting::fixedText(v, 6), expected);
    // A locale with a decimal comma changes printf's point, not the text.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string kept = old ? old : "C";
    if (std::setlocale(LC_NUMERIC, "es_ES.UTF-8")) {
        QCOMPARE(exporting::fixedTextByPrintf(v, 6), expected);
        std::setlocale(LC_NUMERIC, kept.c_str());
    }
    // And on random values of the kind the CSV holds.
    QRandomGenerator random(std::uint32_t(std::hash<std::string>{}(expected)));
    for (int n = 0; n < 2000; ++n) {
        const double x = (random.generateDouble() - 0.5) * 8.0;
        const auto [e, c] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 6);
        QCOMPARE(exporting::fixedTextByPrintf(x, 6), std::string(buffer, e));
    }
}

// The reasons no test can bring about for real on this machine (the
// command-line and window tests make the others happen), and ones the
// program leaves to the system.
void TestExports::spanishReasons_data()
{
    QTest::addColumn<int>("errnum");
    QTest::addColumn<QString>("reason");   // empty: the system's own text is used
    QTest::newRow("quota") << EDQUOT << "Se ha superado la cuota de disco";
    QTest::newRow("input/output error") << EIO << "Error de entrada/salida";
    QTest::newRow("too many links") << EMLINK << "Demasiados enlaces";
    QTest::newRow("too many symbolic links") << ELOOP << "Demasiados niveles de enlaces simb\u00F3licos";
    QTest::newRow("not a reason of files") << ECONNREFUSED << "";
    QTest::newRow("no error") << 0 << "";
}

void TestExports::spanishReasons()
{
    QFETCH(int, errnum);
    QFETCH(QString, reason);
    const auto got = exporting::spanishReasonOf(errnum);
    QCOMPARE(got.has_value(), !reason.isEmpty());
    if (got)
        QCOMPARE(QString::fromStdString(*got), reason);
}

QTEST_GUILESS_MAIN(TestExports)
#include "tst_exports.moc"
