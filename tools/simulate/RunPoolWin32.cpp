#include "tools/simulate/RunPool.hpp"

#include "engine/core/Utf8.hpp"
#include "tools/simulate/WorkerProtocol.hpp"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace ironmoat::tools {

namespace {

using namespace protocol;

// Anonymous pipes cannot be waited on together, so each worker gets a thread
// of this process that holds its conversation: it takes the next job, sends
// it, and blocks until the answer comes. A worker has one job at a time; the
// round trip is tiny beside a match.

void closeHandle(HANDLE& handle) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
        ::CloseHandle(handle);
    handle = nullptr;
}

bool writeHandle(HANDLE handle, const std::string& text) {
    const char* data = text.data();
    std::size_t size = text.size();
    while (size > 0) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 20));
        if (!::WriteFile(handle, data, chunk, &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// The next line (without "\n") of what the worker writes; false once it
// ended or failed. `buffer` keeps what came after the line.
bool readHandleLine(HANDLE handle, std::string& buffer, std::string& line) {
    for (;;) {
        const std::size_t eol = buffer.find('\n');
        if (eol != std::string::npos) {
            line = buffer.substr(0, eol);
            buffer.erase(0, eol + 1);
            return true;
        }
        char chunk[4096];
        DWORD got = 0;
        if (!::ReadFile(handle, chunk, sizeof chunk, &got, nullptr) || got == 0)
            return false;
        buffer.append(chunk, got);
    }
}

struct Worker {
    PROCESS_INFORMATION process{};
    HANDLE toWorker = nullptr;
    HANDLE fromWorker = nullptr;
};

// Starts `program --simulate-worker` with its standard input and output on
// two new pipes. The child's ends are the only inheritable handles this
// code makes, and they are closed here right after the start, so workers
// started one after another never hold each other's pipes open.
bool startWorker(const std::wstring& program, Worker& worker) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE inRead = nullptr, inWrite = nullptr, outRead = nullptr, outWrite = nullptr;
    if (!::CreatePipe(&inRead, &inWrite, &inherit, 0))
        return false;
    if (!::CreatePipe(&outRead, &outWrite, &inherit, 0)) {
        closeHandle(inRead);
        closeHandle(inWrite);
        return false;
    }
    ::SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inRead;
    startup.hStdOutput = outWrite;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    // A path holds no '"' on Windows, so quoting it is enough.
    std::wstring commandLine = L"\"" + program + L"\" --simulate-worker";
    const BOOL started =
        ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                         CREATE_NO_WINDOW, nullptr, nullptr, &startup, &worker.process);
    closeHandle(inRead);
    closeHandle(outWrite);
    if (!started) {
        closeHandle(inWrite);
        closeHandle(outRead);
        worker.process = PROCESS_INFORMATION{};
        return false;
    }
    worker.toWorker = inWrite;
    worker.fromWorker = outRead;
    return true;
}

// Ends the worker's input (so it finishes), or its process at once, and
// waits for it.
void stopWorker(Worker& worker, bool now) {
    if (now && worker.process.hProcess != nullptr)
        ::TerminateProcess(worker.process.hProcess, 1);
    closeHandle(worker.toWorker);
    if (worker.process.hProcess != nullptr)
        ::WaitForSingleObject(worker.process.hProcess, INFINITE);
    closeHandle(worker.fromWorker);
    closeHandle(worker.process.hThread);
    closeHandle(worker.process.hProcess);
}

// What the worker threads share with the thread that runs the pool.
struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t nextJob = 0;
    int running = 0;
    bool failed = false;
    std::string error;

    void fail(const std::string& reason) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!failed) {
            failed = true;
            error = reason;
        }
        changed.notify_all();
    }
};

void converse(Worker& worker, const std::vector<std::string>& levels,
              const std::vector<RunJob>& jobs, std::vector<RunResult>& results, Shared& shared) {
    bool ok = true;
    for (const std::string& level : levels) {
        if (!writeHandle(worker.toWorker, levelLine(level.size()) + level)) {
            shared.fail("a simulation worker stopped taking work");
            ok = false;
            break;
        }
    }
    std::string buffer, line;
    while (ok) {
        std::size_t job = 0;
        {
            const std::lock_guard<std::mutex> lock(shared.mutex);
            if (shared.failed || shared.nextJob == jobs.size())
                break;
            job = shared.nextJob++;
        }
        if (!writeHandle(worker.toWorker, jobLine(job, jobs[job].level, jobs[job].seed))) {
            shared.fail("a simulation worker stopped taking work");
            break;
        }
        if (!readHandleLine(worker.fromWorker, buffer, line)) {
            shared.fail("a simulation worker ended before its runs were done");
            break;
        }
        std::size_t answered = 0;
        RunResult result;
        if (!parseResult(line, answered, result) || answered != job) {
            shared.fail("a simulation worker answered \"" + line + "\"");
            break;
        }
        results[job] = result;
    }
    const std::lock_guard<std::mutex> lock(shared.mutex);
    --shared.running;
    shared.changed.notify_all();
}

} // namespace

std::optional<std::vector<RunResult>> RunPool::runInWorkers(const std::vector<std::string>& levels,
                                                            const std::vector<RunJob>& jobs,
                                                            std::string& error,
                                                            const std::atomic<bool>* cancel) const {
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(1, m_processes)), jobs.size());
    const std::wstring program = pyx::core::utf8ToWide(m_workerProgram);
    std::vector<Worker> workers(count);
    std::vector<RunResult> results(jobs.size());
    Shared shared;

    // Every worker is started before any thread runs (see startWorker).
    std::size_t started = 0;
    for (; started < count; ++started) {
        if (!startWorker(program, workers[started])) {
            shared.fail("cannot start a simulation worker (" + m_workerProgram + ")");
            break;
        }
    }
    std::vector<std::thread> threads;
    if (!shared.failed) {
        shared.running = static_cast<int>(count);
        for (Worker& worker : workers)
            threads.emplace_back(converse, std::ref(worker), std::cref(levels), std::cref(jobs),
                                 std::ref(results), std::ref(shared));
        // With a caller that may cancel, look up now and then.
        std::unique_lock<std::mutex> lock(shared.mutex);
        while (shared.running > 0 && !shared.failed) {
            if (cancel == nullptr) {
                shared.changed.wait(lock);
            } else if (!shared.changed.wait_for(
                           lock, std::chrono::milliseconds(50),
                           [&] { return shared.running == 0 || shared.failed; }) &&
                       cancel->load()) {
                shared.failed = true;
                shared.error = "cancelled";
            }
        }
    }
    // A failure stops every worker at once, which also ends the threads'
    // waits on their pipes.
    const bool failed = [&] {
        const std::lock_guard<std::mutex> lock(shared.mutex);
        return shared.failed;
    }();
    if (failed) {
        for (std::size_t i = 0; i < started; ++i)
            ::TerminateProcess(workers[i].process.hProcess, 1);
    }
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t i = 0; i < started; ++i)
        stopWorker(workers[i], failed);
    if (failed) {
        // The threads are gone: the reason can be read without the lock.
        error = shared.error;
        return std::nullopt;
    }
    return results;
}

int serveWorkerProcess() {
    // The pool's records are bytes: no text-mode translation of line ends.
    ::_setmode(0, _O_BINARY);
    // Answers leave on the standard output the pool gave this process; the
    // simulator then points descriptor 1 at the null device for the bots'
    // traces, so the answers keep a descriptor of their own.
    const int answers = ::_dup(1);
    if (answers < 0)
        return 2;
    ::_setmode(answers, _O_BINARY);
    const int status = serveWorker(0, answers);
    ::_close(answers);
    return status;
}

} // namespace ironmoat::tools
