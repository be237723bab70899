// The end of the sessions at the program's end. GUI thread only.
#pragma once

namespace platform::host {

// Hangs up every session still running, gives their programs up to the hang-up grace (3 s of
// real time: the program's end does not wait on a clock that may stand still) to end, then
// kills each session's whole process group, reaps the programs and forgets the sessions, so
// that no program of a session, nor anything it started, outlives the program. Returns at
// once when none runs. Called when the GUI thread's queue is destroyed.
void end_every_session();

} // namespace platform::host
