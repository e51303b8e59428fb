// Test entry point: a GUI application object (offscreen in CI) so that tests of
// controllers, pictures and QML can run in the same executables as plain logic tests.
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QStandardPaths>

int main(int argc, char** argv) {
    // The same surroundings whether CTest or a person starts the executable: no window
    // system, the software renderer, and the source tree (for the game server and fixtures).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    if (qEnvironmentVariableIsEmpty("QUILLORA_SOURCE_DIR"))
        qputenv("QUILLORA_SOURCE_DIR", QUILLORA_DEFAULT_SOURCE_DIR);
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // caches and settings away from the user's
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
