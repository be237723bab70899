// A connection to the CUPS scheduler that the client environment names (CUPS_SERVER, the
// client configuration, else the local default), read afresh for every connection so that a
// changed environment takes effect. Every wait on the connection ends by its deadline: a
// stopped or silent scheduler makes the calls on it fail instead of hanging.
// One connection is used by one thread.
#pragma once

#include <cups/cups.h>

#include <chrono>
#include <memory>
#include <string>

namespace platform::host {

class CupsConnection {
  public:
    // Connects within connect_limit; every later wait ends when total_limit has passed.
    CupsConnection(std::chrono::milliseconds connect_limit, std::chrono::milliseconds total_limit);
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    http_t* http() const { return m_http; }
    bool is_open() const { return m_http != nullptr; }
    bool is_past_deadline() const;
    // Why the connection failed, or why the last request on it did, for the user.
    std::string failure_text() const;

  private:
    static int keep_waiting(http_t* http, void* self);
    std::chrono::steady_clock::time_point m_deadline;
    http_t* m_http = nullptr;
    std::string m_server;
};

struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestFree>;

struct DestInfoFree {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using DestInfoPtr = std::unique_ptr<cups_dinfo_t, DestInfoFree>;

// What the user is told of a scheduler that did not answer in time.
std::string silent_spooler_text();

// A destination's driver: its make and model, or empty for a raw queue (no driver).
std::string destination_driver(const cups_dest_t& dest);

} // namespace platform::host
