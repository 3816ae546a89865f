// The page for a worksheet as poppler's tools see it: one A4 landscape page
// that renders, drawn in vectors, whose text holds the title, the date, the
// formula, the scale and the axis labels.
#include "export/Formula.h"
#include "export/PrintPdf.h"
#include "setup/Examples.h"

#include <QDate>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Writes the PDF made by exporting::printPdfOf to a temporary folder and judges it from outside,
// through the command-line tools pdfinfo, pdftotext, pdfimages and pdftoppm. Each tool runs in
// turn on the same file, and its exit code is checked before its output is used. These tools have
// to be installed for the test to pass.
Q_DECLARE_METATYPE(setup::Setup)

namespace {

struct Tool {
    // Stays -1 if the tool could not start or finish, so the comparison with 0 fails then too.
    int exitCode = -1;
    QString out;
};

Tool run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

// The pixels of a rendering near a colour.
int pixelsNear(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The three channel differences are added and have to stay below 60, which allows for
            // smoothed edges. Against navy (0, 0, 128), the pixel (20, 20, 140) is 52 away and
            // counts; pure blue is 127 away and does not.
            n += std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour)) +
                     std::abs(qBlue(p) - qBlue(colour)) < 60;
        }
    return n;
}

} // namespace

class TestPrintPdf : public QObject {
    Q_OBJECT
private slots:
    void worksheetPage_data();
    void worksheetPage();
};

void TestPrintPdf::worksheetPage_data()
{
    QTest::addColumn<setup::Setup>("setup");
    for (const setup::Example& e : setup::examples())
        QTest::newRow(e.name) << e.setup;
    setup::Setup negative;
    // Index 1 is the third harmonic, as the arrays start at the second.
    negative.amplitude[1] = 40;
    negative.phase[1] = -45;
    negative.scale = 35;
    QTest::newRow("a negative phase, scale 35") << negative;
}

void TestPrintPdf::worksheetPage()
{
    QFETCH(setup::Setup, setup);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("hoja.pdf"));
    {
        // The block closes the file, so that the tools find all of it on disk.
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(exporting::printPdfOf(setup, QDate(2026, 12, 25)));
    }

    const Tool info = run(QStringLiteral("pdfinfo"), {pdf});
    QCOMPARE(info.exitCode, 0);
    QVERIFY2(info.out.contains(QRegularExpression(QStringLiteral("\\nPages: +1\\n"))), qPrintable(info.out));
    // A4 is about 841.89 by 595.28 points, so the width may be printed as 841 or 842. Width before
    // height makes it landscape.
    QVERIFY2(info.out.contains(QRegularExpression(QStringLiteral("Page size: +84[12](\\.\\d+)? x 595(\\.\\d+)? pts \\(A4\\)"))),
             qPrintable(info.out));
    QVERIFY2(info.out.contains(QRegularExpression(QStringLiteral("Title: +VELMORA\\n"))), qPrintable(info.out));

    const Tool text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QCOMPARE(text.exitCode, 0);
    // The layout option pads with spaces and line breaks; folding each run into one space lets a
    // phrase match wherever it was set.
    const QString words = text.out.simplified();
    for (const QString& wanted : {QStringLiteral("VELMORA"), QStringLiteral("25 de diciembre de 2026"),
                                  QString::fromStdString(exporting::formulaOf(setup)), QStringLiteral("Escala: %1 %").arg(setup.scale),
                                  QStringLiteral("\u22121"), QStringLiteral("\u22120,5"), QStringLiteral("0,5"),
                                  QStringLiteral("0\u00B0"), QStringLiteral("180\u00B0"), QStringLiteral("360\u00B0")})
        QVERIFY2(words.contains(wanted), qPrintable(wanted + QStringLiteral(" not in: ") + words));

    // Vectors: no picture inside.
    const Tool images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QCOMPARE(images.exitCode, 0);
    QCOMPARE(images.out.trimmed().split(u'\n').size(), 2);   // the header lines alone

    const Tool render = run(QStringLiteral("pdftoppm"),
                            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-singlefile"),
                             pdf, dir.filePath(QStringLiteral("hoja"))});
    QCOMPARE(render.exitCode, 0);
    const QImage page(dir.filePath(QStringLiteral("hoja.png")));
    QVERIFY(!page.isNull());
    // At 50 dots per inch the page is about 585 by 413 pixels.
    QVERIFY(page.width() > page.height());
    // The grid's green and blue and the sum's navy show, and the fundamental's
    // red wherever the sum is more than the fundamental alone.
    QList<QRgb> colours{qRgb(0, 128, 0), qRgb(0, 0, 255), qRgb(0, 0, 128)};
    // With the fundamental alone, the sum covers the same curve, so red is not asked for.
    if (setup != setup::exampleNamed("fundamental")->setup)
        colours << qRgb(255, 0, 0);
    for (QRgb colour : colours)
        QVERIFY2(pixelsNear(page, colour) > 50, qPrintable(QString::number(colour, 16)));
}

QTEST_MAIN(TestPrintPdf)
#include "tst_printpdf.moc"
