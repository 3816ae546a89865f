// Start-up to the first frame in the window, and resident memory once idle,
// of programs started in turn, each run in another order.
//
//   startup_bench <probe.so> <runs> <idle-ms> <program>...
//
// Prints for each program its medians: "startup <program> <ms>" and
// "rss <program> <KiB>".
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// The environment of this process, which measure() copies for each child with two variables
// replaced.
extern char** environ;

namespace {

// The number under which the child finds the write end of the pipe. The dup2 and
// VELMORA_FIRST_FRAME_FD both take it from here, so they cannot disagree.
constexpr int kChildFd = 100;

struct Sample {
    double startupMs = 0;
    long rssKiB = 0;
};

// The child's frame time is subtracted from a reading of this clock, so the writer must use
// CLOCK_MONOTONIC in nanoseconds too.
std::int64_t monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Gives -1 when there is no VmRSS line, as for a process that has already ended. strtol skips the
// blanks after the six characters of the label and stops before the unit.
long residentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Fills out completely only when it returns true; the child is killed and reaped before a started
// run returns.
bool measure(const char* probe, const char* program, int idleMs, Sample& out)
{
    int fds[2];
    // Both ends close on exec, so the child keeps only the copy made by dup2, which does not
    // inherit the flag.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;

    std::vector<std::string> env;
    // Inherited values are left out, since a second entry of the same name would leave it open
    // which one the child reads.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 && std::strncmp(*e, "VELMORA_FIRST_FRAME_FD=", 23) != 0)
            env.emplace_back(*e);
    env.push_back(std::string("LD_PRELOAD=") + probe);
    env.push_back("VELMORA_FIRST_FRAME_FD=" + std::to_string(kChildFd));
    std::vector<char*> envp;
    // The pointers lead into the strings of env, so they are taken after its last push_back; a
    // later growth would move the strings.
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kChildFd);
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid;
    // Read after the environment is built, so that only the spawn and the program itself are
    // timed.
    const std::int64_t start = monotonicNs();
    const int rc = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, a child that ends without writing causes a hang-up: poll
    // returns at once and read gives 0 bytes, instead of waiting out the 20 seconds.
    close(fds[1]);
    if (rc != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", program, std::strerror(rc));
        close(fds[0]);
        return false;
    }

    bool ok = false;
    pollfd p{fds[0], POLLIN, 0};
    std::int64_t frame = 0;
    if (poll(&p, 1, 20000) == 1 && read(fds[0], &frame, sizeof frame) == sizeof frame) {
        out.startupMs = double(frame - start) / 1e6;
        std::this_thread::sleep_for(std::chrono::milliseconds(idleMs));
        out.rssKiB = residentKiB(pid);
        ok = out.rssKiB > 0;
    } else {
        std::fprintf(stderr, "%s showed no frame\n", program);
    }
    close(fds[0]);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return ok;
}

// Sorts its own copy. An even count gives the upper of the two middle values: of 4, the one at
// index 2. An empty vector is not allowed, which main ensures with at least one run.
template <typename T>
T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s probe.so runs idle-ms program...\n", argv[0]);
        return 2;
    }
    const char* probe = argv[1];
    const int runs = std::max(1, std::atoi(argv[2]));
    const int idleMs = std::max(0, std::atoi(argv[3]));
    const std::vector<const char*> programs(argv + 4, argv + argc);
    const std::size_t n = programs.size();

    // A first start of each warms the page cache and the font cache, which
    // every later start then finds as a user's machine would.
    Sample warm;
    for (const char* program : programs)
        if (!measure(probe, program, 0, warm))
            return 1;

    std::vector<std::vector<double>> startup(n);
    std::vector<std::vector<long>> rss(n);
    for (int run = 0; run < runs; ++run)
        for (std::size_t k = 0; k < n; ++k) {
            // With 3 programs, run 1 goes 1, 2, 0. Results are stored under which, not k, so they
            // stay with their program.
            const std::size_t which = (std::size_t(run) + k) % n;   // who goes first changes
            Sample s;
            if (!measure(probe, programs[which], idleMs, s))
                return 1;
            startup[which].push_back(s.startupMs);
            rss[which].push_back(s.rssKiB);
        }
    for (std::size_t k = 0; k < n; ++k) {
        std::printf("startup %s %.3f\n", programs[k], median(startup[k]));
        std::printf("rss %s %ld\n", programs[k], median(rss[k]));
    }
    return 0;
}
