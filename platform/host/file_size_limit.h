// A file-size limit (ulimit -f) must not kill the program: by default a write past it raises
// SIGXFSZ, which ends the process and leaves a partial temporary file behind. Every writer of
// the layer calls this first, so the signal is ignored and the write fails with EFBIG instead,
// which the writers report as a full disk and clean up after. Any thread.
#pragma once

namespace platform::host {

void fail_writes_past_file_size_limit();

} // namespace platform::host
