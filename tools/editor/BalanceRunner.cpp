/*
 * Simulates the map's balance on a thread per run. setMap records the map and resets the settle
 * timer, update adds frame time and starts one run once the map has stayed unchanged for
 * settleSeconds, and state reports on the current run. Each Run is shared by the runner and its
 * thread. A replaced run is told to cancel and moved to m_retiring, and reapFinished joins only
 * the runs whose done flag is set.
 */
#include "tools/editor/BalanceRunner.hpp"

#include "tools/simulate/RunPool.hpp"

namespace ironmoat::editor {

BalanceRunner::BalanceRunner(std::string workerProgram, int runs, float settleSeconds)
    : m_workerProgram(std::move(workerProgram)), m_runs(runs), m_settleSeconds(settleSeconds) {}

// The current run joins the retiring list so that one loop cancels every thread and waits for it,
// including threads still running.
BalanceRunner::~BalanceRunner() {
    if (m_current)
        m_retiring.push_back(std::move(m_current));
    for (const auto& run : m_retiring) {
        run->cancel = true;
        if (run->thread.joinable())
            run->thread.join();
    }
}

// The same bytes and playability return early; EditorForm calls this on every frame, so without
// this the timer and the run would restart on each frame.
void BalanceRunner::setMap(const std::string& level, bool playable) {
    if (level == m_level && playable == m_playable)
        return;
    m_level = level;
    m_playable = playable;
    m_started = false;
    m_settled = 0.0f;
    // The old run is told to cancel and then retired; with m_current empty, state reports Settling
    // until the next run starts.
    if (m_current) {
        m_current->cancel = true;
        std::lock_guard<std::mutex> guard(m_lock);
        m_retiring.push_back(std::move(m_current));
    }
}

void BalanceRunner::update(float dt) {
    reapFinished();
    // m_started stays true until setMap sees a different map, so each version of the map gets a
    // single run.
    if (!m_playable || m_started)
        return;
    m_settled += dt;
    if (m_settled >= m_settleSeconds)
        startRun();
}

void BalanceRunner::startRun() {
    m_started = true;
    auto run = std::make_shared<Run>();
    const std::string level = m_level;
    const std::string program = m_workerProgram;
    const int runs = m_runs;
    // The thread holds the run itself, never the runner, which may go first.
    run->thread = std::thread([run, level, program, runs] {
        // One job per number from 1 to runs, so 20 runs make 20 jobs.
        std::vector<tools::RunJob> jobs;
        for (int i = 1; i <= runs; ++i)
            jobs.push_back({0, static_cast<std::uint32_t>(i)});
        std::string error;
        const auto results = tools::RunPool(program, tools::RunPool::allCores())
                                 .run({level}, jobs, error, &run->cancel);
        if (results)
            run->figures = tools::summarise("map", *results);
        else
            run->error = error;
        // done is stored after figures or error, so a reader that sees it true can read them and
        // join the thread.
        run->done = true;
    });
    std::lock_guard<std::mutex> guard(m_lock);
    m_current = std::move(run);
}

// Finished runs are taken out under the lock and joined after it is released; the joins end
// quickly because setting done is the thread's last step.
void BalanceRunner::reapFinished() {
    std::vector<std::shared_ptr<Run>> finished;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (auto it = m_retiring.begin(); it != m_retiring.end();) {
            if ((*it)->done) {
                finished.push_back(std::move(*it));
                it = m_retiring.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto& run : finished)
        run->thread.join();
}

BalanceRunner::State BalanceRunner::state() const {
    State state;
    if (!m_playable)
        return state;
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_current) {
        state.phase = Phase::Settling;
    } else if (!m_current->done) {
        state.phase = Phase::Running;
    } else if (m_current->figures) {
        state.phase = Phase::Done;
        state.figures = *m_current->figures;
    } else {
        state.phase = Phase::Failed;
        state.error = m_current->error;
    }
    return state;
}

} // namespace ironmoat::editor
