// A library that leaves a mark where it is loaded. Named like the Qt library
// the program needs, and linked as a filter of the real one so that the
// program still runs with it, it shows whether the loader takes it from a
// folder it should not.
#include <cstdio>

__attribute__((constructor)) static void leaveMark()
{
    if (std::FILE* f = std::fopen("loaded-from-here", "w"))
        std::fclose(f);
}
