// Writes SineTable.cpp from this machine's library: the extended sine of every
// whole degree in the table's reach, as the FPU stores it. With --check it
// compares the table built into it with the library instead and names every
// degree that differs, so that a changed C library is caught.
//   velmora_make_sine_table > src/core/plot/SineTable.cpp
//   velmora_make_sine_table --check
#include "plot/SineTable.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#if !VELMORA_X87
#error "the table holds the x87 library's values: build this on x86-64"
#endif

namespace {

plot::ExtendedBits libraryBits(int n)
{
    const long double s = plot::sineOfDegreesByLibrary(n);
    plot::ExtendedBits b{};
    std::memcpy(&b.mantissa, &s, 8);
    std::memcpy(&b.signAndExponent, reinterpret_cast<const char*>(&s) + 8, 2);
    return b;
}

int check()
{
    int differing = 0;
    for (int n = plot::kFirstTableDegree; n <= plot::kLastTableDegree; ++n) {
        const plot::ExtendedBits want = libraryBits(n);
        const plot::ExtendedBits have = plot::kSineTable[n - plot::kFirstTableDegree];
        if (want.mantissa != have.mantissa || want.signAndExponent != have.signAndExponent) {
            std::printf("sin %d: table %04X %016llX, library %04X %016llX\n", n, have.signAndExponent,
                        static_cast<unsigned long long>(have.mantissa), want.signAndExponent,
                        static_cast<unsigned long long>(want.mantissa));
            ++differing;
        }
    }
    std::printf("%d of %d sines differ from the library\n", differing, plot::kSineTableSize);
    return differing == 0 ? 0 : 1;
}

void write()
{
    std::printf("// Made by src/core/plot/tools/MakeSineTable.cpp from the x87 library's sinl: do not edit.\n"
                "#include \"SineTable.h\"\n\n"
                "namespace plot {\n\n"
                "const ExtendedBits kSineTable[kSineTableSize] = {\n");
    constexpr int kPerLine = 3;
    for (int n = plot::kFirstTableDegree; n <= plot::kLastTableDegree; ++n) {
        if ((n - plot::kFirstTableDegree) % kPerLine == 0)
            std::printf("/* %5d */", n);
        const plot::ExtendedBits b = libraryBits(n);
        std::printf(" {0x%016llX, 0x%04X},", static_cast<unsigned long long>(b.mantissa), b.signAndExponent);
        if ((n - plot::kFirstTableDegree) % kPerLine == kPerLine - 1 || n == plot::kLastTableDegree)
            std::printf("\n");
    }
    std::printf("};\n\n} // namespace plot\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--check")
        return check();
    if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--check]\n", argv[0]);
        return 2;
    }
    write();
    return 0;
}
