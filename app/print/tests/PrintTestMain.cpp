// One QApplication for all printing tests, made before the first test runs.
#include <QApplication>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform and fontconfig keep blocks the leak checker cannot see freed.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\nleak:libcups.so\nleak:libQt5PrintSupport.so\n";
}
#endif

namespace {

class PrintAppEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "app_print_tests";
        static char* argv[] = {name, nullptr};
        m_app = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication* m_app = nullptr;
};

const auto* const s_env = ::testing::AddGlobalTestEnvironment(new PrintAppEnvironment);

} // namespace
