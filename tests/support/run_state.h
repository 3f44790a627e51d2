#pragma once

#include "core/timing_run.h"

// Tests only: the run put in a state that no operation of its own leads to at once (a
// setting typed into its hidden label, a reading far from zero), as a copy of its state
// changed by `change`.
template <typename Change> void putRunInState(TimingRun& run, Change change) {
    RunState state = run.state();
    change(state);
    run = TimingRun(state);
}
