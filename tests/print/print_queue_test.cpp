// The default queue and the queues with a driver as the print path reads them from the
// spooler's settings, on a system profile the test fills in; the page size from a printer's
// pels and resolution.
#include "block_release.h"
#include "host/profile_file.h"
#include "print_page.h"
#include "print_queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// These tests put a made-up spooler profile behind the print code and read it back through
// QueryDefaultQueue and QueryQueueNames. The profile source is shared state outside the fixture:
// present() replaces it, even twice within one test, and TearDown removes it, so present() has to
// come before the query it is meant for. CalcPageSize needs no profile and is tested without the
// fixture, from plain numbers.
struct Destination {
    std::string name;
    std::string value; // "driver.device;", or empty for a queue without a driver
};

class SpoolerSettings : public ::testing::Test {
  protected:
    // The installed source would otherwise stay in place after the test and answer the queries of
    // whichever test runs next.
    void TearDown() override { platform::host::set_system_profile_source(nullptr); }

    // The settings a spooler with these destinations and this "QUEUE" value presents.
    static void present(std::optional<std::string> queue_value,
                        std::vector<Destination> destinations) {
        // Captured by value because the source can be called after present() has returned, when
        // references to its parameters would dangle.
        platform::host::set_system_profile_source([=] {
            platform::host::ProfileData data;
            // No value leaves the key out altogether, while an empty string sets the key with
            // nothing in it; the cases below use both.
            if (queue_value)
                data.set("PM_SPOOLER", "QUEUE", *queue_value, true);
            for (const auto& d : destinations)
                data.set("PM_SPOOLER_QUEUE_DD", d.name, d.value, true);
            return data;
        });
    }

    // Copies the names out before the block is freed, since the list belongs to the caller of
    // QueryQueueNames. A null list gives an empty vector, and count holds whatever the query
    // stored.
    static std::vector<std::string> queue_names(ULONG* count) {
        std::vector<std::string> names;
        PSZ list = QueryQueueNames(count);
        if (!list)
            return names;
        // Names lie end to end, each with its zero, and an empty name closes the list: for "A",
        // "D" the steps go from offset 0 to 2 to 4, where the closing zero stops the loop.
        for (PCSZ name = list; *name; name += std::strlen(name) + 1)
            names.emplace_back(name);
        FreeBlock(list, nullptr);
        return names;
    }
};

// The longest name the cases expect to be found; with one more character the lookup fails and
// hands back an empty name.
const std::string long_name(127, 'q');

TEST_F(SpoolerSettings, DefaultQueueFromTheQueueValue) {
    struct {
        const char* what;
        std::optional<std::string> queue_value;
        bool is_found;
        std::string queue;
        std::string driver;
    } cases[] = {
        {"the value ends with its semicolon", "LPT1Q;", true, "LPT1Q", "PRNDRV.Office Laser"},
        {"a name of 127 characters is kept whole", long_name + ";", true, long_name,
         "IBMNULL.file:///dev/null"},
        {"no QUEUE key", std::nullopt, false, "", ""},
        {"an empty value names no queue", "", false, "", ""},
        {"a lone semicolon names no queue", ";", false, "", ""},
        {"a value too long for a name is not cut into another's", long_name + "q;", false, "", ""},
        {"a queue without a printer driver", "RAWQ;", false, "RAWQ", ""},
        {"a queue the spooler does not list", "GONE;", false, "GONE", ""},
    };
    for (const auto& c : cases) {
        // The same list serves every case. The last entry is named by the first 11 characters of
        // the long name and has another driver, so a lookup that cut or compared names too short
        // would show up as a wrong driver.
        present(c.queue_value, {{"LPT1Q", "PRNDRV.Office Laser;"},
                                {"RAWQ", ""},
                                {long_name, "IBMNULL.file:///dev/null;"},
                                {long_name.substr(0, 11), "PRNDRV.Other;"}});
        // An empty name on entry makes the query take the queue from the QUEUE value; a filled one
        // is looked up itself, as the next test shows.
        CHAR queue[CCHQUEUENAME] = "";
        CHAR driver[CCHDRIVERNAME] = "unchanged";
        EXPECT_EQ(QueryDefaultQueue(queue, driver), c.is_found) << c.what;
        EXPECT_EQ(std::string(queue), c.queue) << c.what;
        // The driver buffer is written only on success, without the closing semicolon. The queue
        // buffer differs: RAWQ and GONE are handed back although the result is false.
        EXPECT_EQ(std::string(driver), c.is_found ? c.driver : "unchanged") << c.what;
    }
}

TEST_F(SpoolerSettings, AGivenQueueNameIsLookedUpAndKept) {
    present("LPT1Q;", {{"LPT1Q", "PRNDRV.Office Laser;"}, {"PDF", "Generic PDF.file:///x;"}});
    CHAR queue[CCHQUEUENAME] = "PDF";
    EXPECT_EQ(QueryDefaultQueue(queue, nullptr), 1);
    EXPECT_STREQ(queue, "PDF");
    // The profile still has LPT1Q as a valid default, so a result of 0 shows that an unknown given
    // name does not fall back to it.
    std::strcpy(queue, "NONE");
    EXPECT_EQ(QueryDefaultQueue(queue, nullptr), 0);
    EXPECT_STREQ(queue, "NONE");
}

TEST_F(SpoolerSettings, QueueNamesAreThoseWithADriverInOrder) {
    // B has an empty value and C only the semicolon; neither names a driver, so both are left out
    // and the count is 2, not 4.
    present("A;", {{"A", "DRV.dev;"}, {"B", ""}, {"C", ";"}, {"D", "DRV.dev;"}});
    ULONG count = 99;
    EXPECT_EQ(queue_names(&count), (std::vector<std::string>{"A", "D"}));
    EXPECT_EQ(count, 2u);

    present(std::nullopt, {});
    // Set to 99 again so that a count left unwritten for an empty list cannot pass for 0.
    count = 99;
    EXPECT_TRUE(queue_names(&count).empty());
    EXPECT_EQ(count, 0u);
}

// The resolution is in pels per metre, so a side is pels * 10000 / resolution, cut down: 4658 *
// 10000 / 23622 is 1971.89 and gives 1971. One pel at 11811 gives 0.85, hence 0, and is refused.
TEST(PageSize, TenthsOfAMillimetreFromPelsAndResolution) {
    struct {
        LONG cx, cy, x_res, y_res;
        bool is_ok;
        LONG cx_page, cy_page;
    } cases[] = {
        {2400, 3300, 11811, 11811, true, 2032, 2794},
        {4658, 6416, 23622, 23622, true, 1971, 2716},
        {2400, 3300, 0, 11811, false, 0, 0}, // a resolution of 0 does not divide
        {2400, 3300, 11811, 0, false, 0, 0},
        {0, 3300, 11811, 11811, false, 0, 0},
        {2400, 3300, -1, 11811, false, 0, 0},
        {1, 1, 11811, 11811, false, 0, 0}, // less than a tenth of a millimetre
    };
    for (const auto& c : cases) {
        // No case yields -7, so finding it afterwards proves that a refused call left the size
        // alone.
        SIZEL page = {-7, -7};
        EXPECT_EQ(CalcPageSize(c.cx, c.cy, c.x_res, c.y_res, &page), c.is_ok) << c.cx;
        EXPECT_EQ(page.cx, c.is_ok ? c.cx_page : -7);
        EXPECT_EQ(page.cy, c.is_ok ? c.cy_page : -7);
    }
}

} // namespace
