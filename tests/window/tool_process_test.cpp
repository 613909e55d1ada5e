// The built tool run as its own process, headless, in a fresh directory.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <ostream>
#include <string>

#include "work_directory.h"

namespace {

struct LocaleCase {
    const char* name;
    const char* locale;
    const char* mark;  // the byte-order mark the log file begins with
};

void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.name; }

const LocaleCase Locales[] = {
    {"EightBitCodePage", "C", ""},
    {"Utf8CodePage", "C.UTF-8", "\xEF\xBB\xBF"},
};

class ToolProcessTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(ToolProcessTest, TimeoutSwitchEndsTheRunWithTheLogFileAndExitCodeZero) {
    const WorkDirectory dir;
    WriteBytes(dir.LogFile(), std::string(300, 'x') + "\r\n");

    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(GetParam().locale));
    tool.setProcessEnvironment(environment);
    tool.setWorkingDirectory(QString::fromStdString(dir.Path().string()));
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // "-style" in front: were it taken as Qt's option, "/v" would be its value.
    tool.start(QStringLiteral(KQ_TOOL_EXECUTABLE),
               {"-style", "/v", "-reverse", "/t01", "/m0A1B2C", "/i10.0.0.7", "/T05", "/x", "with a blank"});
    ASSERT_TRUE(tool.waitForStarted(5000));
    // A port held by another process shows a box that nobody closes here.
    ASSERT_TRUE(tool.waitForFinished(15000)) << "the tool did not end; is port 31462 taken?";
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_EQ(ReadBytes(dir.LogFile()),
              std::string(GetParam().mark) + "Release Ok\r\nVersion ARM:  1.50.0  SVN: 10\r\ntimeout\r\n");
}

INSTANTIATE_TEST_SUITE_P(Locales, ToolProcessTest, ::testing::ValuesIn(Locales),
                         [](const ::testing::TestParamInfo<LocaleCase>& param) { return param.param.name; });

}  // namespace
