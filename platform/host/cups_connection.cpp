#include "cups_connection.h"

#include <cerrno>
#include <cstring>

namespace platform::host {
namespace {

// How often a blocked wait asks whether to go on; the deadline is kept to this grain.
constexpr double wait_grain_seconds = 0.05;

} // namespace

CupsConnection::CupsConnection(std::chrono::milliseconds connect_limit,
                               std::chrono::milliseconds total_limit)
    : m_deadline(std::chrono::steady_clock::now() + total_limit) {
    // Forget this thread's remembered server, so the environment is read again.
    cupsSetServer(nullptr);
    m_server = cupsServer();
    m_http = httpConnect2(m_server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                          static_cast<int>(connect_limit.count()), nullptr);
    if (m_http)
        httpSetTimeout(m_http, wait_grain_seconds, &CupsConnection::keep_waiting, this);
}

CupsConnection::~CupsConnection() {
    if (m_http)
        httpClose(m_http);
}

int CupsConnection::keep_waiting(http_t*, void* self) {
    return static_cast<CupsConnection*>(self)->is_past_deadline() ? 0 : 1;
}

bool CupsConnection::is_past_deadline() const {
    return std::chrono::steady_clock::now() >= m_deadline;
}

std::string CupsConnection::failure_text() const {
    if (!m_http)
        return "The print spooler (" + m_server + ") cannot be reached.";
    if (is_past_deadline())
        return "The print spooler (" + m_server + ") does not answer.";
    const char* text = cupsLastErrorString();
    return text && *text ? std::string(text) : std::string("The print spooler refused the job.");
}

std::string silent_spooler_text() {
    return "The print spooler does not answer.";
}

std::string destination_driver(const cups_dest_t& dest) {
    const char* model = cupsGetOption("printer-make-and-model", dest.num_options, dest.options);
    // The scheduler names a queue without a driver so; it passes data on untouched.
    if (!model || !*model || std::strcmp(model, "Local Raw Printer") == 0)
        return {};
    return model;
}

} // namespace platform::host
