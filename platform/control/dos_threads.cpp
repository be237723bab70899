// Threads of the control program, on POSIX threads so that the stack size can be set: the
// program asks for the small stacks of the original, and the host libraries need far more, so
// every request is raised to at least 1 MiB. Thread ids are small numbers per process; 1 is
// the main thread, created threads count up from 2 and are not reused. A thread's record stays
// until DosWaitThread has seen it end. Host threads are joined once their function has
// returned (at the next DosCreateThread, or when the process exits), so the process never
// ends while a thread is still tearing down its thread-local state (the host libraries' caches
// would then look lost to a leak checker).
#include "doscalls.h"

#include <link.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Codes the original returns that the program does not name.

constexpr std::size_t minimum_stack_bytes = std::size_t{1} << 20;

// Thrown by DosExit(EXIT_THREAD) and caught only by the thread's start routine, so the
// thread's stack unwinds and its destructors run.
struct ThreadExit {
    ULONG result;
};

struct ThreadRecord {
    TID tid = 0;
    PFNTHREAD function = nullptr;
    ULONG_PTR param = 0;
    bool has_ended = false;
    ULONG priority_class = PRTYC_REGULAR;
    LONG priority_delta = 0;
};

struct Registry {
    std::mutex mutex;
    std::condition_variable ended_cv;
    TID next_tid = 2;
    std::map<TID, std::shared_ptr<ThreadRecord>> threads;
    // Host threads whose function has returned and that nobody has joined yet.
    std::vector<pthread_t> finishing;
};

// Never destroyed: detached threads may still use it while the process exits.
Registry& registry() {
    static Registry& r = *new Registry;
    return r;
}

// 0 on threads the layer did not create.
thread_local TID t_tid = 0;
// The priority recorded for a thread the layer did not create.
thread_local ULONG t_priority_class = PRTYC_REGULAR;
thread_local LONG t_priority_delta = 0;

extern "C" void* thread_start(void* arg) {
    std::shared_ptr<ThreadRecord> record;
    {
        std::unique_ptr<std::shared_ptr<ThreadRecord>> holder(
            static_cast<std::shared_ptr<ThreadRecord>*>(arg));
        record = std::move(*holder);
    }
    t_tid = record->tid;
    try {
        record->function(record->param);
    } catch (const ThreadExit&) {
    }
    Registry& r = registry();
    {
        std::lock_guard lock(r.mutex);
        record->has_ended = true;
        r.finishing.push_back(pthread_self());
    }
    r.ended_cv.notify_all();
    return nullptr;
}

// Joins the threads that have finished their function: they only have their thread-local
// state left to tear down, so this returns soon.
void join_finishing_threads() {
    Registry& r = registry();
    std::vector<pthread_t> finishing;
    {
        std::lock_guard lock(r.mutex);
        finishing.swap(r.finishing);
    }
    for (pthread_t thread : finishing)
        pthread_join(thread, nullptr);
}

// glibc places a thread's static TLS blocks inside its stack; sanitizer runtimes make them
// large (hundreds of KiB), so they are added on top to keep the usable stack at the minimum.
std::size_t static_tls_bytes() {
    static const std::size_t bytes = [] {
        std::size_t total = 0;
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* data) {
                for (int i = 0; i < info->dlpi_phnum; ++i)
                    if (info->dlpi_phdr[i].p_type == PT_TLS)
                        *static_cast<std::size_t*>(data) += info->dlpi_phdr[i].p_memsz + 64;
                return 0;
            },
            &total);
        return total;
    }();
    return bytes;
}

std::size_t stack_size_for(ULONG requested) {
    const long page = sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096;
    std::size_t size = std::max<std::size_t>(requested, minimum_stack_bytes) + static_tls_bytes();
    size = (size + page - 1) / page * page;
    return size;
}

bool is_main_thread() {
    return static_cast<pid_t>(syscall(SYS_gettid)) == getpid();
}

} // namespace

APIRET DosCreateThread(TID* ptid, PFNTHREAD pfn, ULONG_PTR param, ULONG /*flags*/, ULONG cbStack) {
    if (!ptid || !pfn)
        return ERROR_INVALID_PARAMETER;
    static std::once_flag at_exit_once;
    std::call_once(at_exit_once, [] { std::atexit(join_finishing_threads); });
    join_finishing_threads();
    auto record = std::make_shared<ThreadRecord>();
    record->function = pfn;
    record->param = param;
    Registry& r = registry();
    {
        std::lock_guard lock(r.mutex);
        record->tid = r.next_tid++;
        r.threads.emplace(record->tid, record);
    }
    // Written before the thread runs, so the thread can read its own id from where the
    // program stores it.
    *ptid = record->tid;

    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) {
        std::lock_guard lock(r.mutex);
        r.threads.erase(record->tid);
        *ptid = 0;
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    pthread_attr_setstacksize(&attr, stack_size_for(cbStack));
    auto holder = std::make_unique<std::shared_ptr<ThreadRecord>>(record);
    pthread_t thread;
    const int rc = pthread_create(&thread, &attr, thread_start, holder.get());
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        std::lock_guard lock(r.mutex);
        r.threads.erase(record->tid);
        *ptid = 0;
        return rc == EAGAIN ? ERROR_TOO_MANY_THREADS : ERROR_NOT_ENOUGH_MEMORY;
    }
    holder.release(); // owned by the new thread now
    return NO_ERROR;
}

APIRET DosWaitThread(TID* ptid, ULONG option) {
    if (!ptid || (option != DCWW_WAIT && option != DCWW_NOWAIT))
        return ERROR_INVALID_PARAMETER;
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    const TID wanted = *ptid;
    if (wanted != 0 && wanted == t_tid)
        return ERROR_INVALID_THREADID;

    // Id 0 waits for any other thread of the layer.
    auto find_ended = [&]() -> std::map<TID, std::shared_ptr<ThreadRecord>>::iterator {
        if (wanted != 0) {
            auto it = r.threads.find(wanted);
            return it != r.threads.end() && it->second->has_ended ? it : r.threads.end();
        }
        return std::find_if(r.threads.begin(), r.threads.end(),
                            [](const auto& entry) { return entry.second->has_ended; });
    };
    auto has_candidate = [&] {
        if (wanted != 0)
            return r.threads.count(wanted) != 0;
        return std::any_of(r.threads.begin(), r.threads.end(),
                           [](const auto& entry) { return entry.first != t_tid; });
    };

    while (true) {
        if (!has_candidate())
            return ERROR_INVALID_THREADID;
        auto it = find_ended();
        if (it != r.threads.end()) {
            *ptid = it->first;
            r.threads.erase(it);
            return NO_ERROR;
        }
        if (option == DCWW_NOWAIT)
            return ERROR_THREAD_NOT_TERMINATED;
        r.ended_cv.wait(lock);
    }
}

void DosExit(ULONG action, ULONG result) {
    if (action == EXIT_THREAD) {
        if (t_tid != 0)
            throw ThreadExit{result};
        // A thread the layer did not create: the main thread ends the process, as on the
        // original; any other thread ends alone.
        if (!is_main_thread())
            pthread_exit(nullptr);
    }
    std::exit(static_cast<int>(result));
}

APIRET DosSetPriority(ULONG /*scope*/, ULONG priorityClass, LONG delta, ULONG id) {
    if (id == 0 || id == t_tid) {
        if (priorityClass != PRTYC_NOCHANGE)
            t_priority_class = priorityClass;
        t_priority_delta = delta;
    }
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.threads.find(id == 0 ? t_tid : id);
    if (it != r.threads.end()) {
        if (priorityClass != PRTYC_NOCHANGE)
            it->second->priority_class = priorityClass;
        it->second->priority_delta = delta;
    }
    return NO_ERROR;
}
