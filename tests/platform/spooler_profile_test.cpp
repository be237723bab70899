// The spooler's settings as the program reads them, from a private scheduler: the default
// queue, the drivers of the queues, and answers bounded in time when the scheduler is silent.
#include "cups_private.h"
#include "host/profile_file.h"
#include "host/spooler_profile.h"
#include "pmspl.h"
#include "profiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Longer than the original 12-byte names, as CUPS queue names often are.
const std::string pdf_queue = "Quotara_Office_Laser_Second_Floor";
const std::string raw_queue = "Label_Raw";

// The value as the program reads it (at most 128 bytes); "<none>" when there is no such key.
std::string value_of(const char* app, const char* key) {
    // Zeroed first, so the text is terminated even if the call writes less than expected.
    char buffer[128] = {};
    const ULONG n = PrfQueryProfileString(HINI_PROFILE, app, key, nullptr, buffer, sizeof buffer);
    // The count includes the terminating zero, so a key that exists with an empty value gives 1
    // and comes back as "". With no default passed, 0 is left to mean that the key is missing.
    if (n == 0)
        return "<none>";
    return std::string(buffer);
}

// A null key asks for the key names instead of a value. They arrive back to back, each with its
// own zero, and one more zero closes the list.
std::vector<std::string> keys_of(const char* app) {
    ULONG size = 0;
    if (!PrfQueryProfileSize(HINI_PROFILE, app, nullptr, &size))
        return {};
    std::vector<char> list(size);
    // The size query and the read must agree, or the list below would be cut short.
    EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, app, nullptr, nullptr, list.data(), size), size);
    std::vector<std::string> keys;
    // A step skips one name and its zero: "Label_Raw" moves p on by 10. The empty name at the end
    // of the list stops the loop.
    for (const char* p = list.data(); *p; p += std::strlen(p) + 1)
        keys.emplace_back(p);
    return keys;
}

// The system profile presents the spooler, as the layer's start-up sets it.
class SystemProfileIsTheSpooler : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::host::set_system_profile_source(platform::host::spooler_profile);
    }
    // The source is set outside the fixture and would outlive it, so it is detached for the tests
    // that follow.
    void TearDown() override { platform::host::set_system_profile_source(nullptr); }
};

class SpoolerProfileTest : public SystemProfileIsTheSpooler {
  protected:
    // This replaces the base version, so it has to call it; otherwise the spooler would not be
    // attached to the system profile.
    void SetUp() override {
        SystemProfileIsTheSpooler::SetUp();
        cups_test::start_for_test(m_cups);
    }
    // Destroyed with the fixture, which is after TearDown has detached the profile source.
    std::unique_ptr<cups_test::PrivateCups> m_cups;
};

TEST_F(SpoolerProfileTest, DefaultQueueAndDriversOfEveryQueue) {
    ASSERT_TRUE(m_cups->add_pdf_queue(pdf_queue));
    ASSERT_TRUE(m_cups->add_raw_queue(raw_queue));
    ASSERT_TRUE(m_cups->set_default(pdf_queue));

    EXPECT_EQ(value_of("PM_SPOOLER", "QUEUE"), pdf_queue + ";");
    // The names are expected in alphabetical order, although the PDF queue was added first.
    EXPECT_EQ(keys_of("PM_SPOOLER_QUEUE_DD"), (std::vector<std::string>{raw_queue, pdf_queue}));
    // The value is the driver name, a dot, the device address and a closing semicolon.
    EXPECT_EQ(value_of("PM_SPOOLER_QUEUE_DD", pdf_queue.c_str()),
              "Generic PDF Printer.file://" + m_cups->output_of(pdf_queue).string() + ";");
    EXPECT_EQ(value_of("PM_SPOOLER_QUEUE_DD", raw_queue.c_str()), "")
        << "a raw queue has no printer driver";
    EXPECT_EQ(value_of("PM_SPOOLER_QUEUE_DD", "No_Such_Queue"), "<none>");

    ULONG size = 0;
    ASSERT_TRUE(PrfQueryProfileSize(HINI_PROFILE, "PM_SPOOLER", "QUEUE", &size));
    // The name has 33 characters, so the size is 35.
    EXPECT_EQ(size, pdf_queue.size() + 2) << "the name, the semicolon and the zero";
    char small[8] = {};
    // Eight bytes hold "Quotara" and the zero. The result is the count written, 8, not the 35 the
    // full value needs.
    EXPECT_EQ(
        PrfQueryProfileString(HINI_PROFILE, "PM_SPOOLER", "QUEUE", nullptr, small, sizeof small),
        sizeof small);
    EXPECT_EQ(std::string(small), pdf_queue.substr(0, 7)) << "cut, and still zero-terminated";
}

TEST_F(SpoolerProfileTest, DefaultFollowsPrinterVariableAsLpDoes) {
    ASSERT_TRUE(m_cups->add_pdf_queue(pdf_queue));
    ASSERT_TRUE(m_cups->add_raw_queue(raw_queue));
    ASSERT_TRUE(m_cups->set_default(pdf_queue));
    // PRINTER outranks the scheduler's default and is read anew at a query: both answers come from
    // one process, with no restart between them.
    setenv("PRINTER", raw_queue.c_str(), 1);
    EXPECT_EQ(value_of("PM_SPOOLER", "QUEUE"), raw_queue + ";");
    unsetenv("PRINTER");
    EXPECT_EQ(value_of("PM_SPOOLER", "QUEUE"), pdf_queue + ";");
}

TEST_F(SpoolerProfileTest, NoDefaultQueueGivesNoQueueValue) {
    ASSERT_TRUE(m_cups->add_pdf_queue(pdf_queue));
    EXPECT_EQ(value_of("PM_SPOOLER", "QUEUE"), "<none>");
    // The "x" shows that the call really writes the buffer: the empty default is copied over it
    // and counted as 1 for its zero.
    char buffer[128] = "x";
    EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "PM_SPOOLER", "QUEUE", "", buffer, sizeof buffer),
              1u);
    EXPECT_STREQ(buffer, "") << "the default the caller gives";
    ULONG size = 0;
    EXPECT_FALSE(PrfQueryProfileSize(HINI_PROFILE, "PM_SPOOLER", "QUEUE", &size));
    EXPECT_EQ(keys_of("PM_SPOOLER_QUEUE_DD"), std::vector<std::string>{pdf_queue});
    ASSERT_TRUE(m_cups->set_default(pdf_queue));
    ASSERT_TRUE(m_cups->run("lpadmin -x " + pdf_queue));
    EXPECT_EQ(value_of("PM_SPOOLER", "QUEUE"), "<none>") << "the default queue was removed";
    EXPECT_TRUE(keys_of("PM_SPOOLER_QUEUE_DD").empty());
}

std::string device_reason() {
    char text[256] = "";
    DevQueryLastErrorText(text, sizeof text);
    return text;
}

using SpoolerProfileBoundTest = SystemProfileIsTheSpooler;

// This fixture starts no private scheduler, because the test points CUPS at sockets of its own.
TEST_F(SpoolerProfileBoundTest, AbsentOrSilentSchedulerAnswersWithinAboutHalfASecond) {
    const std::string folder = "/tmp/quotara-silent-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    // An empty configuration folder keeps the machine's own CUPS settings there out of the test.
    setenv("CUPS_SERVERROOT", folder.c_str(), 1);
    unsetenv("PRINTER");
    unsetenv("LPDEST");

    // No such socket exists, so connecting fails at once. That counts as having no queues and
    // leaves no device error.
    setenv("CUPS_SERVER", (folder + "/nothing.sock").c_str(), 1);
    EXPECT_EQ(value_of("PM_SPOOLER", "QUEUE"), "<none>") << "no scheduler: no queues";
    EXPECT_EQ(device_reason(), "");

    cups_test::SilentServer silent(folder + "/silent.sock");
    ASSERT_TRUE(silent.is_listening());
    setenv("CUPS_SERVER", (folder + "/silent.sock").c_str(), 1);
    // A menu opening asks several times in a row; together they stay bounded.
    const auto start = std::chrono::steady_clock::now();
    // The loop makes ten queries. At half a second each they would take 5 s, so the 1500 ms limit
    // holds only if most of them return without waiting anew.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(value_of("PM_SPOOLER", "QUEUE"), "<none>") << "the last answer";
        EXPECT_TRUE(keys_of("PM_SPOOLER_QUEUE_DD").empty());
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, std::chrono::milliseconds(1500)) << "queries waited on a silent scheduler";
    // Not "no queue": the scheduler is named for what it does.
    EXPECT_EQ(device_reason(), "The print spooler does not answer.");

    unsetenv("CUPS_SERVER");
    unsetenv("CUPS_SERVERROOT");
    std::filesystem::remove_all(folder);
}

} // namespace
