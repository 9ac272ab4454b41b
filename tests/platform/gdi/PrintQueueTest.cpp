// Print jobs against a server that takes the connection and never answers: the wait is given
// up after the job's timeout with a fault that says so, and a cancel from another thread ends
// it at once, before or during the wait.
#include "platform/gdi/PrintPage.h"
#include "tests/support/SilentServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

class SilentPrintServer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(silent.Address().empty());
        setenv("CUPS_SERVER", silent.Address().c_str(), 1);
        job.pdf = {'%', 'P', 'D', 'F'};
        job.queue = "Q";
    }
    void TearDown() override { unsetenv("CUPS_SERVER"); }

    SilentServer silent;
    PrintJob job;
};

TEST_F(SilentPrintServer, IsGivenUpOnAfterTheTimeout) {
    job.timeoutMs = 1500;
    const PrintOutcome outcome = PrintPdf(job);
    EXPECT_EQ(outcome.fault, PrintFault::ServerSilent);
    EXPECT_EQ(outcome.server, silent.Address());
    EXPECT_TRUE(outcome.serverFromEnv);
    EXPECT_EQ(DescribePrintFault(outcome), "CUPS server \"" + silent.Address() +
                                               "\" (CUPS_SERVER) does not answer (waited 2 s)");
    // The queue alone, the same way.
    EXPECT_EQ(FindPrintQueue("Q", 1500).fault, PrintFault::ServerSilent);
}

TEST_F(SilentPrintServer, ACancelEndsTheWaitOrTheCallBeforeIt) {
    PrintCancel during;
    job.cancel = &during;
    PrintOutcome outcome;
    std::thread printing([&] { outcome = PrintPdf(job); });
    // Mostly while the job waits for an answer, which is what is tested; a cancel that came
    // first must end it all the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    during.Cancel();
    printing.join();
    EXPECT_EQ(outcome.fault, PrintFault::Cancelled) << DescribePrintFault(outcome);

    PrintCancel before;
    before.Cancel();
    EXPECT_EQ(FindPrintQueue("Q", kPrintTimeoutMs, &before).fault, PrintFault::Cancelled);
}

} // namespace
