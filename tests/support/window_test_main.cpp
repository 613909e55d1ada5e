// The window tests share one application object, as the tool does.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "platform/application.h"

int main(int argc, char** argv) {
    // Headless unless told otherwise, test discovery included.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    ::testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
