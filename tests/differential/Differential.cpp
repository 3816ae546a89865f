// The sum's rows and bits on this machine against the x87 desktop's, over
// families of set-ups. On x86-64 it computes every set-up both ways, on the
// FPU and with integers, compares the two in full, and writes what the FPU
// gave as a reference: for each set-up a hash of its rows and one of its
// sums. On any other machine it compares its own against that reference and
// counts, family by family, the set-ups whose rows or sums differ.
//   velmora_differential --write REFERENCE [THREADS [RANDOM]]   (x86-64 only)
//   velmora_differential --check REFERENCE [THREADS [PART/PARTS]]
// RANDOM, where given, runs only the first RANDOM set-ups of each random
// family (a machine with few cores); the exhaustive families always run
// whole. The reference says how many it holds, and the check runs those.
//   velmora_differential --extremes           (x86-64 only)
// The last measures what the sine of degrees beyond the table, brought into
// it, changes against the library's own sine of them: the distance of the
// sines, and the rows that differ on a table of typed extreme values.
// The plot's sources are built into it directly: no Qt on any target.
#include "plot/Harmonic.h"
#include "plot/PlotConstants.h"
#include "plot/SineTable.h"
#include "setup/Examples.h"
#include "setup/Setup.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace {

using setup::kHarmonicCount;

std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A small generator that gives the same numbers on every machine.
struct Random {
    std::uint64_t state;
    std::uint64_t next() { return mix(state += 0x9E3779B97F4A7C15ull); }
    // A whole number from min to max, each step apart.
    std::int32_t in(std::int32_t min, std::int32_t max, std::int32_t step = 1)
    {
        return min + step * std::int32_t(next() % std::uint64_t((max - min) / step + 1));
    }
};

// One set-up of the boxes, drawn at one or more scales.
struct Case {
    std::array<std::int32_t, kHarmonicCount> amplitude{}, phase{};
    std::vector<std::int32_t> scales;
};

std::vector<std::int32_t> scalesBy(std::int32_t step)
{
    std::vector<std::int32_t> s;
    for (std::int32_t v = setup::kScaleRange.min; v <= setup::kScaleRange.max; v += step)
        s.push_back(v);
    return s;
}

constexpr setup::Range kA = setup::kAmplitudeRange, kP = setup::kPhaseRange, kS = setup::kScaleRange;

// The first multiple of step at or above v.
std::int32_t firstMultiple(std::int32_t v, std::int32_t step) { return v >= 0 ? (v + step - 1) / step * step : -(-v / step * step); }

void uniform(std::size_t i, Case& c)
{
    Random r{mix(i) ^ 0x756E69666F726Dull};
    c.scales = {r.in(kS.min, kS.max)};
    for (int k = 0; k < kHarmonicCount; ++k) {
        c.amplitude[k] = r.in(kA.min, kA.max);
        c.phase[k] = r.in(kP.min, kP.max);
    }
}

// Every value where the arrows' steps of 5 take it.
void arrows(std::size_t i, Case& c)
{
    Random r{mix(i) ^ 0x6172726F7773ull};
    c.scales = {r.in(kS.min, kS.max, 5)};
    for (int k = 0; k < kHarmonicCount; ++k) {
        c.amplitude[k] = r.in(kA.min, kA.max, 5);
        c.phase[k] = r.in(firstMultiple(kP.min, 5), kP.max, 5);
    }
}

// As a class sets it: half the harmonics off, the rest in steps of 5, the
// phases in multiples of 15.
void classroom(std::size_t i, Case& c)
{
    Random r{mix(i) ^ 0x636C617373ull};
    c.scales = {r.in(kS.min, kS.max, 5)};
    std::array<bool, kHarmonicCount> on{};
    for (int left = kHarmonicCount / 2; left > 0;) {
        const auto k = std::size_t(r.in(0, kHarmonicCount - 1));
        if (!on[k]) {
            on[k] = true;
            --left;
        }
    }
    for (int k = 0; k < kHarmonicCount; ++k) {
        c.amplitude[k] = on[k] ? r.in(5, kA.max, 5) : 0;
        c.phase[k] = r.in(firstMultiple(kP.min, 15), kP.max, 15);
    }
}

constexpr std::int32_t kPhaseCount = kP.max - kP.min + 1;

// Each harmonic alone at 100 %, at every phase and every scale.
void alone(std::size_t i, Case& c)
{
    c.amplitude = {};
    c.phase = {};
    c.amplitude[i / kPhaseCount] = kA.max;
    c.phase[i / kPhaseCount] = kP.min + std::int32_t(i % kPhaseCount);
    c.scales = scalesBy(1);
}

// All six amplitudes equal and all six phases equal, at the arrows' scales.
void equal(std::size_t i, Case& c)
{
    c.amplitude.fill(kA.min + std::int32_t(i / kPhaseCount));
    c.phase.fill(kP.min + std::int32_t(i % kPhaseCount));
    c.scales = scalesBy(5);
}

// The examples, at every scale.
void examples(std::size_t i, Case& c)
{
    const setup::Setup& s = setup::examples()[i].setup;
    c.amplitude = s.amplitude;
    c.phase = s.phase;
    c.scales = scalesBy(1);
}

struct Family {
    const char* name;
    std::size_t count;
    void (*make)(std::size_t, Case&);
    bool random;   // set-up i is the same whatever the count: any first part is a sample
};

const Family kFamilies[] = {
    {"uniform", 350000, uniform, true},
    {"arrows", 350000, arrows, true},
    {"classroom", 350000, classroom, true},
    {"alone", std::size_t(kHarmonicCount) * kPhaseCount, alone, false},
    {"equal", std::size_t(kA.max - kA.min + 1) * kPhaseCount, equal, false},
    {"examples", setup::examples().size(), examples, false},
};

constexpr int kSamples = plot::kLastDegree + 1;

// What one way of computing draws for a case: the sums, and the rows at each scale.
struct Drawn {
    std::array<double, kSamples> sums;
    std::vector<std::int64_t> rows;
};

template <typename Sum, typename Row>
void draw(const Case& c, Sum sum, Row row, Drawn& out)
{
    const plot::HarmonicTerms terms = plot::termsOfBoxes(c.amplitude, c.phase);
    for (std::int32_t d = 0; d <= plot::kLastDegree; ++d)
        out.sums[std::size_t(d)] = sum(d, terms);
    out.rows.resize(c.scales.size() * kSamples);
    std::size_t at = 0;
    for (std::int32_t scale : c.scales) {
        const std::int64_t pixels = plot::pixelScaleOfPercent(scale);
        for (double v : out.sums)
            out.rows[at++] = row(pixels, v);
    }
}

struct Record {
    std::uint32_t rows, sums;
};

std::uint32_t hashOf(const void* data, std::size_t bytes)
{
    std::uint64_t h = 0x243F6A8885A308D3ull;
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = mix(h ^ w);
    }
    return std::uint32_t(h ^ (h >> 32));
}

Record recordOf(const Drawn& d)
{
    return {hashOf(d.rows.data(), d.rows.size() * sizeof d.rows[0]), hashOf(d.sums.data(), sizeof d.sums)};
}

struct Tally {
    std::size_t rowsDiffer = 0, sumsDiffer = 0;   // set-ups
    std::size_t rows = 0, sums = 0;               // single rows and sums, where both are at hand
    long long firstBad = -1;
    void add(const Tally& t)
    {
        rowsDiffer += t.rowsDiffer;
        sumsDiffer += t.sumsDiffer;
        rows += t.rows;
        sums += t.sums;
        if (firstBad < 0 || (t.firstBad >= 0 && t.firstBad < firstBad))
            firstBad = t.firstBad;
    }
};

// Runs work(first, end, tally) over [0, count) in a few threads.
template <typename Work>
Tally inParallel(std::size_t count, int threads, Work work)
{
#ifdef __EMSCRIPTEN__
    threads = 1;
#endif
    std::vector<Tally> tallies(static_cast<std::size_t>(threads));
    const std::size_t per = (count + std::size_t(threads) - 1) / std::size_t(threads);
    auto part = [&](int t) {
        const std::size_t first = std::min(count, per * std::size_t(t));
        work(first, std::min(count, first + per), tallies[std::size_t(t)]);
    };
#ifdef __EMSCRIPTEN__
    part(0);
#else
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back(part, t);
    for (std::thread& t : running)
        t.join();
#endif
    Tally total;
    for (const Tally& t : tallies)
        total.add(t);
    return total;
}

void printCase(const Family& f, std::size_t i)
{
    Case c;
    f.make(i, c);
    std::printf("  first: %s #%zu: amplitudes", f.name, i);
    for (auto a : c.amplitude)
        std::printf(" %d", a);
    std::printf(", phases");
    for (auto p : c.phase)
        std::printf(" %d", p);
    std::printf(", %zu scale(s) from %d\n", c.scales.size(), c.scales.front());
}

bool report(const Family& f, std::size_t count, const Tally& t, double seconds, bool single)
{
    std::printf("%-10s %8zu set-ups, of them with other rows %zu, with other sums' bits %zu", f.name, count, t.rowsDiffer,
                t.sumsDiffer);
    if (single)
        std::printf(" (%zu rows, %zu sums)", t.rows, t.sums);
    std::printf(", %.1f s\n", seconds);
    if (t.firstBad >= 0)
        printCase(f, std::size_t(t.firstBad));
    return t.rowsDiffer == 0 && t.sumsDiffer == 0;
}

constexpr char kMagic[8] = {'V', 'L', 'M', 'D', 'I', 'F', 'F', '1'};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void note(Tally& t, std::size_t i, bool rows, bool sums)
{
    t.rowsDiffer += rows;
    t.sumsDiffer += sums;
    if ((rows || sums) && t.firstBad < 0)
        t.firstBad = (long long)i;
}

#if VELMORA_X87
// Both ways on every set-up, compared in full; the FPU's records written.
int write(const char* path, int threads, std::size_t sampled)
{
    std::FILE* out = std::fopen(path, "wb");
    if (!out) {
        std::perror(path);
        return 2;
    }
    std::fwrite(kMagic, 1, sizeof kMagic, out);
    bool same = true;
    for (const Family& f : kFamilies) {
        const auto start = std::chrono::steady_clock::now();
        const std::size_t n = f.random && sampled > 0 ? std::min(f.count, sampled) : f.count;
        std::vector<Record> records(n);
        const Tally t = inParallel(n, threads, [&](std::size_t first, std::size_t end, Tally& tally) {
            Case c;
            Drawn fpu, integers;
            for (std::size_t i = first; i < end; ++i) {
                f.make(i, c);
                draw(c, plot::x87::sumOfHarmonics, plot::x87::rowOfValue, fpu);
                draw(c, plot::exact::sumOfHarmonics, plot::exact::rowOfValue, integers);
                std::size_t rows = 0, sums = 0;
                for (std::size_t j = 0; j < fpu.rows.size(); ++j)
                    rows += fpu.rows[j] != integers.rows[j];
                for (std::size_t j = 0; j < kSamples; ++j)
                    sums += std::memcmp(&fpu.sums[j], &integers.sums[j], sizeof(double)) != 0;
                tally.rows += rows;
                tally.sums += sums;
                note(tally, i, rows != 0, sums != 0);
                records[i] = recordOf(fpu);
            }
        });
        const std::uint32_t count = std::uint32_t(n);
        std::fwrite(&count, sizeof count, 1, out);
        std::fwrite(records.data(), sizeof(Record), records.size(), out);
        same = report(f, n, t, secondsSince(start), true) && same;
    }
    if (std::fclose(out) != 0) {
        std::perror(path);
        return 2;
    }
    return same ? 0 : 1;
}

// The term as the library's sine gives it for any n, far ones included.
double libraryTerm(std::int32_t degree, std::int32_t k, double amplitude, std::int32_t phase)
{
    const long double n = static_cast<long double>(std::int64_t(degree) + phase) * k;
    return double(plot::sineOfDegreesByLibrary(n) * static_cast<long double>(amplitude));
}

double librarySum(std::int32_t degree, const plot::HarmonicTerms& terms)
{
    double sum = 0.0;
    for (std::int32_t k = 1; k <= plot::kLastHarmonic; ++k)
        if (terms.amplitude[k - 1] != 0.0)
            sum += libraryTerm(degree, k, terms.amplitude[k - 1], terms.phase[k - 1]);
    return sum;
}

int extremes()
{
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min(), kMax = std::numeric_limits<std::int32_t>::max();
    const std::int32_t typed[] = {kMin, kMin + 1, -100000000, -1000000, -100000, -2521, -541,
                                  541, 2521, 100000, 1000000, 100000000, kMax - 1, kMax};

    // The sines: every n a sample, a harmonic and a typed phase give beyond the table.
    long double worst = 0, total = 0;
    std::int64_t worstN = 0;
    std::size_t count = 0, same = 0;
    for (std::int32_t phase : typed)
        for (std::int32_t k = 1; k <= plot::kLastHarmonic; ++k)
            for (std::int32_t d = 0; d <= plot::kLastDegree; ++d) {
                const std::int64_t n = (std::int64_t(d) + phase) * k;
                if (n >= plot::kFirstTableDegree && n <= plot::kLastTableDegree)
                    continue;
                const long double ours = plot::sineOfWholeDegrees(n), library = plot::sineOfDegreesByLibrary(n);
                const long double distance = std::fabs(ours - library);
                ++count;
                total += distance;
                same += ours == library;
                if (distance > worst) {
                    worst = distance;
                    worstN = n;
                }
            }
    std::printf("sines beyond the table: %zu, the library's bits in %zu; distance from the library's at most %.3Lg "
                "(n = %lld), on average %.3Lg\n",
                count, same, worst, static_cast<long long>(worstN), total / static_cast<long double>(count));

    // The rows, box by box at typed values, then every box at once. A row
    // off the plot still sets the slope of the stroke that leaves it.
    std::size_t setups = 0, differing = 0, onPlot = 0;
    auto compare = [&](const char* what, std::int32_t value, const setup::Setup& s) {
        const plot::HarmonicTerms terms = plot::termsOfBoxes(s.amplitude, s.phase);
        const std::int64_t pixels = plot::pixelScaleOfPercent(s.scale);
        ++setups;
        std::size_t here = 0;
        std::string visible;
        for (std::int32_t d = 0; d <= plot::kLastDegree; ++d) {
            const std::int64_t ours = plot::rowOfValue(pixels, plot::sumOfHarmonics(d, terms));
            const std::int64_t library = plot::rowOfValue(pixels, librarySum(d, terms));
            if (ours == library)
                continue;
            ++here;
            if ((ours >= 0 && ours < plot::kHeight) || (library >= 0 && library < plot::kHeight)) {
                ++onPlot;
                visible += " " + std::to_string(d) + ": " + std::to_string(ours) + " for " + std::to_string(library);
            }
        }
        differing += here;
        if (here)
            std::printf("  %s = %d: %zu rows differ%s%s\n", what, value, here,
                        visible.empty() ? ", none on the plot" : "; on the plot, degree: row for the library's",
                        visible.c_str());
    };
    char name[32];
    for (std::int32_t value : typed) {
        for (int k = 0; k < kHarmonicCount; ++k) {
            setup::Setup s;
            s.amplitude[k] = 100;
            s.phase[k] = value;
            std::snprintf(name, sizeof name, "phase %d", k + setup::kFirstHarmonic);
            compare(name, value, s);
            s.amplitude[k] = value;
            std::snprintf(name, sizeof name, "amplitude and phase %d", k + setup::kFirstHarmonic);
            compare(name, value, s);
        }
        setup::Setup all;
        all.scale = value;
        all.amplitude.fill(value);
        all.phase.fill(value);
        compare("every box", value, all);
    }
    std::printf("typed set-ups: %zu, rows that differ: %zu of %zu, on the plot %zu\n", setups, differing,
                setups * kSamples, onPlot);
    return 0;
}
#endif

// This machine's own sum and rows against the reference.
// Part `part` of `parts`: that share of each family, so that processes of
// their own (WebAssembly has no threads here) can split the work.
int check(const char* path, int threads, std::size_t part, std::size_t parts)
{
    std::FILE* in = std::fopen(path, "rb");
    char magic[sizeof kMagic];
    if (!in || std::fread(magic, 1, sizeof magic, in) != sizeof magic || std::memcmp(magic, kMagic, sizeof magic)) {
        std::fprintf(stderr, "%s: not a reference written by --write\n", path);
        return 2;
    }
    bool same = true;
    for (const Family& f : kFamilies) {
        // A random family may be sampled; an exhaustive one is whole.
        std::uint32_t count = 0;
        if (std::fread(&count, sizeof count, 1, in) != 1 || count == 0 || count > f.count ||
            (!f.random && count != f.count)) {
            std::fprintf(stderr, "%s: the %s family differs from this program's\n", path, f.name);
            return 2;
        }
        std::vector<Record> want(count);
        if (std::fread(want.data(), sizeof(Record), count, in) != count) {
            std::fprintf(stderr, "%s: the %s family is cut short\n", path, f.name);
            return 2;
        }
        const auto start = std::chrono::steady_clock::now();
        const std::size_t from = count * part / parts, to = count * (part + 1) / parts;
        const Tally t = inParallel(to - from, threads, [&](std::size_t first, std::size_t end, Tally& tally) {
            Case c;
            Drawn here;
            for (std::size_t i = from + first; i < from + end; ++i) {
                f.make(i, c);
                draw(c, plot::sumOfHarmonics, plot::rowOfValue, here);
                const Record r = recordOf(here);
                note(tally, i, r.rows != want[i].rows, r.sums != want[i].sums);
            }
        });
        same = report(f, to - from, t, secondsSince(start), false) && same;
    }
    std::fclose(in);
    return same ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view mode = argc >= 3 ? argv[1] : "";
    const int threads = argc >= 4 ? std::atoi(argv[3]) : 2;
#if VELMORA_X87
    if (mode == "--write")
        return write(argv[2], threads, argc >= 5 ? std::size_t(std::strtoull(argv[4], nullptr, 10)) : SIZE_MAX);
    if (argc == 2 && std::string_view(argv[1]) == "--extremes")
        return extremes();
#endif
    if (mode == "--check") {
        // PART/PARTS, where given: that share of every family.
        std::size_t part = 0, parts = 1;
        if (argc >= 5 && (std::sscanf(argv[4], "%zu/%zu", &part, &parts) != 2 || parts == 0 || part >= parts)) {
            std::fprintf(stderr, "%s: not a part: %s\n", argv[0], argv[4]);
            return 2;
        }
        return check(argv[2], threads, part, parts);
    }
    std::fprintf(stderr, "usage: %s --write REFERENCE [THREADS [RANDOM]] | --check REFERENCE [THREADS [PART/PARTS]]\n", argv[0]);
    return 2;
}
