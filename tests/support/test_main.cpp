// The main of every test program. It is GoogleTest's own, with one change on
// Windows: the default printer's report of a failed or skipped assertion is
// written without its copy to OutputDebugString. Under the 32-bit build run
// through qemu's user-mode emulation, that call (made while GoogleTest holds
// its lock) ends the process; a failing case then crashed instead of naming
// what failed, and a skipped case counted as failed. Everything else the
// default printer prints, it still prints itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

#ifdef _WIN32
class PrinterWithoutDebugOutput : public testing::TestEventListener {
  public:
    explicit PrinterWithoutDebugOutput(testing::TestEventListener* printer) : printer_(printer) {}

    // As the default printer words it: "file:line: Failure", then the message.
    void OnTestPartResult(const testing::TestPartResult& result) override {
        if (result.type() == testing::TestPartResult::kSuccess) {
            return;
        }
        const char* kind = result.skipped() ? "Skipped\n" : "Failure\n";
        std::printf(
            "%s %s%s\n",
            testing::internal::FormatFileLocation(result.file_name(), result.line_number()).c_str(),
            kind, result.message());
        std::fflush(stdout);
    }

    void OnTestProgramStart(const testing::UnitTest& test) override {
        printer_->OnTestProgramStart(test);
    }
    void OnTestIterationStart(const testing::UnitTest& test, int iteration) override {
        printer_->OnTestIterationStart(test, iteration);
    }
    void OnEnvironmentsSetUpStart(const testing::UnitTest& test) override {
        printer_->OnEnvironmentsSetUpStart(test);
    }
    void OnEnvironmentsSetUpEnd(const testing::UnitTest& test) override {
        printer_->OnEnvironmentsSetUpEnd(test);
    }
    void OnTestSuiteStart(const testing::TestSuite& suite) override {
        printer_->OnTestSuiteStart(suite);
    }
    // The default printer may listen under the older name of a suite.
    void OnTestCaseStart(const testing::TestCase& suite) override {
        printer_->OnTestCaseStart(suite);
    }
    void OnTestStart(const testing::TestInfo& info) override { printer_->OnTestStart(info); }
    void OnTestDisabled(const testing::TestInfo& info) override { printer_->OnTestDisabled(info); }
    void OnTestEnd(const testing::TestInfo& info) override { printer_->OnTestEnd(info); }
    void OnTestSuiteEnd(const testing::TestSuite& suite) override {
        printer_->OnTestSuiteEnd(suite);
    }
    void OnTestCaseEnd(const testing::TestCase& suite) override { printer_->OnTestCaseEnd(suite); }
    void OnEnvironmentsTearDownStart(const testing::UnitTest& test) override {
        printer_->OnEnvironmentsTearDownStart(test);
    }
    void OnEnvironmentsTearDownEnd(const testing::UnitTest& test) override {
        printer_->OnEnvironmentsTearDownEnd(test);
    }
    void OnTestIterationEnd(const testing::UnitTest& test, int iteration) override {
        printer_->OnTestIterationEnd(test, iteration);
    }
    void OnTestProgramEnd(const testing::UnitTest& test) override {
        printer_->OnTestProgramEnd(test);
    }

  private:
    std::unique_ptr<testing::TestEventListener> printer_;
};
#endif

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
#ifdef _WIN32
    testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
    if (testing::TestEventListener* printer = listeners.default_result_printer()) {
        listeners.Release(printer);
        listeners.Append(new PrinterWithoutDebugOutput(printer));
    }
#endif
    return RUN_ALL_TESTS();
}
