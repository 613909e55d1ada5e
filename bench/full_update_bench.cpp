// Benchmark of a full update of the built-in image, run as its own process
// against a device process that answers every record at once on loopback.
//
//   kq_bench_update                  runs the device and the tool, prints the figures
//   kq_bench_update --tool           the tool: its window, one update, then close
//   kq_bench_update --device [us]    the device, answering after us microseconds
//
// The floor is the sum of the sleep steps the waits took before a comparison
// saw the answer. A device answering at once on loopback often answers before
// the wait's first comparison, which then needs no step at all; so a second
// run lets the device take 1 ms, as any real device does, and every record
// then needs exactly one step.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/bench_device.h"
#include "platform/application.h"
#include "platform/conversions.h"
#include "platform/sleep.h"
#include "window/UnitMacSetUpdate.h"

extern char** environ;

namespace {

constexpr int kRecords = 423;

double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int RunTool(int argc, char** argv) {
    TApplication application(argc, argv);
    TFormMacSet form;
    const auto show = form.OnShow;
    form.OnShow = [&] {
        show();
        std::printf("formshow_end %.6f\n", MonotonicSeconds());
        std::fflush(stdout);
    };

    // The floor: every sleep the waits take before a comparison can see the
    // answer. The tool still sleeps for real.
    double sleptMs = 0;
    int sleeps = 0;
    SetSleepHook([&](uint32_t ms) {
        sleptMs += ms;
        ++sleeps;
        timespec pause{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        nanosleep(&pause, nullptr);
    });

    bool finished = false;
    form.ShowMainWindow();
    form.EditIP->SetText(u"127.0.0.1");
    form.Edit2->SetText(u"0A");
    form.Edit3->SetText(u"1B");
    form.Edit4->SetText(u"2C");
    application.ProcessMessages();

    const double wallStart = MonotonicSeconds();
    const double cpuStart = CpuSeconds();
    form.ButtonSendArmApplikation->Click();
    const double wall = MonotonicSeconds() - wallStart;
    const double cpu = CpuSeconds() - cpuStart;
    for (const auto& line : form.ListBox2->Items().Lines()) finished |= line == u"update finished";

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("verdict %s\n", finished ? "update finished" : "FAILED");
    std::printf("transfer_wall %.3f\nsleep_floor %.3f\nsleeps %d\ntransfer_cpu %.3f\npeak_rss_kb %ld\n", wall,
                sleptMs / 1000.0, sleeps, cpu, usage.ru_maxrss);
    std::fflush(stdout);
    return finished ? 0 : 1;
}

bool Figure(const std::string& output, const char* name, double& value) {
    const auto at = output.find(std::string(name) + " ");
    if (at == std::string::npos) return false;
    value = std::strtod(output.c_str() + at + std::strlen(name) + 1, nullptr);
    return true;
}

struct Figures {
    double formShowEnd = 0, wall = 0, floor = 0, cpu = 0, rss = 0, sleeps = 0;
    bool finished = false;
};

bool RunOnce(const char* self, int replyDelayUs, Figures& figures, double& spawned) {
    const pid_t device = fork();
    if (device == 0) _exit(RunBenchDevice(kRecords, 120, replyDelayUs) == kRecords ? 0 : 1);

    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char toolArg[] = "--tool";
    char* args[] = {const_cast<char*>(self), toolArg, nullptr};
    usleep(100000);  // the device binds its port first
    spawned = MonotonicSeconds();
    pid_t tool = 0;
    if (posix_spawn(&tool, self, &actions, nullptr, args, environ) != 0) return false;
    close(out[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    int toolStatus = 0;
    waitpid(tool, &toolStatus, 0);
    kill(device, SIGTERM);
    waitpid(device, nullptr, 0);

    if (!Figure(output, "formshow_end", figures.formShowEnd) || !Figure(output, "transfer_wall", figures.wall) ||
        !Figure(output, "sleep_floor", figures.floor) || !Figure(output, "transfer_cpu", figures.cpu) ||
        !Figure(output, "peak_rss_kb", figures.rss) || !Figure(output, "sleeps", figures.sleeps)) {
        std::fprintf(stderr, "the tool gave no figures:\n%s\n", output.c_str());
        return false;
    }
    figures.finished = output.find("verdict update finished") != std::string::npos && WIFEXITED(toolStatus) &&
                       WEXITSTATUS(toolStatus) == 0;
    return true;
}

int RunBench(const char* self) {
    bool allFinished = true;
    for (const int replyDelayUs : {0, 1000}) {
        Figures f;
        double spawned = 0;
        if (!RunOnce(self, replyDelayUs, f, spawned)) return 1;
        allFinished &= f.finished;
        const char* device = replyDelayUs == 0 ? "device answering at once" : "device answering after 1 ms";
        std::printf("[%s] verdict: %s\n", device, f.finished ? "update finished" : "FAILED");
        std::printf(
            "[%s] wall time / floor: %.3f s / %.3f s = %.4f (target <= 1.03; %d of %d records needed a sleep step)\n",
            device, f.wall, f.floor, f.floor > 0 ? f.wall / f.floor : 0.0, static_cast<int>(f.sleeps), kRecords);
        std::printf("[%s] CPU time / wall time: %.3f s / %.3f s = %.2f %% (target < 2 %%)\n", device, f.cpu, f.wall,
                    100.0 * f.cpu / f.wall);
        std::printf("[%s] peak resident memory: %.1f MB (target < 60 MB)\n", device, f.rss / 1024.0);
        std::printf("[%s] start to end of FormShow: %.1f ms (target < 300 ms)\n", device,
                    (f.formShowEnd - spawned) * 1000.0);
    }
    return allFinished ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--tool") == 0) return RunTool(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--device") == 0)
        return RunBenchDevice(kRecords, 120, argc > 2 ? std::atoi(argv[2]) : 0) == kRecords ? 0 : 1;
    return RunBench(argv[0]);
}
