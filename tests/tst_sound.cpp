// The sound as numbers: the generator's spectrum, peak, phases and pitch, the
// mixer's blocks and crossfades, and the WAV file, all without a device.
#include "CoreTypes.h"
#include "Spectrum.h"

#include "export/Wav.h"
#include "plot/Harmonic.h"
#include "setup/Examples.h"
#include "sound/Generator.h"

#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <vector>

// Lets a Setup travel in a QVariant, which is how the data tables below hand whole set-ups to
// their tests. It has to stand outside any namespace and before the first addColumn<setup::Setup>.
Q_DECLARE_METATYPE(setup::Setup)

namespace {

// Goes straight to fillSamples from sample 0, with no mixer and so no fade in. One second holds
// 220 whole periods of the fundamental and whole periods of each harmonic, so a spectrum taken
// over it has no cut-off cycle to smear it.
std::vector<float> oneSecondOf(const setup::Setup& s)
{
    std::vector<float> x(sound::kSampleRate);
    sound::fillSamples(sound::voiceOf(s), 0, x);
    return x;
}

// Moves the mixer on by count samples, so successive calls give successive pieces of one stream.
// Some tests drop the result and call it just to get past a fade.
std::vector<float> rendered(sound::Mixer& m, int count)
{
    std::vector<float> x(static_cast<std::size_t>(count));
    m.render(x);
    return x;
}

// Entry i of both arrays belongs to harmonic i + 2; the fundamental has no entry. An empty
// amplitude list therefore still sounds, as the fundamental alone.
setup::Setup withAmplitudes(std::int32_t scale, std::array<std::int32_t, 6> amplitude, std::array<std::int32_t, 6> phase = {})
{
    setup::Setup s;
    s.scale = scale;
    s.amplitude = amplitude;
    s.phase = phase;
    return s;
}

// The sound's offset at a whole degree, from the plot's own integer sum.
double plottedOffset(const setup::Setup& s, std::int32_t degree)
{
    const plot::HarmonicTerms terms = plot::termsOfBoxes(s.amplitude, s.phase);
    // For the fundamental alone at scale 100 and 90 degrees this is 290 x 1 / 300 = 0.967, which
    // the next line halves to 0.483. Clamping comes before halving, so a sum far off the plot
    // gives exactly 0.5 or -0.5.
    const double offset = double(plot::pixelScaleOfPercent(s.scale)) * plot::sumOfHarmonics(degree, terms) / 300;
    return 0.5 * std::clamp(offset, -1.0, 1.0);
}

} // namespace

// Qt Test runs each test once per row of the slot with the same name plus _data, and QFETCH finds
// a column by the name given there, so the names must stay paired. Each test builds its own mixers
// and samples; nothing carries over from one to the next.
class TestSound : public QObject {
    Q_OBJECT
private slots:
    void spectrumHasTheBoxAmplitudes_data();
    void spectrumHasTheBoxAmplitudes();
    void wholeDegreesSoundAsThePlotDraws_data();
    void wholeDegreesSoundAsThePlotDraws();
    void samplesFollowTheWaveOfTime_data();
    void samplesFollowTheWaveOfTime();
    void phasesMoveTheHarmonic_data();
    void phasesMoveTheHarmonic();
    void blocksJoinAsOneStream_data();
    void blocksJoinAsOneStream();
    void changeCrossfadesWithoutAStep_data();
    void changeCrossfadesWithoutAStep();
    void changeDuringAFadeWaitsForIt();
    void stopFadesToSilence();
    void otherRatesKeepPitchAndFades_data();
    void otherRatesKeepPitchAndFades();
    void wavHoldsTheSound_data();
    void wavHoldsTheSound();
};

void TestSound::spectrumHasTheBoxAmplitudes_data()
{
    QTest::addColumn<setup::Setup>("setup");
    for (const setup::Example& e : setup::examples())
        QTest::newRow(e.name) << e.setup;
    // The rows added here stay below the clipping edge, since clipping would add harmonics that no
    // box asks for. At scale 10 the sum reaches at most 7 x 29 = 203 of 300 pixels.
    QTest::newRow("every harmonic at 100, scale 10") << withAmplitudes(10, {100, 100, 100, 100, 100, 100});
    QTest::newRow("the 7th alone at 1, scale 55") << withAmplitudes(55, {0, 0, 0, 0, 0, 1});
    // Close to the edge but under it: 40 x 290 div 100 = 116 pixels, times 1 + 0.70 + 0.45 + 0.30
    // = 2.45, is at most 284 of 300.
    QTest::newRow("odd harmonics with phases, scale 40")
        << withAmplitudes(40, {0, 70, 0, 45, 0, 30}, {0, -179, 0, 180, 0, 33});
}

void TestSound::spectrumHasTheBoxAmplitudes()
{
    QFETCH(setup::Setup, setup);
    // The helper answers with a description of the first disagreement it reports, or with an empty
    // string when the spectrum fits within the tolerance.
    const QString mismatch = spectrum::mismatch(oneSecondOf(setup), setup, 1e-5);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestSound::wholeDegreesSoundAsThePlotDraws_data()
{
    QTest::addColumn<setup::Setup>("setup");
    QTest::addColumn<double>("peak");
    QTest::newRow("fundamental at scale 100") << setup::Setup{} << 0.5 * 290 / 300;
    QTest::newRow("fundamental at scale 10") << withAmplitudes(10, {}) << 0.5 * 29 / 300;
    // Far off the plot: clipped to its edge, as the curve is.
    QTest::newRow("every harmonic at 100, scale 100") << withAmplitudes(100, {100, 100, 100, 100, 100, 100}) << 0.5;
    // A negative peak marks a row without a simple closed value; the test then checks just the
    // limit of 0.5.
    QTest::newRow("square at scale 100") << setup::examples()[0].setup << -1.0;
}

void TestSound::wholeDegreesSoundAsThePlotDraws()
{
    QFETCH(setup::Setup, setup);
    QFETCH(double, peak);
    const std::vector<float> second = oneSecondOf(setup);
    // Every 20th sample falls on a whole degree: 20 x 33 / 20 = 33 degrees on.
    for (std::int64_t n = 0; n < sound::kSampleRate; n += 20) {
        // The angle gains 1.65 degrees a sample. Sample 240 gives 12 x 33 = 396, so 36 degrees,
        // and after 2400 samples the angle is back at 0. The degrees met are the multiples of 3,
        // among them the fundamental's crest at 90, on sample 1800.
        const auto degree = std::int32_t((n / 20 * 33) % 360);
        QCOMPARE(second[std::size_t(n)], float(plottedOffset(setup, degree)));
    }
    double largest = 0;
    for (float x : second)
        largest = std::max(largest, double(std::fabs(x)));
    QVERIFY(largest <= 0.5);
    if (peak > 0)
        QCOMPARE(float(largest), float(peak));
}

void TestSound::samplesFollowTheWaveOfTime_data()
{
    QTest::addColumn<setup::Setup>("setup");
    QTest::addColumn<qint64>("first");
    for (const setup::Example& e : setup::examples())
        QTest::newRow(e.name) << e.setup << qint64(0);
    // An hour is 3600 x 48000 = 172800000 samples, and 17 more keep the start off a whole period.
    // An angle that drifted or overflowed with large sample numbers would show here.
    QTest::newRow("sawtooth, an hour and a bit in") << setup::exampleNamed("sawtooth")->setup << qint64(172800017);
    QTest::newRow("clipped: every harmonic at 100") << withAmplitudes(100, {100, 100, 100, 100, 100, 100}) << qint64(0);
    // Scale 45 gives 130 pixels, and the amplitudes add up to at most 2.25, so the sum stays under
    // 292.5 of 300 and the phases are compared without clipping.
    QTest::newRow("negative phases, scale 45")
        << withAmplitudes(45, {20, 0, 35, 0, 10, 60}, {-90, 0, -179, 0, 33, -1}) << qint64(48000 * 7 + 3);
    QTest::newRow("scale 0 is silence") << withAmplitudes(0, {50, 0, 0, 0, 0, 0}) << qint64(0);
}

void TestSound::samplesFollowTheWaveOfTime()
{
    // The sound written as a listener's physics has it, in seconds and
    // radians: the fundamental at 220 Hz and unit amplitude, harmonic k at
    // k x 220 Hz with amplitude percent / 100 and its phase in degrees of the
    // fundamental; scaled as the plot scales it, (scale x 290) div 100
    // pixels per unit over a 300-pixel half height, clipped to it, and at
    // half of full scale.
    QFETCH(setup::Setup, setup);
    QFETCH(qint64, first);
    const double pi = std::acos(-1.0);
    // The division must stay in integers, before the conversion: scale 45 gives 13050 / 100 = 130,
    // not 130.5, and the half pixel would exceed the tolerance below.
    const double pixels = double(setup.scale * 290 / 100);
    auto expected = [&](qint64 n) {
        const double t = double(n) / 48000.0;
        double wave = std::sin(2 * pi * 220 * t);
        // The phase stands inside the product with k, so it counts k times: 90 degrees on the 2nd
        // harmonic turns it by 180.
        for (int k = 2; k <= 7; ++k)
            wave += setup.amplitude[k - 2] / 100.0 * std::sin(k * (2 * pi * 220 * t + setup.phase[k - 2] * pi / 180));
        return 0.5 * std::clamp(pixels * wave / 300, -1.0, 1.0);
    };
    // 4800 samples are 100 ms, or 22 periods of the fundamental, so the whole waveform passes
    // twice from any starting sample.
    std::vector<float> samples(4800);
    sound::fillSamples(sound::voiceOf(setup), first, samples);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double want = expected(first + qint64(i));
        // An absolute tolerance, because a relative one would be too strict where the wave crosses
        // zero.
        if (std::abs(samples[i] - want) > 1e-6)
            QFAIL(qPrintable(QStringLiteral("sample %1: %2, the wave gives %3")
                                 .arg(first + qint64(i)).arg(samples[i]).arg(want)));
    }
}

void TestSound::phasesMoveTheHarmonic_data()
{
    QTest::addColumn<int>("harmonic");
    QTest::addColumn<int>("phase");
    QTest::newRow("2nd at 90") << 2 << 90;
    QTest::newRow("3rd at 180") << 3 << 180;
    QTest::newRow("5th at -45") << 5 << -45;
    QTest::newRow("7th at -179") << 7 << -179;
    QTest::newRow("4th at 1") << 4 << 1;
}

void TestSound::phasesMoveTheHarmonic()
{
    QFETCH(int, harmonic);
    QFETCH(int, phase);
    // sin(k (theta + phase)): the harmonic's own phase is k x phase, the
    // fundamental's stays 0. At scale 60 the sum stays on the plot.
    setup::Setup s;
    // 60 x 290 div 100 = 174 pixels, times at most 1.5, is 261 of 300. Clipping would disturb the
    // measured phases.
    s.scale = 60;
    s.amplitude[std::size_t(harmonic - 2)] = 50;
    s.phase[std::size_t(harmonic - 2)] = phase;
    const std::vector<float> second = oneSecondOf(s);
    QVERIFY(std::fabs(spectrum::at(second, sound::kFundamentalHz).phaseDegrees) < 1e-3);
    const double moved = spectrum::at(second, harmonic * sound::kFundamentalHz).phaseDegrees;
    // Brings the product into -180 to 180: the 7th at -179 gives -1253, which becomes -173, and
    // the 5th at -45 gives -225, which becomes 135.
    const double expected = std::remainder(double(harmonic * phase), 360.0);
    // The difference is wrapped once more, since a measured 180 and an expected -180 are the same
    // phase though they lie 360 apart.
    QVERIFY2(std::fabs(std::remainder(moved - expected, 360.0)) < 1e-3,
             qPrintable(QStringLiteral("%1 against %2").arg(moved).arg(expected)));
}

void TestSound::blocksJoinAsOneStream_data()
{
    QTest::addColumn<int>("blockLength");
    QTest::newRow("one sample") << 1;
    QTest::newRow("a prime") << 97;
    QTest::newRow("5 ms") << 240;
    QTest::newRow("longer than a fade") << 1500;
}

void TestSound::blocksJoinAsOneStream()
{
    QFETCH(int, blockLength);
    const setup::Setup saw = setup::examples()[2].setup;
    // Whole, then in blocks, with a change one sample into the second block
    // and the angle running past the end of its one-second cycle.
    constexpr int kTotal = sound::kSampleRate + 4000;
    sound::Mixer whole;
    whole.setTarget(sound::voiceOf(saw));
    std::vector<float> expected = rendered(whole, blockLength + 1);
    whole.setTarget(sound::voiceOf(setup::examples()[0].setup));
    const std::vector<float> rest = rendered(whole, kTotal - blockLength - 1);
    expected.insert(expected.end(), rest.begin(), rest.end());

    sound::Mixer inBlocks;
    inBlocks.setTarget(sound::voiceOf(saw));
    std::vector<float> joined;
    double largestInside = 0, largestAtJoin = 0;
    while (int(joined.size()) < kTotal) {
        // True just once, after the first block. The one-piece run above gets its change after
        // blockLength + 1 samples instead, so the two runs are compared sample by sample over the
        // first blockLength samples alone.
        if (int(joined.size()) == blockLength)
            inBlocks.setTarget(sound::voiceOf(setup::examples()[0].setup));
        // The last block may be short: with 97 samples a block, 536 blocks make 51992 and 8
        // samples remain.
        const int length = std::min(blockLength, kTotal - int(joined.size()));
        const std::vector<float> block = rendered(inBlocks, length);
        if (!joined.empty())
            largestAtJoin = std::max(largestAtJoin, double(std::fabs(block.front() - joined.back())));
        largestInside = std::max(largestInside, spectrum::largestStep(block));
        joined.insert(joined.end(), block.begin(), block.end());
    }
    // The change lands one sample later in blocks, since it comes between blocks.
    for (int n = 0; n < blockLength; ++n)
        QCOMPARE(joined[std::size_t(n)], expected[std::size_t(n)]);
    // A block of one sample has no step inside it, so there is nothing to hold the joins against.
    if (blockLength > 1)
        QVERIFY(largestAtJoin <= largestInside);
    // A mix of two waves under a moving weight steps no further than the steeper wave does, plus
    // what the weight's own movement adds. The same bound serves the other fade tests.
    const double bound = std::max(spectrum::largestStepOf(saw), spectrum::largestStepOf(setup::examples()[0].setup));
    QVERIFY(spectrum::largestStep(joined) <= bound + spectrum::kFadeSlope);
    // The position wraps at the end of the cycle instead of counting on: 52000 samples leave it at
    // 4000.
    QCOMPARE(inBlocks.position(), std::int64_t(kTotal % sound::kCycleSamples));
}

void TestSound::changeCrossfadesWithoutAStep_data()
{
    QTest::addColumn<setup::Setup>("from");
    QTest::addColumn<setup::Setup>("to");
    const auto examples = setup::examples();
    QTest::newRow("square to sawtooth") << examples[0].setup << examples[2].setup;
    QTest::newRow("fundamental to triangle") << examples[3].setup << examples[1].setup;
    // The phase counts twice for the 2nd harmonic, so 90 degrees turns it upside down. Scale 50
    // keeps the sum within 145 x 2 = 290 of 300 pixels.
    QTest::newRow("a phase flip of the 2nd at full amplitude")
        << withAmplitudes(50, {100, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}) << withAmplitudes(50, {100, 0, 0, 0, 0, 0}, {90, 0, 0, 0, 0, 0});
    QTest::newRow("clipped to quiet") << withAmplitudes(100, {100, 100, 100, 100, 100, 100}) << withAmplitudes(10, {});
}

void TestSound::changeCrossfadesWithoutAStep()
{
    QFETCH(setup::Setup, from);
    QFETCH(setup::Setup, to);
    sound::Mixer m;
    m.setTarget(sound::voiceOf(from));
    // Long enough to finish the fade in, so that the next change starts its crossfade at once
    // instead of waiting.
    rendered(m, 3000);
    const std::int64_t changeAt = m.position();
    m.setTarget(sound::voiceOf(to));
    const std::vector<float> fade = rendered(m, sound::kFadeSamples + 500);

    const double bound = std::max(spectrum::largestStepOf(from), spectrum::largestStepOf(to));
    QVERIFY(spectrum::largestStep(fade) <= bound + spectrum::kFadeSlope);
    // The angle runs on through the fade, and after it the new waveform
    // plays where the old one left off.
    std::vector<float> after(500);
    sound::fillSamples(sound::voiceOf(to), changeAt + sound::kFadeSamples, after);
    for (std::size_t i = 0; i < after.size(); ++i)
        QCOMPARE(fade[sound::kFadeSamples + i], after[i]);
}

void TestSound::changeDuringAFadeWaitsForIt()
{
    const auto examples = setup::examples();
    sound::Mixer m;
    m.setTarget(sound::voiceOf(examples[0].setup));
    rendered(m, 100);
    m.setTarget(sound::voiceOf(examples[1].setup));   // waits for the fade in
    m.setTarget(sound::voiceOf(examples[2].setup));   // only the latest is kept
    const std::int64_t at = m.position();
    const std::vector<float> x = rendered(m, 3 * sound::kFadeSamples);
    // The fade in ends on the square; the next fade, to the sawtooth, starts
    // right after and ends on it.
    const std::size_t fadeInEnds = sound::kFadeSamples - 100 - 1;
    QCOMPARE(x[fadeInEnds], sound::sampleOf(sound::voiceOf(examples[0].setup), sound::angleOfSample(at + std::int64_t(fadeInEnds))));
    std::vector<float> saw(std::size_t(sound::kFadeSamples) - 100);
    const std::size_t sawFrom = fadeInEnds + 1 + sound::kFadeSamples;
    sound::fillSamples(sound::voiceOf(examples[2].setup), at + std::int64_t(sawFrom), saw);
    for (std::size_t i = 0; i < saw.size(); ++i)
        QCOMPARE(x[sawFrom + i], saw[i]);
}

void TestSound::stopFadesToSilence()
{
    sound::Mixer m;
    QVERIFY(m.quiet());
    m.setTarget(sound::voiceOf(setup::examples()[0].setup));
    QVERIFY(!m.quiet());
    const std::vector<float> start = rendered(m, 4000);
    QCOMPARE(start.front(), 0.0f);
    // A default Voice is the silent target, so stopping is a crossfade like any other change.
    m.setTarget(sound::Voice{});
    const std::vector<float> stop = rendered(m, sound::kFadeSamples);
    QVERIFY(m.quiet());
    QCOMPARE(stop.back(), 0.0f);
    const double bound = spectrum::largestStepOf(setup::examples()[0].setup) + spectrum::kFadeSlope;
    QVERIFY(spectrum::largestStep(start) <= bound);
    // largestStep sees one buffer at a time, so the step between the two buffers needs its own
    // check.
    QVERIFY(std::fabs(start.back() - stop.front()) <= bound);
    QVERIFY(spectrum::largestStep(stop) <= bound);
    for (float x : rendered(m, 500))
        QCOMPARE(x, 0.0f);
}

void TestSound::otherRatesKeepPitchAndFades_data()
{
    QTest::addColumn<int>("rate");
    QTest::newRow("44 100, the common browser rate") << 44100;
    QTest::newRow("22 050, few samples a period") << 22050;
    QTest::newRow("96 000") << 96000;
    QTest::newRow("8 000, the lowest a browser offers") << 8000;
}

void TestSound::otherRatesKeepPitchAndFades()
{
    QFETCH(int, rate);
    const setup::Setup s = withAmplitudes(40, {0, 70, 0, 45, 0, 30}, {0, -179, 0, 180, 0, 33});
    std::vector<float> second(static_cast<std::size_t>(rate));
    sound::fillSamples(sound::voiceOf(s), 0, second, rate);
    const QString mismatch = spectrum::mismatch(second, s, 1e-5, rate);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

    // The fade in takes 20 ms of this rate's samples, growing under the
    // waveform, and from its last sample on the mixer plays the waveform
    // itself, through the end of the one-second cycle and past it.
    const int fade = rate / 50;
    // The mixer must be given the same rate as fillSamples above, as its fade length and its cycle
    // both follow from it.
    sound::Mixer m(rate);
    m.setTarget(sound::voiceOf(s));
    const std::vector<float> x = rendered(m, rate + 5);
    // Sample i may carry at most the weight (i + 1) / fade; at 8000 Hz the fade has 160 samples
    // and the first weighs 1/160. The last one has full weight and is left to the exact comparison
    // below.
    for (int i = 0; i < fade - 1; ++i)
        QVERIFY(std::fabs(x[std::size_t(i)]) <= double(i + 1) / fade * std::fabs(second[std::size_t(i)]) + 1e-7);
    // Total silence would also pass the loop above; this sample, at about half weight, must be
    // clearly apart from the full waveform.
    QVERIFY(std::fabs(x[std::size_t(fade / 2)] - second[std::size_t(fade / 2)]) > 1e-3);
    for (int i = fade - 1; i < rate; ++i)
        QCOMPARE(x[std::size_t(i)], second[std::size_t(i)]);
    // After one second the fundamental has made 220 whole periods, so the first five samples come
    // again, and the position has wrapped to 5.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(x[std::size_t(rate + i)], second[std::size_t(i)]);
    QCOMPARE(m.position(), std::int64_t(5));
}

void TestSound::wavHoldsTheSound_data()
{
    QTest::addColumn<setup::Setup>("setup");
    QTest::addColumn<int>("seconds");
    QTest::newRow("square, the default 2 s") << setup::examples()[0].setup << 2;
    QTest::newRow("sawtooth, 1 s") << setup::examples()[2].setup << 1;
    QTest::newRow("triangle, the longest") << setup::examples()[1].setup << 60;
}

void TestSound::wavHoldsTheSound()
{
    QFETCH(setup::Setup, setup);
    QFETCH(int, seconds);
    const QByteArray wav = qBytes(exporting::wavOf(setup, seconds));
    const qsizetype samples = qsizetype(sound::kSampleRate) * seconds;
    // The header takes 44 bytes and each sample two: 2 s give 96000 samples and 192044 bytes. The
    // size field at offset 4 leaves out its own first 8 bytes and so holds 192036.
    QCOMPARE(wav.size(), 44 + 2 * samples);
    const char* h = wav.constData();
    auto u32 = [h](int at) { return qFromLittleEndian<quint32>(h + at); };
    auto u16 = [h](int at) { return qFromLittleEndian<quint16>(h + at); };
    QCOMPARE(wav.left(4), QByteArray("RIFF"));
    QCOMPARE(u32(4), quint32(wav.size() - 8));
    QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(u32(16), 16u);
    QCOMPARE(u16(20), quint16(1));        // PCM
    QCOMPARE(u16(22), quint16(1));        // mono
    QCOMPARE(u32(24), 48000u);
    QCOMPARE(u32(28), 96000u);            // bytes a second
    QCOMPARE(u16(32), quint16(2));        // bytes a frame
    QCOMPARE(u16(34), quint16(16));       // bits a sample
    QCOMPARE(wav.mid(36, 4), QByteArray("data"));
    QCOMPARE(u32(40), quint32(2 * samples));

    std::vector<float> x(static_cast<std::size_t>(samples));
    for (qsizetype i = 0; i < samples; ++i)
        x[std::size_t(i)] = float(qFromLittleEndian<qint16>(h + 44 + 2 * i)) / 32767.0f;
    QCOMPARE(x.front(), 0.0f);
    QCOMPARE(x.back(), 0.0f);
    // The fades: within a ramp of 10 ms at each end, and full beyond.
    for (int i = 0; i < exporting::kWavFadeSamples; ++i) {
        // Half of full scale is the loudest the sound gets, so halfway through the fade the limit
        // is 0.25. The small addition leaves room for rounding to 16 bits.
        const float ramp = 0.5f * float(i) / exporting::kWavFadeSamples + 1e-4f;
        QVERIFY(std::fabs(x[std::size_t(i)]) <= ramp);
        QVERIFY(std::fabs(x[std::size_t(samples - 1 - i)]) <= ramp);
    }
    const std::vector<float> second = oneSecondOf(setup);
    // Half a 16-bit step is allowed, so samples have to be rounded to the nearest value; cutting
    // off the fraction could miss by almost a whole step.
    for (std::size_t i = exporting::kWavFadeSamples; i < 2000; ++i)
        QVERIFY(std::fabs(x[i] - second[i]) <= 0.5f / 32767);
    // One whole second away from the fades: the spectrum, to 16-bit accuracy.
    if (seconds >= 2) {
        // The window starts after half a second, which is 110 whole periods, so the phases read as
        // they would from sample 0. It ends at sample 72000, which a one-second file does not
        // reach.
        const QString mismatch =
            spectrum::mismatch(std::span<const float>(x).subspan(sound::kSampleRate / 2, sound::kSampleRate), setup, 2e-4);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
    // Beyond the waveform's own steepness, a step may hold the rounding of two neighbouring
    // samples and the fade's slope, which is 0.5 spread over its length.
    QVERIFY(spectrum::largestStep(x) <= spectrum::largestStepOf(setup) + 2.0 / 32767 + 0.5 / exporting::kWavFadeSamples);
}

// Runs without a GUI application object, so the test needs no display.
QTEST_GUILESS_MAIN(TestSound)
#include "tst_sound.moc"
