#pragma once

#include "tools/simulate/Figures.hpp"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ironmoat::editor {

// The map's balance, simulated in the background the way `ironmoat-mapcheck
// --simulate` does it (20 seeds, every core, worker processes) once an edit
// has settled. A newer map cancels the run of an older one. Nothing here
// ever blocks a frame: runs live on a thread of their own and finished
// threads are joined only once they are done.
class BalanceRunner {
public:
    // `workerProgram` answers `--simulate-worker` (the editor itself).
    explicit BalanceRunner(std::string workerProgram, int runs = 20, float settleSeconds = 0.7f);
    // Cancels what runs and waits for it.
    ~BalanceRunner();
    BalanceRunner(const BalanceRunner&) = delete;
    BalanceRunner& operator=(const BalanceRunner&) = delete;

    // The map as it is now (a level file's bytes); `playable` false (a map
    // with errors) simulates nothing. The same map again changes nothing.
    void setMap(const std::string& level, bool playable);
    // Per frame: starts the run of a map that has settled.
    void update(float dt);

    enum class Phase { NotPlayable, Settling, Running, Done, Failed };
    struct State {
        Phase phase = Phase::NotPlayable;
        tools::Figures figures; // when Done
        std::string error;      // when Failed
    };
    State state() const;

private:
    struct Run {
        std::atomic<bool> cancel{false};
        std::atomic<bool> done{false};
        std::optional<tools::Figures> figures;
        std::string error;
        std::thread thread;
    };
    void startRun();
    void reapFinished();

    std::string m_workerProgram;
    int m_runs;
    float m_settleSeconds;
    std::string m_level;
    bool m_playable = false;
    bool m_started = false;
    float m_settled = 0.0f;
    mutable std::mutex m_lock; // guards the current run's results
    std::shared_ptr<Run> m_current;
    std::vector<std::shared_ptr<Run>> m_retiring;
};

} // namespace ironmoat::editor
