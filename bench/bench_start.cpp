// Start-up of the configurator against the floor the machine allows: a bare Qt Widgets window
// built the same way. Runs each program N times, alternately, under the display of the caller
// (an Xvfb server, say), and measures from the fork that starts it to its report that its window
// has been painted on the screen (RV318_BENCH_EXIT_ON_SHOWN, see src/app/ShownProbe.h). Prints
// the medians of wall time, CPU time and private memory, and each program's ratio to the bare
// window. Every configurator run starts on a fresh copy of a workspace holding the demo
// configuration as its last one, and the shipped languages.
//
//   xvfb-run -a -s '-screen 0 1600x1000x24' build/bin/bench_start [--runs 20]
//       [--program NAME=PATH]...     more configurator builds to compare, side by side

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Program {
    std::string name;
    std::string path;
    bool configurator = true;   // takes --workspace
    std::vector<double> wallMs, cpuMs, privateKiB;
};

struct Sample {
    double wallMs = 0, cpuMs = 0, privateKiB = 0;
};

long long steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long long field(const std::string &line, const char *key)
{
    const std::size_t at = line.find(key);
    return at == std::string::npos ? -1 : std::atoll(line.c_str() + at + std::strlen(key));
}

// Starts `argv`, waits for its report line and for its end. Empty on any failure, said on stderr.
std::optional<Sample> runOnce(const std::vector<std::string> &argv)
{
    int out[2];
    if (pipe(out) != 0) {
        std::perror("bench_start: pipe");
        return std::nullopt;
    }
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);

    const long long started = steadyNs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("bench_start: fork");
        return std::nullopt;
    }
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("RV318_BENCH_EXIT_ON_SHOWN", "1", 1);
        execv(args[0], args.data());
        std::perror("bench_start: exec");
        _exit(127);
    }
    close(out[1]);

    std::string text;
    char buffer[512];
    pollfd p{out[0], POLLIN, 0};
    const long long deadline = started + 20'000'000'000LL;
    bool timedOut = false;
    for (;;) {
        const long long left = (deadline - steadyNs()) / 1'000'000;
        if (left <= 0) {
            timedOut = true;
            break;
        }
        if (poll(&p, 1, static_cast<int>(left)) <= 0)
            continue;
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    const std::size_t at = text.find("shown ");
    if (timedOut || at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_start: %s %s (exit status %d, output \"%s\")\n", argv[0].c_str(),
                     timedOut ? "gave no report within 20 s" : "did not report its window",
                     WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.c_str());
        return std::nullopt;
    }
    const std::string line = text.substr(at, text.find('\n', at) - at);
    Sample s;
    s.wallMs = static_cast<double>(field(line, "steady_ns=") - started) / 1e6;
    s.cpuMs = static_cast<double>(field(line, "cpu_us=")) / 1e3;
    s.privateKiB = static_cast<double>(field(line, "private_dirty_kb="));
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// A workspace as a user has it after the first start: the shipped languages, the demo
// configuration, and a settings file naming it.
bool makeTemplate(const fs::path &dir, const fs::path &binDir)
{
    std::error_code ec;
    fs::create_directories(dir / "PROJECTS", ec);
    fs::copy(fs::path(RV318_SOURCE_DIR) / "examples" / "demo-ip", dir / "PROJECTS" / "demo-ip",
             fs::copy_options::recursive, ec);
    if (ec)
        return false;
    fs::create_directories(dir / "PROJECTS" / "demo-ip" / "bin", ec);
    fs::copy(binDir / "LANGUAGE", dir / "LANGUAGE", fs::copy_options::recursive, ec);
    if (ec)
        return false;
    std::ofstream settings(dir / "Kelmar.xml");
    settings << "<Conf_Settings><lastproj><projectname>demo-ip</projectname></lastproj>"
                "<lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd>"
                "<lastlang><language>English</language></lastlang>"
                "<lastinternet><enable_internet>0</enable_internet><enable_update>0</enable_update></lastinternet>"
                "</Conf_Settings><!--SW_VERSION = 1.000-->";
    return static_cast<bool>(settings);
}

int usage()
{
    std::fprintf(stderr, "usage: bench_start [--runs N] [--program NAME=PATH]...\n");
    return 64;
}

} // namespace

int main(int argc, char *argv[])
{
    const fs::path binDir = fs::canonical("/proc/self/exe").parent_path();
    int runs = 20;
    std::vector<Program> programs{{"bare window", (binDir / "bare_window").string(), false, {}, {}, {}},
                                  {"configurator", (binDir / "rv318-configurator").string(), true, {}, {}, {}}};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
            if (runs < 1)
                return usage();
        } else if (a == "--program" && i + 1 < argc) {
            const std::string v = argv[++i];
            const std::size_t eq = v.find('=');
            if (eq == std::string::npos)
                return usage();
            programs.push_back({v.substr(0, eq), v.substr(eq + 1), true, {}, {}, {}});
        } else {
            return usage();
        }
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "bench_start: no display; run it under xvfb-run\n");
        return 1;
    }

    char scratchName[] = "/tmp/bench_start.XXXXXX";
    if (!mkdtemp(scratchName)) {
        std::perror("bench_start: mkdtemp");
        return 1;
    }
    const fs::path scratch = scratchName;
    // Qt asks for a runtime folder; a display started for the benchmark often comes without one.
    if (!std::getenv("XDG_RUNTIME_DIR"))
        setenv("XDG_RUNTIME_DIR", scratchName, 1);
    const fs::path workspaceTemplate = scratch / "template";
    if (!makeTemplate(workspaceTemplate, binDir)) {
        std::fprintf(stderr, "bench_start: cannot lay out a workspace in %s\n", scratch.c_str());
        return 1;
    }

    bool failed = false;
    // Round by round, each round in a turned order, so that a slow spell of the machine is shared.
    for (int round = 0; round < runs && !failed; ++round) {
        for (std::size_t k = 0; k < programs.size() && !failed; ++k) {
            Program &p = programs[(k + static_cast<std::size_t>(round)) % programs.size()];
            std::vector<std::string> args{p.path};
            if (p.configurator) {
                const fs::path ws = scratch / ("ws" + std::to_string(round) + "-" + std::to_string(k));
                std::error_code ec;
                fs::copy(workspaceTemplate, ws, fs::copy_options::recursive, ec);
                if (ec) {
                    std::fprintf(stderr, "bench_start: cannot copy the workspace: %s\n", ec.message().c_str());
                    failed = true;
                    break;
                }
                args.insert(args.end(), {"--workspace", ws.string()});
            }
            const std::optional<Sample> s = runOnce(args);
            if (!s) {
                failed = true;
                break;
            }
            p.wallMs.push_back(s->wallMs);
            p.cpuMs.push_back(s->cpuMs);
            p.privateKiB.push_back(s->privateKiB);
        }
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    if (failed)
        return 1;

    std::printf("From the start of the process to its window painted on the screen; medians of %d runs each,\n"
                "alternated (ratio: to the bare window's median).\n\n",
                runs);
    std::printf("%-16s %10s %8s %8s %8s %8s %12s %8s\n", "program", "wall ms", "min", "max", "ratio", "cpu ms",
                "private KiB", "ratio");
    const double bareWall = median(programs[0].wallMs);
    const double bareMem = median(programs[0].privateKiB);
    for (const Program &p : programs) {
        const double wall = median(p.wallMs);
        const double mem = median(p.privateKiB);
        std::printf("%-16s %10.1f %8.1f %8.1f %8.2f %8.1f %12.0f %8.2f\n", p.name.c_str(), wall,
                    *std::min_element(p.wallMs.begin(), p.wallMs.end()),
                    *std::max_element(p.wallMs.begin(), p.wallMs.end()), wall / bareWall, median(p.cpuMs), mem,
                    mem / bareMem);
    }
    return 0;
}
