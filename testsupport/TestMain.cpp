#include <QApplication>
#include <gtest/gtest.h>

// Every test executable gets a QApplication (offscreen under CTest) so that logic and
// form tests can share one binary.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
