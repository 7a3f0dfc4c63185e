#include <gtest/gtest.h>

// Compiled into each test executable: the tests of the window layers get a QApplication,
// the others (linked without Qt Widgets, like the programs they test) a QCoreApplication.
// Offscreen unless told otherwise: test discovery runs the binary outside the tests'
// environment, and CI has no display.
#if __has_include(<QApplication>)
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
