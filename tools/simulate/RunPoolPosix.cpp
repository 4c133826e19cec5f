/*
 * Runs simulation jobs in child processes started with posix_spawn, talking to each over two pipes
 * in the protocol's text records. Each worker is started in turn and sent every level and then its
 * first jobs. A poll loop then reads answers from all workers, splits them into lines, stores each
 * result at its job's index and refills that worker, keeping two jobs outstanding per worker. Once
 * every job is handed out, a worker's input is closed so it finishes. A failure or cancellation
 * ends the loop: workers are then sent SIGTERM, and every worker is reaped. SIGPIPE is ignored
 * while the pool runs. serveWorkerProcess is the child's side.
 */
#include "tools/simulate/RunPool.hpp"

#include "tools/simulate/WorkerProtocol.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

// The parent's environment, handed unchanged to each worker by posix_spawn.
extern char** environ;

namespace ironmoat::tools {

namespace {

using namespace protocol;

// One child process: its pid, the parent's write end of its input pipe, the read end of its answer
// pipe, the jobs sent but not yet answered, and answer bytes that do not yet form a whole line; -1
// marks a descriptor or pid that is not held.
struct Worker {
    pid_t pid = -1;
    int toWorker = -1;
    int fromWorker = -1;
    // feed keeps this at 2 or less; each parsed answer lowers it, and an answer pipe that ends
    // while it is above 0 fails the whole run.
    int inFlight = 0;
    std::string buffer;
};

// A pipe whose ends sit above the descriptors a worker is given (0 and 3),
// so that giving them never maps a descriptor onto itself, which would keep
// its close-on-exec flag.
bool highPipe(int ends[2]) {
    // The low pair is close-on-exec as well, so it cannot leak into a child spawned by another
    // thread before it is closed.
    int low[2];
    if (::pipe2(low, O_CLOEXEC) != 0)
        return false;
    for (int i = 0; i < 2; ++i) {
        // F_DUPFD_CLOEXEC takes the lowest free descriptor at 10 or above. Each low original is
        // closed whether or not its copy succeeded.
        ends[i] = ::fcntl(low[i], F_DUPFD_CLOEXEC, 10);
        ::close(low[i]);
    }
    if (ends[0] >= 0 && ends[1] >= 0)
        return true;
    // Only one copy may have succeeded; it is closed so a failed call leaves nothing open.
    for (int i = 0; i < 2; ++i)
        if (ends[i] >= 0)
            ::close(ends[i]);
    return false;
}

// On success the worker holds a pid and the parent's two ends. On failure no descriptor from this
// call stays open.
bool startWorker(const std::string& program, Worker& worker) {
    int in[2], out[2];
    if (!highPipe(in))
        return false;
    if (!highPipe(out)) {
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 in the child clears close-on-exec on the target, so only descriptors 0 and 3 from these
    // pipes survive the exec.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    // The worker answers on descriptor 3; its standard output stays the
    // caller's, where only the game's trace lines would go (the worker
    // silences them).
    posix_spawn_file_actions_adddup2(&actions, out[1], 3);
    std::string path = program;
    char flag[] = "--simulate-worker";
    // argv needs non-const char pointers, hence the writable copy of the program path for argv[0].
    char* argv[] = {path.data(), flag, nullptr};
    const int status =
        ::posix_spawn(&worker.pid, program.c_str(), &actions, nullptr, argv, environ);
    // The child's ends are closed here whether or not the spawn worked. If the parent kept out[1],
    // reads on fromWorker would never see end of input after the worker exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (status != 0) {
        ::close(in[1]);
        ::close(out[0]);
        worker.pid = -1;
        return false;
    }
    worker.toWorker = in[1];
    worker.fromWorker = out[0];
    return true;
}

// With now set, SIGTERM goes first. Otherwise closing toWorker ends the worker's input so it can
// finish. waitpid then blocks until the child exits, retrying when a signal interrupts it.
void stopWorker(Worker& worker, bool now) {
    // A worker stopped halfway would finish its match first; nobody waits
    // for that.
    if (now && worker.pid > 0)
        ::kill(worker.pid, SIGTERM);
    if (worker.toWorker >= 0)
        ::close(worker.toWorker);
    if (worker.fromWorker >= 0)
        ::close(worker.fromWorker);
    worker.toWorker = worker.fromWorker = -1;
    if (worker.pid > 0) {
        int status = 0;
        while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
        worker.pid = -1;
    }
}

} // namespace

// Returns one result per job, in the jobs' order, or nullopt with `error` set.
std::optional<std::vector<RunResult>> RunPool::runInWorkers(const std::vector<std::string>& levels,
                                                            const std::vector<RunJob>& jobs,
                                                            std::string& error,
                                                            const std::atomic<bool>* cancel) const {
    // A worker that dies must not take this process with it.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);

    // At least one worker, and no more than there are jobs. For example, m_processes 8 with 3 jobs
    // gives 3 workers, and 0 gives 1. With no jobs the count is 0, and an empty result vector is
    // returned.
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(1, m_processes)), jobs.size());
    std::vector<Worker> workers(count);
    std::vector<RunResult> results(jobs.size());
    std::size_t nextJob = 0, done = 0;
    bool failed = false;

    // Two jobs in flight per worker: it never waits for the next one.
    auto feed = [&](Worker& worker) {
        while (worker.inFlight < 2 && nextJob < jobs.size()) {
            if (!writeText(worker.toWorker,
                           jobLine(nextJob, jobs[nextJob].level, jobs[nextJob].seed)))
                return false;
            ++nextJob;
            ++worker.inFlight;
        }
        // Once the last job is assigned, closing the input tells the worker to finish. The
        // descriptor check lets later calls pass without closing twice.
        if (nextJob == jobs.size() && worker.toWorker >= 0) {
            ::close(worker.toWorker);
            worker.toWorker = -1;
        }
        return true;
    };

    for (Worker& worker : workers) {
        if (!startWorker(m_workerProgram, worker)) {
            error = "cannot start a simulation worker (" + m_workerProgram + ")";
            failed = true;
            break;
        }
        // Levels go in order, so the worker numbers them from 0, matching RunJob::level. Each
        // header is followed by the raw level bytes.
        for (const std::string& level : levels) {
            if (!writeText(worker.toWorker, levelLine(level.size())) ||
                !writeAll(worker.toWorker, level.data(), level.size())) {
                failed = true;
                break;
            }
        }
        if (failed || !feed(worker)) {
            error = "a simulation worker stopped taking work";
            failed = true;
            break;
        }
    }

    while (!failed && done < jobs.size()) {
        // Rebuilt on each pass, so polls[i] always belongs to workers[i].
        std::vector<pollfd> polls;
        for (const Worker& worker : workers)
            polls.push_back({worker.fromWorker, POLLIN, 0});
        if (cancel != nullptr && cancel->load()) {
            error = "cancelled";
            failed = true;
            break;
        }
        // With a caller that may cancel, look up now and then.
        if (::poll(polls.data(), polls.size(), cancel != nullptr ? 50 : -1) < 0) {
            if (errno == EINTR)
                continue;
            error = std::string("waiting for the workers failed: ") + std::strerror(errno);
            failed = true;
            break;
        }
        for (std::size_t i = 0; i < workers.size() && !failed; ++i) {
            if (polls[i].revents == 0)
                continue;
            Worker& worker = workers[i];
            char chunk[4096];
            const ssize_t n = ::read(worker.fromWorker, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            // End of input or a read error: this is a failure only while the worker still owes
            // answers.
            if (n <= 0) {
                if (worker.inFlight > 0) {
                    error = "a simulation worker ended before its runs were done";
                    failed = true;
                }
                continue;
            }
            worker.buffer.append(chunk, static_cast<std::size_t>(n));
            // Only complete lines are taken; a partial tail stays in the buffer for the next read.
            for (std::size_t eol; (eol = worker.buffer.find('\n')) != std::string::npos;) {
                const std::string line = worker.buffer.substr(0, eol);
                worker.buffer.erase(0, eol + 1);
                std::size_t job = 0;
                RunResult result;
                // The job index is checked before it is used to index results.
                if (!parseResult(line, job, result) || job >= jobs.size()) {
                    error = "a simulation worker answered \"" + line + "\"";
                    failed = true;
                    break;
                }
                // Results are stored by job number, so answers may arrive in any order across
                // workers.
                results[job] = result;
                ++done;
                --worker.inFlight;
            }
            if (!failed && !feed(worker)) {
                error = "a simulation worker stopped taking work";
                failed = true;
            }
        }
    }

    for (Worker& worker : workers)
        stopWorker(worker, failed);
    ::sigaction(SIGPIPE, &previous, nullptr);
    if (failed)
        return std::nullopt;
    return results;
}

// Reads levels and runs on standard input and answers on descriptor 3, which startWorker maps to
// the pool's answer pipe.
int serveWorkerProcess() {
    // Runs come in on standard input; results leave on descriptor 3.
    return serveWorker(0, 3);
}

} // namespace ironmoat::tools
