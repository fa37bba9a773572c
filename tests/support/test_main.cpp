// SPDX-License-Identifier: GPL-3.0-or-later
// One QApplication for every test of an executable (offscreen platform),
// with settings, state, data and cache folders of its own.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "desktop/qt/languages.h"
#include "scripted_dialogs.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // Remembered settings, save and recovery journals and the rest go to
    // folders of this run, never the user's.
    QTemporaryDir folders;
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        QDir().mkpath(folders.filePath(folder));
        qputenv(folder, folders.filePath(folder).toUtf8());
    }
    // The runs of the window in each language start as the program does.
    if (qEnvironmentVariableIsSet("PLOSKVAR_EXPECT")) UseSlovenianFormatsInTheCLocale();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ScriptedDialogs::SetFailureReport([](const std::string& what) { ADD_FAILURE() << what; });
    return RUN_ALL_TESTS();
}
