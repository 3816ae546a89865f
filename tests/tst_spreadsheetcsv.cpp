// The CSV for a spreadsheet set to Spanish: its numbers, its bytes for the
// examples, beside the CSV for programs whose values it rounds, and how Python
// and LibreOffice Calc read it back.
#include "export/Csv.h"
#include "export/SpreadsheetCsv.h"
#include "setup/Examples.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <charconv>
#include <cmath>

Q_DECLARE_METATYPE(setup::Setup)

namespace {

const setup::Setup& example(const char* name) { return setup::exampleNamed(name)->setup; }

QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

double programValue(const QByteArray& cell)
{
    double v = 0;
    std::from_chars(cell.constData(), cell.constData() + cell.size(), v);
    return v;
}

void writeFile(const QString& path, const std::string& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), qint64(bytes.size()));
}

// The rows of the first table of a flat OpenDocument spreadsheet, each cell
// as its number when Calc took it for one, else as "text:" and its text.
QList<QStringList> cellsOfFods(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&f);
    QList<QStringList> rows;
    QString cell;
    int repeated = 0;
    while (!xml.atEnd() && !(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == u"table")) {
        if (xml.isStartElement() && xml.name() == u"table-row") {
            rows.append(QStringList());
        } else if (xml.isStartElement() && xml.name() == u"table-cell") {
            const QXmlStreamAttributes a = xml.attributes();
            repeated = std::max(1, a.value(QStringLiteral("table:number-columns-repeated")).toInt());
            cell = a.value(QStringLiteral("office:value-type")) == u"float"
                       ? a.value(QStringLiteral("office:value")).toString()
                       : QStringLiteral("text:");
        } else if (xml.isCharacters() && cell.startsWith(u"text:")) {
            cell += xml.text().trimmed();
        } else if (xml.isEndElement() && xml.name() == u"table-cell" && !rows.isEmpty()) {
            // Calc ends a row with one empty cell repeated to its last column.
            if (cell != u"text:")
                for (int i = 0; i < repeated; ++i)
                    rows.back() << cell;
            cell.clear();
        }
    }
    return rows;
}

} // namespace

class TestSpreadsheetCsv : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void examplesBytes_data();
    void examplesBytes();
    void readBackByPython();
    void opensInColumnsInCalc();
};

void TestSpreadsheetCsv::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("a binary tail rounds away") << 0.7299999999999999 << "0,73";
    QTest::newRow("minus zero") << -0.0 << "0";
    QTest::newRow("a negative that rounds to zero") << -0.0000004 << "0";
    QTest::newRow("the smallest shown") << 0.000001 << "0,000001";
    QTest::newRow("rounds up at the sixth decimal") << 0.0174524064 << "0,017452";
    QTest::newRow("a negative coefficient") << -0.33 << "-0,33";
    QTest::newRow("a whole number") << 1.0 << "1";
    QTest::newRow("a whole negative") << -179.0 << "-179";
    QTest::newRow("rounding carries into the units") << 0.9999996 << "1";
}

void TestSpreadsheetCsv::numbers()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(exporting::spreadsheetNumber(value)), text);
}

void TestSpreadsheetCsv::examplesBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("degree");
    QTest::addColumn<QByteArray>("line");
    // The square wave's coefficients, 1 - 0,33 + 0,2 - 0,14, are its sum at 90 degrees.
    QTest::newRow("square at 90") << "square" << 90 << QByteArray("90;1;0;-0,33;0;0,2;0;-0,14;0,73;88;0,73");
    QTest::newRow("square at 0") << "square" << 0 << QByteArray("0;0;0;0;0;0;0;0;0;300;0");
    // At 270 every term of the square wave turns sign.
    QTest::newRow("square at 270") << "square" << 270 << QByteArray("270;-1;0;0,33;0;-0,2;0;0,14;-0,73;512;-0,73");
    // The sawtooth's scale is 60: the sum as drawn is 0,6 of the sum, at 174
    // pixels a unit. Its even terms vanish at 90 degrees to within 1e-19.
    QTest::newRow("sawtooth at 90") << "sawtooth" << 90 << QByteArray("90;1;0;-0,33;0;0,2;0;-0,14;0,73;173;0,438");
    QTest::newRow("fundamental at 30") << "fundamental" << 30 << QByteArray("30;0,5;0;0;0;0;0;0;0,5;155;0,5");
}

void TestSpreadsheetCsv::examplesBytes()
{
    QFETCH(QString, name);
    QFETCH(int, degree);
    QFETCH(QByteArray, line);
    const setup::Setup& s = example(name.toLatin1().constData());
    const QByteArray sheet = QByteArray::fromStdString(exporting::spreadsheetCsvOf(s));
    const QByteArray program = QByteArray::fromStdString(exporting::csvOf(s));

    QVERIFY(sheet.startsWith("\xEF\xBB\xBF" "grado;fundamental;arm\xC3\xB3nico 2;"));
    QVERIFY(sheet.endsWith("\r\n"));
    const QList<QByteArray> lines = linesOf(sheet.mid(3));
    const QList<QByteArray> programLines = linesOf(program);
    QCOMPARE(lines.size(), 362);
    QCOMPARE(lines.at(1 + degree), line + '\r');
    QVERIFY(!sheet.contains(";-0;") && !sheet.contains(";-0\r"));

    // Every row is the program CSV's row rounded, and the sum as drawn after it.
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> cells = lines.at(i).chopped(1).split(';');
        const QList<QByteArray> values = programLines.at(i).chopped(1).split(',');
        QCOMPARE(cells.size(), values.size() + 1);
        QCOMPARE(cells.front(), values.front());
        for (int c = 1; c < values.size() - 1; ++c)
            QCOMPARE(cells.at(c), QByteArray::fromStdString(exporting::spreadsheetNumber(programValue(values.at(c)))));
        QCOMPARE(cells.at(values.size() - 1), values.back());
        const double sum = programValue(values.at(values.size() - 2));
        QCOMPARE(cells.back(), QByteArray::fromStdString(exporting::spreadsheetNumber(sum * s.scale / 100)));
    }
}

void TestSpreadsheetCsv::readBackByPython()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sierra.csv"));
    writeFile(path, exporting::spreadsheetCsvOf(example("sawtooth")));
    // csv with ";" and the byte order mark taken off, as a script would read
    // a sheet saved from Calc; each cell a number once its comma is a point.
    const char* script = R"(
import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f, delimiter=';'))
print(len(rows), sorted({len(r) for r in rows}), rows[0][2], rows[0][-1])
values = [[float(c.replace(',', '.')) for c in r] for r in rows[1:]]
print(values[90][0], values[90][8], values[90][10], values[360][9])
)";
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    QVERIFY(python.waitForFinished(30000));
    QCOMPARE(python.exitCode(), 0);
    const QStringList out = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n');
    QCOMPARE(out.value(0), QStringLiteral("362 [11] arm\u00F3nico 2 suma dibujada"));
    // The sawtooth at 90 degrees from the program CSV.
    const QList<QByteArray> row90 = linesOf(QByteArray::fromStdString(exporting::csvOf(example("sawtooth")))).at(91).chopped(1).split(',');
    const double sum = programValue(row90.at(8));
    QCOMPARE(out.value(1), QStringLiteral("90.0 %1 %2 300.0")
                               .arg(QString::fromStdString(exporting::spreadsheetNumber(sum)).replace(u',', u'.'),
                                    QString::fromStdString(exporting::spreadsheetNumber(sum * 0.6)).replace(u',', u'.')));
}

void TestSpreadsheetCsv::opensInColumnsInCalc()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QFAIL("soffice is missing (Debian: libreoffice-calc-nogui)");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cuadrada.csv"));
    const std::string sheet = exporting::spreadsheetCsvOf(example("square"));
    writeFile(path, sheet);

    // Calc's text import as a Spanish Calc opens a CSV: ";" between cells,
    // UTF-8, Spanish (Spain, 3082) for reading numbers. Its profile is the
    // test's own.
    for (const auto& [language, numbers] : {std::pair{QStringLiteral("3082"), true}, std::pair{QStringLiteral("1033"), false}}) {
        QProcess calc;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("LANG"), QStringLiteral("es_ES.UTF-8"));
        calc.setProcessEnvironment(env);
        const QString out = dir.filePath(QStringLiteral("calc") + language);
        calc.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                             QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:59,34,76,1,,") + language,
                             QStringLiteral("--convert-to"), QStringLiteral("fods"), QStringLiteral("--outdir"), out, path});
        QVERIFY(calc.waitForFinished(120000));
        QCOMPARE(calc.exitCode(), 0);
        const QList<QStringList> rows = cellsOfFods(out + QStringLiteral("/cuadrada.fods"));
        QCOMPARE(rows.size(), 362);
        QCOMPARE(rows.at(0).size(), 11);
        QCOMPARE(rows.at(0).at(2), QStringLiteral("text:arm\u00F3nico 2"));
        if (numbers) {
            // Split into the expected columns, and every cell a number.
            for (int i = 1; i < rows.size(); ++i)
                QCOMPARE(rows.at(i).size(), 11);
            QCOMPARE(rows.at(91), QStringList({"90", "1", "0", "-0.33", "0", "0.2", "0", "-0.14", "0.73", "88", "0.73"}));
        } else {
            // An English Calc takes "0,73" for text: the test tells the two apart.
            QCOMPARE(rows.at(91).at(8), QStringLiteral("text:0,73"));
        }
    }
}

QTEST_GUILESS_MAIN(TestSpreadsheetCsv)
#include "tst_spreadsheetcsv.moc"
