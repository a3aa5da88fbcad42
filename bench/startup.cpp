// Starting the game as a player's tap or a test starts it: `runtoss sim --scene gLevelScene` running
// one frame, a whole process from exec to exit, against a hello-world process started the same way.
// The two alternate within each repetition so a busy machine weighs on both alike; `ratio` is the
// game's start-up in hello-worlds.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Seconds from spawning `argv` to its exit; negative when it could not start or failed.
double runProcess(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &quiet, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string oneFrameScript() {
    const std::string path = "/tmp/runtoss-startup-bench-" + std::to_string(getpid()) + ".txt";
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs("frames 1\n", f);
        std::fclose(f);
    }
    return path;
}

void BM_LevelSceneStartVsHelloWorld(benchmark::State& state) {
    const std::string script = oneFrameScript();
    double hello = 0, game = 0;
    for (auto _ : state) {
        const double h = runProcess({RUNTOSS_HELLO});
        const double g = runProcess({RUNTOSS_BINARY, "sim", "--scene", "gLevelScene", script});
        if (h < 0 || g < 0) {
            state.SkipWithError("a process did not start or failed");
            break;
        }
        hello += h;
        game += g;
        state.SetIterationTime(g);
    }
    std::remove(script.c_str());
    const double n = static_cast<double>(state.iterations());
    state.counters["hello_ms"] = hello / n * 1e3;
    state.counters["game_ms"] = game / n * 1e3;
    state.counters["ratio"] = hello > 0 ? game / hello : 0;
}
BENCHMARK(BM_LevelSceneStartVsHelloWorld)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace
