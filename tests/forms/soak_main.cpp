// Long soak runs of the main window:
//   ploskvar_soak EVENTS SEED [ROUND_LENGTH]   a run of EVENTS events from SEED
//   ploskvar_soak --round ROUND_SEED EVENTS    one round, as a failure report names it
// Prints the rate and the result; exits 1 on a failure, 2 on bad arguments.
#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "soak.h"

namespace {

bool Number(const char* text, unsigned long long& out)
{
    char* end = nullptr;
    if (!text || !*text || *text == '-') return false;
    out = std::strtoull(text, &end, 10);
    return *end == '\0';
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
    QApplication app(argc, argv);

    SoakResult result;
    unsigned long long a = 0, b = 0, c = 2000;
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
    if (!result.ok) {
        std::fputs(result.report.c_str(), stdout);
        std::printf("FAILED\n");
        return 1;
    }
    std::printf("OK\n");
    return 0;
}
