// The plot drawn by the core without the window: the same pixels as the
// window's own surface for a table of set-ups and drawings, and the command
// line's picture, which the core draws, unchanged byte for byte.
#include "CoreTypes.h"
#include "PlotProbe.h"
#include "RandomSetup.h"
#include "export/Png.h"
#include "plot/PlotConstants.h"
#include "setup/Examples.h"
#include "surface/Plot.h"
#include "surface/StampData.h"
#include "window/SetupBoxes.h"
#include "window/Unit1.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Holds the core's drawing, which works on a plain Surface, against the window's canvas pixel by
// pixel. The axis numbers reach the core as stamps, taken from TCanvas directly or read back from
// JSON or bytes, and the readers are also given broken input that they have to refuse. Built
// programs are run as separate processes without a display, and their output is compared with the
// window or with stored pictures. In the window comparisons both sides have to draw in the same
// order, as later curves cover earlier ones.
Q_DECLARE_METATYPE(setup::Setup)

namespace {

// Runs a built program with no display at all; its exit code, -1 if it
// did not finish, and its standard output.
std::pair<int, QByteArray> runWithoutDisplay(const QString& program, const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The platform variable goes as well: a value set for the test itself, such as an offscreen
    // platform, would hide that a program needs a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    // A crash counts as not finished, so its exit code is never taken for a result.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return {-1, {}};
    return {p.exitCode(), p.readAllStandardOutput()};
}

// What the drawing buttons add after the sum.
enum Extra { kSumOnly, kWithFundamental, kWithAllCurves };

} // namespace

class TestRenderer : public QObject {
    Q_OBJECT
private slots:
    void startsWithTheWindowsGrid();
    void drawsTheWindowsPixels_data();
    void drawsTheWindowsPixels();
    void drawsFromStampsAsData();
    void canvasByteOrderHoldsTheSameColours();
    void gridAloneErasesAnyPlot();
    void dumpsTheStampsWithNoDisplay();
    void coreAloneDrawsTheWindowsPixels_data();
    void coreAloneDrawsTheWindowsPixels();
    void refusesBrokenStampData_data();
    void refusesBrokenStampData();
    void refusesBrokenStampBytes_data();
    void refusesBrokenStampBytes();
    void commandLinePictureUnchanged_data();
    void commandLinePictureUnchanged();
};

void TestRenderer::startsWithTheWindowsGrid()
{
    TForm1 form;
    surface::Surface grid(plot::kWidth, plot::kHeight);
    surface::drawGrid(grid, TCanvas::AxisStamps());
    // changedPixels lists the places where the two pictures differ, so a size of 0 means they are
    // equal.
    QCOMPARE(changedPixels(form.Image1->Canvas().image(), exporting::imageOf(grid)).size(), std::size_t(0));

    // The numbers are the only text, and they are there, in their colour.
    QVERIFY(std::count(grid.pixels().begin(), grid.pixels().end(), surface::kFuchsia) > 50);
    // One stamp for each degree label; a label added to the table without a stamp shows here.
    QCOMPARE(TCanvas::AxisStamps().size(), std::size(plot::kDegreeLabels));
}

void TestRenderer::drawsTheWindowsPixels_data()
{
    QTest::addColumn<setup::Setup>("s");
    QTest::addColumn<int>("extra");
    for (const setup::Example& e : setup::examples())
        QTest::newRow(e.name) << e.setup << int(kSumOnly);
    QTest::newRow("start values") << setup::Setup{} << int(kSumOnly);
    QTest::newRow("everything at 100 %, the lowest scale")
        << setupOf(10, {100, 100, 100, 100, 100, 100}, {-179, 180, 45, 0, -90, 1}) << int(kSumOnly);
    // Six full harmonics at scale 100 carry the sum beyond the plot, so both sides have to cut it
    // off alike.
    QTest::newRow("everything at 100 %, off the plot at full scale")
        << setupOf(100, {100, 100, 100, 100, 100, 100}, {0, 0, 0, 0, 0, 0}) << int(kSumOnly);
    // Alternates -179 and 180, and mixes amplitudes of 0 with others.
    QTest::newRow("the phases' ends") << setupOf(55, {35, 0, 70, 5, 0, 95}, {-179, 180, -179, 180, -179, 180})
                                      << int(kSumOnly);
    QTest::newRow("sawtooth, then the fundamental") << setup::exampleNamed("sawtooth")->setup << int(kWithFundamental);
    QTest::newRow("square, then every curve") << setup::exampleNamed("square")->setup << int(kWithAllCurves);
}

// Performs the same steps twice, through the window's buttons and through the core's functions,
// then compares the surfaces.
void TestRenderer::drawsTheWindowsPixels()
{
    QFETCH(setup::Setup, s);
    QFETCH(int, extra);

    TForm1 form;
    applySetup(form, s);
    surface::Surface drawn = surface::renderSum(s, TCanvas::AxisStamps());
    // kWithAllCurves passes this test and the next one, so the fundamental is drawn first and the
    // harmonics from 2 upwards after it, as with the two buttons.
    if (extra != kSumOnly) {
        QTest::mouseClick(form.BtDibu, Qt::LeftButton);
        surface::drawHarmonic(drawn, 1);
    }
    if (extra == kWithAllCurves) {
        QTest::mouseClick(form.BtDibu2, Qt::LeftButton);
        for (int k = 2; k <= plot::kLastHarmonic; ++k)
            surface::drawHarmonic(drawn, k);
    }
    const QImage window = form.Image1->Canvas().image();
    // Compared first, so that a difference in size is reported as such and not as a list of
    // pixels.
    QCOMPARE(window.size(), QSize(drawn.width(), drawn.height()));
    const std::vector<QPoint> differ = changedPixels(window, exporting::imageOf(drawn));
    // The message names the first differing pixel; the tests for an empty list let it be built
    // when there is none.
    QVERIFY2(differ.empty(), qPrintable(QStringLiteral("%1 pixels differ, the first at (%2, %3)")
                                            .arg(differ.size()).arg(differ.empty() ? 0 : differ[0].x())
                                            .arg(differ.empty() ? 0 : differ[0].y())));
    // And the sum is drawn at all: navy pixels, as many on both.
    QVERIFY(!pixelsOf(form.Image1->Canvas(), clNavy).empty());
}

void TestRenderer::drawsFromStampsAsData()
{
    // What a shell without the fonts reads: the same stamps, the same surface.
    const auto read = surface::stampsFromJson(surface::stampsAsJson(TCanvas::AxisStamps()));
    // The result holds a value only if reading succeeded, so this check has to come before
    // read.value is used.
    QVERIFY2(read, read.error.c_str());
    // With both ends given, lists of different length are unequal too.
    QVERIFY(std::equal(read.value->begin(), read.value->end(), TCanvas::AxisStamps().begin(), TCanvas::AxisStamps().end()));
    // And from their byte form, which the browser reads.
    const auto readBytes = surface::stampsFromBytes(surface::stampsAsBytes(TCanvas::AxisStamps()));
    QVERIFY2(readBytes, readBytes.error.c_str());
    QVERIFY(*readBytes.value == *read.value);

    const setup::Setup s = setup::exampleNamed("triangle")->setup;
    TForm1 form;
    applySetup(form, s);
    QCOMPARE(changedPixels(form.Image1->Canvas().image(), exporting::imageOf(surface::renderSum(s, *read.value))).size(),
             std::size_t(0));
}

// Draws the same things on two surfaces that differ only in word order, then compares them once as
// colours and once as raw words.
void TestRenderer::canvasByteOrderHoldsTheSameColours()
{
    // The browser's surface keeps red and blue swapped, so its memory reads
    // R, G, B, A; its colours, every drawing over it, are the same.
    surface::Surface argb(plot::kWidth, plot::kHeight);
    surface::Surface abgr(plot::kWidth, plot::kHeight, surface::WordOrder::Abgr);
    for (surface::Surface* s : {&argb, &abgr}) {
        surface::drawGrid(*s, TCanvas::AxisStamps());
        surface::drawSum(*s, setup::exampleNamed("square")->setup);
        for (int k = 1; k <= plot::kLastHarmonic; ++k)
            surface::drawHarmonic(*s, k);
    }
    std::size_t differ = 0, swapped = 0;
    for (int y = 0; y < plot::kHeight; ++y)
        for (int x = 0; x < plot::kWidth; ++x) {
            // Rows lie one after another without gaps: the pixel (5, 2) is at 2 * kWidth + 5.
            const std::size_t i = std::size_t(y) * plot::kWidth + std::size_t(x);
            // pixel() gives the colour in the common order whatever the storage, while pixels() in
            // the next line is the storage itself. Reading both through the same one would lose
            // half of the test.
            differ += argb.pixel(x, y) != abgr.pixel(x, y);
            swapped += abgr.pixels()[i] == surface::swappedRedBlue(argb.pixels()[i]);
        }
    QCOMPARE(differ, std::size_t(0));
    // Every word has to be swapped, not just the coloured ones; white reads the same either way.
    QCOMPARE(swapped, argb.pixels().size());

    // Fuchsia, blue and red among the pixels, byte by byte as a canvas takes them.
    for (const surface::Colour c : {surface::kRed, surface::kBlue, surface::kNavy, surface::kFuchsia}) {
        const auto at = std::find(argb.pixels().begin(), argb.pixels().end(), c);
        // Each colour has to be present in the drawing, or there would be no place to take the
        // bytes from.
        QVERIFY(at != argb.pixels().end());
        const auto* bytes = reinterpret_cast<const unsigned char*>(&abgr.pixels()[std::size_t(at - argb.pixels().begin())]);
        // On a little-endian machine the lowest byte comes first. Navy, 0xff000080, is stored
        // swapped as 0xff800000 and lies in memory as 00 00 80 ff: red 0, green 0, blue 128, alpha
        // 255.
        QCOMPARE(QList<int>({bytes[0], bytes[1], bytes[2], bytes[3]}),
                 QList<int>({int((c >> 16) & 0xff), int((c >> 8) & 0xff), int(c & 0xff), 0xff}));
    }
}

void TestRenderer::gridAloneErasesAnyPlot()
{
    // The grid's frame is white inside, so the grid over any plot is the
    // erased plot: the browser erases with it alone.
    surface::Surface erased(plot::kWidth, plot::kHeight), overDrawn(plot::kWidth, plot::kHeight);
    surface::drawErased(erased, TCanvas::AxisStamps());
    // Scale 10 with every harmonic at 100 per cent, and then all seven curves, so there is much
    // for the grid to cover.
    surface::drawSum(overDrawn, setupOf(10, {100, 100, 100, 100, 100, 100}, {-179, 180, 45, 0, -90, 1}));
    for (int k = 1; k <= plot::kLastHarmonic; ++k)
        surface::drawHarmonic(overDrawn, k);
    surface::drawGrid(overDrawn, TCanvas::AxisStamps());
    // Both surfaces are made with the same size, so one end is enough here.
    QVERIFY(std::equal(erased.pixels().begin(), erased.pixels().end(), overDrawn.pixels().begin()));
}

void TestRenderer::dumpsTheStampsWithNoDisplay()
{
    // Without arguments the program prints the stamps as JSON; with --bytes, below, it prints
    // their byte form. Both have to give the stamps this process draws with.
    const auto [exitCode, json] = runWithoutDisplay(QStringLiteral(VELMORA_STAMPS_EXE), {});
    QCOMPARE(exitCode, 0);
    const auto read = surface::stampsFromJson(bytesOf(json));
    QVERIFY2(read, read.error.c_str());
    QVERIFY(std::equal(read.value->begin(), read.value->end(), TCanvas::AxisStamps().begin(), TCanvas::AxisStamps().end()));

    const auto [bytesExitCode, bytes] = runWithoutDisplay(QStringLiteral(VELMORA_STAMPS_EXE), {QStringLiteral("--bytes")});
    QCOMPARE(bytesExitCode, 0);
    const auto readBytes = surface::stampsFromBytes(bytesOf(bytes));
    QVERIFY2(readBytes, readBytes.error.c_str());
    QVERIFY(*readBytes.value == *read.value);
}

void TestRenderer::coreAloneDrawsTheWindowsPixels_data()
{
    QTest::addColumn<setup::Setup>("s");
    for (const setup::Example& e : setup::examples())
        QTest::newRow(e.name) << e.setup;
    QTest::newRow("everything at 100 %, the lowest scale")
        << setupOf(10, {100, 100, 100, 100, 100, 100}, {-179, 180, 45, 0, -90, 1});
}

void TestRenderer::coreAloneDrawsTheWindowsPixels()
{
    // The browser build's way: stamps as data, the core without Qt.
    QFETCH(setup::Setup, s);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString stamps = dir.filePath(QStringLiteral("stamps.json")), ppm = dir.filePath(QStringLiteral("plot.ppm"));
    {
        // The block closes the file before the next program reads it.
        const auto [exitCode, json] = runWithoutDisplay(QStringLiteral(VELMORA_STAMPS_EXE), {});
        QCOMPARE(exitCode, 0);
        QFile f(stamps);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // write returns the number of bytes taken, so a short write is caught here and not as a
        // puzzling failure later.
        QCOMPARE(f.write(json), json.size());
    }
    // The program takes its arguments by position: stamps, output, scale, then six amplitudes and
    // six phases, 15 in all.
    QStringList arguments{stamps, ppm, QString::number(s.scale)};
    for (std::int32_t a : s.amplitude)
        arguments << QString::number(a);
    for (std::int32_t f : s.phase)
        arguments << QString::number(f);
    QCOMPARE(runWithoutDisplay(QStringLiteral(VELMORA_RENDER_ALONE_EXE), arguments).first, 0);

    TForm1 form;
    applySetup(form, s);
    const QImage alone(ppm, "PPM");
    // A picture that could not be loaded has no size, so it fails here.
    QCOMPARE(alone.size(), form.Image1->Canvas().image().size());
    QCOMPARE(changedPixels(form.Image1->Canvas().image(), alone.convertToFormat(QImage::Format_RGB32)).size(),
             std::size_t(0));
}

void TestRenderer::refusesBrokenStampData_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("not JSON") << QByteArray("sellos");
    QTest::newRow("no list") << QByteArray(R"({"stamps": 3})");
    // 2 x 1 needs two pixels and two mask values; the mask is complete, so the single pixel is the
    // only thing wrong.
    QTest::newRow("pixels short of width x height")
        << QByteArray(R"({"stamps": [{"advance": 2, "left": 0, "top": 0, "width": 2, "height": 1, "pixels": [1], "written": [1, 1]}]})");
    QTest::newRow("a mask value other than 0 or 1")
        << QByteArray(R"({"stamps": [{"advance": 1, "left": 0, "top": 0, "width": 1, "height": 1, "pixels": [1], "written": [2]}]})");
    // The height of 0 makes the empty lists agree with width x height, so only a limit on the side
    // can refuse it.
    QTest::newRow("a side beyond any stamp")
        << QByteArray(R"({"stamps": [{"advance": 1, "left": 0, "top": 0, "width": 100000, "height": 0, "pixels": [], "written": []}]})");
}

void TestRenderer::refusesBrokenStampData()
{
    QFETCH(QByteArray, json);
    const auto read = surface::stampsFromJson(bytesOf(json));
    QVERIFY(!read);
    // A refusal has to say why, as callers show this text.
    QVERIFY(!read.error.empty());
}

namespace {

// A byte form by hand: the mark, the count, then each word given.
QByteArray stampBytes(std::initializer_list<std::int64_t> words, QByteArray mask, QByteArray mark = "VMS1")
{
    // The mark can be replaced by the caller to build a form with a wrong one.
    QByteArray b = mark;
    // Writes the low 32 bits, lowest byte first: 1 becomes 01 00 00 00 and -1 becomes ff ff ff ff.
    // The parameter is 64 bits wide so that both -1 and 0xffffffff can be given in one list.
    const auto put = [&b](std::int64_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            b += char((std::uint64_t(v) >> shift) & 0xff);
    };
    for (const std::int64_t w : words)
        put(w);
    return b + mask;
}

} // namespace

void TestRenderer::refusesBrokenStampBytes_data()
{
    // Each row from one stamp of 2 x 1 pixels that reads, broken in one place:
    // count, advance, left, top, width, height, two pixels, two mask bytes.
    QTest::addColumn<QByteArray>("bytes");
    // The unbroken form has to read, or the rows below could be refused for some other reason. The
    // mask's length is given because its zero byte would otherwise end the text.
    QVERIFY(surface::stampsFromBytes(bytesOf(stampBytes({1, 2, 0, -1, 2, 1, 0xff000000, 0xffffffff}, QByteArray("\1\0", 2)))));
    QTest::newRow("no mark") << stampBytes({1, 2, 0, -1, 2, 1, 0xff000000, 0xffffffff}, QByteArray("\1\0", 2), "VMS0");
    QTest::newRow("nothing after the mark") << QByteArray("VMS1");
    // The count says two, but the bytes end after one stamp.
    QTest::newRow("a stamp fewer than the count") << stampBytes({2, 2, 0, -1, 2, 1, 0xff000000, 0xffffffff}, QByteArray("\1\0", 2));
    QTest::newRow("a pixel short") << stampBytes({1, 2, 0, -1, 2, 1, 0xff000000}, QByteArray());
    QTest::newRow("a mask byte short") << stampBytes({1, 2, 0, -1, 2, 1, 0xff000000, 0xffffffff}, QByteArray("\1", 1));
    QTest::newRow("a mask value other than 0 or 1") << stampBytes({1, 2, 0, -1, 2, 1, 0xff000000, 0xffffffff}, QByteArray("\1\2", 2));
    QTest::newRow("a negative width") << stampBytes({1, 2, 0, -1, -2, 1}, QByteArray());
    // With a height of 0 no pixels are due, so the length is right and only the side is out of
    // range.
    QTest::newRow("a side beyond any stamp") << stampBytes({1, 2, 0, -1, 100000, 0}, QByteArray());
    // Everything before the extra byte is a complete stamp, so the reader has to check that it
    // used up all its input.
    QTest::newRow("a byte left over") << stampBytes({1, 2, 0, -1, 2, 1, 0xff000000, 0xffffffff}, QByteArray("\1\0\0", 3));
}

void TestRenderer::refusesBrokenStampBytes()
{
    QFETCH(QByteArray, bytes);
    const auto read = surface::stampsFromBytes(bytesOf(bytes));
    QVERIFY(!read);
    QVERIFY(!read.error.empty());
}

void TestRenderer::commandLinePictureUnchanged_data()
{
    // Pictures written by the program before its plot moved into the core.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reference");
    for (const char* name : {"square", "triangle", "sawtooth", "fundamental"})
        QTest::newRow(name) << QStringList{"--preset", name} << QString::fromLatin1(name);
    // Each harmonic is given as number=amplitude,phase; 5=100 leaves out the phase. The numbers
    // are those of the lowest-scale row in the window comparison, where that phase is 0.
    QTest::newRow("every harmonic at 100 %, scale 10")
        << QStringList{"--harmonic", "2=100,-179", "--harmonic", "3=100,180", "--harmonic", "4=100,45",
                       "--harmonic", "5=100", "--harmonic", "6=100,-90", "--harmonic", "7=100,1", "--scale", "10"}
        << QStringLiteral("mixed-full-low");
    // The later options change the preset: the fourth harmonic and the scale are replaced, the
    // rest stays sawtooth.
    QTest::newRow("a changed sawtooth")
        << QStringList{"--preset", "sawtooth", "--harmonic", "4=75,-45", "--scale", "35"} << QStringLiteral("mixed-saw");
    QTest::newRow("the 2nd and 7th")
        << QStringList{"--harmonic", "2=5,7", "--harmonic", "7=95,-120", "--scale", "95"} << QStringLiteral("mixed-seven");
}

void TestRenderer::commandLinePictureUnchanged()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reference);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("plot.png"));

    // No display at all: the export makes no window.
    QCOMPARE(runWithoutDisplay(QStringLiteral(VELMORA_EXE), arguments << QStringLiteral("-o") << out).first, 0);

    // The reference pictures are read from a folder fixed at build time, by the name in the row.
    QFile written(out), expected(QStringLiteral(VELMORA_REFERENCE_DIR "/%1.png").arg(reference));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY2(expected.open(QIODevice::ReadOnly), qPrintable(expected.fileName()));
    // Compares the files and not the pixels, so a change in how the PNG is compressed fails here
    // as well, even if the picture looks the same.
    QCOMPARE(written.readAll(), expected.readAll());
}

// This process builds TForm1 windows and so needs a platform to show them on; only the programs it
// starts do without.
QTEST_MAIN(TestRenderer)
#include "tst_renderer.moc"
