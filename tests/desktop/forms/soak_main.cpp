// SPDX-License-Identifier: GPL-3.0-or-later
// Long soak runs of the main window:
//   ploskvar_soak EVENTS SEED [ROUND_LENGTH]   a run of EVENTS events from SEED
//   ploskvar_soak --round ROUND_SEED EVENTS    one round, as a failure report names it
//   ploskvar_soak --bitmap-limit               says whether the bitmap export refuses
//                                              oversized bitmaps before allocating them
// Prints the rate, the peak memory and the result; exits 1 on a failure
// (also when SOAK_PEAK_LIMIT_MB is set and the peak went above it), 2 on
// bad arguments.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "formats/bitmap.h"
#include "soak.h"

namespace {

bool Number(const char* text, unsigned long long& out)
{
    char* end = nullptr;
    if (!text || !*text || *text == '-') return false;
    out = std::strtoull(text, &end, 10);
    return *end == '\0';
}

// The largest resident size of the process so far, in MiB.
long PeakMiB()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// An export one pixel wider than the largest bitmap allowed: refused, and
// no file, when the limit is in place; a small allocation either way.
bool BitmapLimitInPlace()
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("probe.bmp").toStdString();
    TSlika pic;
    pic.ScreenX[1] = 8192 - 10 + 1;
    pic.ScreenY[1] = 0;
    const std::string error = ExportBitmap(pic, FindExtent(pic), path);
    return !error.empty() && !QFile::exists(QString::fromStdString(path));
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: ploskvar_soak EVENTS SEED [ROUND_LENGTH]\n"
                 "       ploskvar_soak --round ROUND_SEED EVENTS\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The windows remember nothing of the user's, nor leave anything there.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    QApplication app(argc, argv);

    SoakResult result;
    unsigned long long a = 0, b = 0, c = 2000;
    if (argc == 2 && std::string(argv[1]) == "--bitmap-limit") {
        const bool limited = BitmapLimitInPlace();
        std::printf("%s\n", limited ? "bitmap limit: yes" : "bitmap limit: no");
        return limited ? 0 : 1;
    }
    if (argc == 4 && std::string(argv[1]) == "--round") {
        if (!Number(argv[2], a) || !Number(argv[3], b)) return Usage();
        result = RunSoakRound(a, static_cast<long>(b));
    } else if (argc == 3 || argc == 4) {
        if (!Number(argv[1], a) || !Number(argv[2], b) || (argc == 4 && (!Number(argv[3], c) || c == 0)))
            return Usage();
        SoakOptions options;
        options.events = static_cast<long>(a);
        options.seed = b;
        options.roundLength = static_cast<long>(c);
        options.progress = [](const std::string& line) { std::printf("%s\n", line.c_str()), std::fflush(stdout); };
        result = RunSoak(options);
    } else {
        return Usage();
    }

    const double rate = result.seconds > 0 ? result.events / result.seconds : 0;
    std::printf("%ld events in %.1f s: %.0f events per second\n", result.events, result.seconds, rate);
    const long peak = PeakMiB();
    std::printf("peak memory: %ld MiB\n", peak);
    const long limit = qEnvironmentVariableIntValue("SOAK_PEAK_LIMIT_MB");
    if (result.ok && limit > 0 && peak >= limit) {
        std::printf("peak memory above the limit of %ld MiB\nFAILED\n", limit);
        return 1;
    }
    if (!result.ok) {
        std::fputs(result.report.c_str(), stdout);
        std::printf("FAILED\n");
        return 1;
    }
    std::printf("OK\n");
    return 0;
}
