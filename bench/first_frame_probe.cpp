// Preloaded into a program under measurement: when the program first puts a
// frame into its window, writes the monotonic clock's nanoseconds (8 bytes)
// to the descriptor named by VELMORA_FIRST_FRAME_FD, and with
// VELMORA_FIRST_FRAME_EXIT set ends the program there, so that a profiler
// counts the work up to the first frame and nothing after it. Every widget
// window's frame passes through QBackingStore::flush, which we take over here
// and pass on to Qt's own.
#include <QBackingStore>

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

using Flush = void (*)(QBackingStore*, const QRegion&, QWindow*, const QPoint&);

Flush qtFlush()
{
    static const Flush f = [] {
        void* sym = dlsym(RTLD_NEXT, "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint");
        if (!sym) {
            std::fprintf(stderr, "first frame probe: no QBackingStore::flush to pass on to\n");
            std::abort();
        }
        return reinterpret_cast<Flush>(sym);
    }();
    return f;
}

void reportOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (const char* fd = std::getenv("VELMORA_FIRST_FRAME_FD")) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const std::int64_t ns = std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
        const int out = std::atoi(fd);
        if (write(out, &ns, sizeof ns) != sizeof ns)
            std::perror("first frame probe");
        close(out);
    }
    if (std::getenv("VELMORA_FIRST_FRAME_EXIT"))
        std::_Exit(0);
}

} // namespace

void QBackingStore::flush(const QRegion& region, QWindow* window, const QPoint& offset)
{
    qtFlush()(this, region, window, offset);
    reportOnce();
}
