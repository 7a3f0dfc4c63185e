#include <QApplication>
#include <gtest/gtest.h>

// Every test executable gets a QApplication so that logic and form tests can share one
// binary. Offscreen unless told otherwise: test discovery runs the binary outside the
// tests' environment, and CI has no display.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
