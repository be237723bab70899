/*
 * Ties ownership of an OS/2 mutex semaphore to an object's lifetime; repeated release() calls give
 * it back just once.
 */
#include "held_mutex.h"

namespace testkit {

HeldMutex::HeldMutex(HMTX mutex)
    : m_mutex(mutex), m_is_held(DosRequestMutexSem(mutex, SEM_INDEFINITE_WAIT) == NO_ERROR) {}

HeldMutex::~HeldMutex() {
    release();
}

void HeldMutex::release() {
    if (m_is_held)
        DosReleaseMutexSem(m_mutex);
    m_is_held = false;
}

} // namespace testkit
