// Ten thousand arrow clicks in a row, each one a change that redraws the
// sum: the process's resident memory after them stays within 1 MiB of what
// it was after the first hundred, by which time every cache has filled.
#include "window/Unit1.h"

#include <QTest>
#include <QToolButton>

#include <unistd.h>

#include <fstream>

namespace {

long residentBytes()
{
    // /proc/self/statm: total and resident size, in pages.
    std::ifstream statm("/proc/self/statm");
    long total = 0, resident = 0;
    statm >> total >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

} // namespace

class TestSoak : public QObject {
    Q_OBJECT
private slots:
    void arrowStepsKeepMemoryFlat();
};

void TestSoak::arrowStepsKeepMemoryFlat()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TSpinEdit* const boxes[] = {form.SpinEdit1, form.SpEd2A, form.SpEd3A, form.SpEd4A, form.SpEd5A,
                                form.SpEd6A,    form.SpEd7A, form.SpEd2F, form.SpEd3F, form.SpEd4F,
                                form.SpEd5F,    form.SpEd6F, form.SpEd7F};
    int redraws = 0;
    for (TSpinEdit* box : boxes)
        connect(box, &QLineEdit::textChanged, this, [&redraws] { ++redraws; });

    // Blocks of 50 clicks on one box: 25 one way, then 25 back, down first on
    // the scale box, which starts at its maximum. Every box ends where it began.
    constexpr int kSteps = 10000, kWarmUp = 100, kBlock = 50;
    long afterWarmUp = 0;
    for (int step = 0; step < kSteps; ++step) {
        TSpinEdit* box = boxes[(step / kBlock) % std::size(boxes)];
        const bool firstHalf = step % kBlock < kBlock / 2;
        const bool up = box == form.SpinEdit1 ? !firstHalf : firstHalf;
        QTest::mouseClick(up ? box->upButton() : box->downButton(), Qt::LeftButton);
        if (step + 1 == kWarmUp)
            afterWarmUp = residentBytes();
    }
    const long atEnd = residentBytes();
    qInfo("%d arrow clicks, %d redraws; resident %ld KiB after %d, %ld KiB after all: growth %ld KiB", kSteps,
          redraws, afterWarmUp / 1024, kWarmUp, atEnd / 1024, (atEnd - afterWarmUp) / 1024);

    // Every click steps once, except where the box stands at its end: per
    // block the scale box changes 2 x 18 times, an amplitude box 2 x 20 and a
    // phase box 50 times; the first five boxes get 16 blocks, the rest 15.
    QCOMPARE(redraws, 16 * 36 + 4 * 16 * 40 + 2 * 15 * 40 + 6 * 15 * 50);
    for (TSpinEdit* box : boxes)
        QCOMPARE(box->text(), box == form.SpinEdit1 ? QStringLiteral("100") : QStringLiteral("0"));
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer keeps freed memory in quarantine on purpose; its leak
    // check at exit stands in for the resident size there.
    QSKIP("resident size is not meaningful under AddressSanitizer");
#endif
    QVERIFY2(atEnd - afterWarmUp <= 1024 * 1024,
             qPrintable(QStringLiteral("resident memory grew by %1 KiB").arg((atEnd - afterWarmUp) / 1024)));
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
