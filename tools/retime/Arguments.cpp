/*
 * Turns kivara-retime's argument list into a RetimeArguments in two passes. The first pass only
 * notes -h, --help and --version before "--", so they are known even when the second pass stops
 * early. The second pass reads options and files in order and fills `out` as it goes. Each value
 * is checked as soon as it is read, except the silence speed against the speed, which needs the
 * whole line. The first problem found ends parsing with false and a translated sentence in
 * `problem`.
 */
#include "Arguments.h"

#include "StrelError.h"
#include "retime/RetimeText.h"

bool parseArguments(const QStringList& args, RetimeArguments& out, QString& problem) {
    for (int i = 1; i < args.size() && args[i] != QLatin1String("--"); ++i) {
        if (args[i] == QLatin1String("-h") || args[i] == QLatin1String("--help"))
            out.help = true;
        if (args[i] == QLatin1String("--version"))
            out.version = true;
    }
    bool filesOnly = false;
    QString silenceTyped;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        // After "--" every argument is a file. A lone "-" and anything not starting with a dash
        // are files too. An argument that `value` consumes skips this test, so "--output-dir -x"
        // uses "-x" as the folder.
        if (filesOnly || arg == QLatin1String("-") || !arg.startsWith(QLatin1Char('-'))) {
            out.files << arg;
            continue;
        }
        // "--name VALUE" or "--name=VALUE".
        const auto value = [&](const QLatin1String name, QString& into) {
            // The exact name takes the next argument, and advancing i keeps it from being read
            // again as a file or option. Otherwise `is` matched "--name=VALUE", and the value is
            // what follows the "=": "--speed=1.5" gives "1.5", and "--speed=" gives an empty
            // value.
            if (arg == name) {
                if (i + 1 >= args.size()) {
                    problem = RetimeText::tr("%1 needs a value.").arg(arg);
                    return false;
                }
                into = args[++i];
                return true;
            }
            into = arg.mid(name.size() + 1);
            return true;
        };
        const auto is = [&](const QLatin1String name) {
            // Requiring "=" after the name keeps an argument like "--speedy" from matching
            // "--speed".
            return arg == name || arg.startsWith(name + QLatin1Char('='));
        };
        if (arg == QLatin1String("--")) {
            filesOnly = true;
        } else if (arg == QLatin1String("-h") || arg == QLatin1String("--help") ||
                   arg == QLatin1String("--version")) {
            // seen above
        } else if (is(QLatin1String("--speed"))) {
            QString typed;
            if (!value(QLatin1String("--speed"), typed))
                return false;
            try {
                out.speed = Speed::parse(typed);
            } catch (const StrelError& e) {
                // A refused speed is reported with the text as typed, followed by the parse
                // error's own message.
                problem = QStringLiteral("--speed %1: %2").arg(typed, e.message());
                return false;
            }
        } else if (is(QLatin1String("--silence-speed"))) {
            if (!value(QLatin1String("--silence-speed"), silenceTyped))
                return false;
            try {
                // silenceTyped lives outside the loop so the check after it can quote the speed as
                // typed.
                out.silenceSpeed = Speed::parse(silenceTyped);
            } catch (const StrelError& e) {
                problem = QStringLiteral("--silence-speed %1: %2").arg(silenceTyped, e.message());
                return false;
            }
        } else if (is(QLatin1String("--pitch"))) {
            QString mode;
            if (!value(QLatin1String("--pitch"), mode))
                return false;
            if (mode != QLatin1String("keep") && mode != QLatin1String("follow")) {
                problem = RetimeText::tr("--pitch takes keep or follow.");
                return false;
            }
            // "keep" sets preservePitch and "follow" clears it. Any other word, an empty one
            // included, is refused above.
            out.preservePitch = mode == QLatin1String("keep");
        } else if (is(QLatin1String("--output-dir"))) {
            if (!value(QLatin1String("--output-dir"), out.outputDir))
                return false;
            // "--output-dir=" gives an empty folder. It is refused here because an empty outputDir
            // means no --output-dir to isBatch.
            if (out.outputDir.isEmpty()) {
                problem = RetimeText::tr("--output-dir needs a folder.");
                return false;
            }
        } else if (arg == QLatin1String("--replace")) {
            // Flags are matched exactly, so "--replace=yes" falls through to "Unknown option".
            out.replace = true;
        } else if (arg == QLatin1String("--no-captions")) {
            out.captions = false;
        } else if (arg == QLatin1String("--quiet") || arg == QLatin1String("-q")) {
            out.quiet = true;
        } else {
            problem = RetimeText::tr("Unknown option %1.").arg(arg);
            return false;
        }
    }
    // Pauses never play slower than the speech around them; the check waits for both options, which
    // may come in either order.
    if (out.silenceSpeed && out.silenceSpeed->value() < out.speed.value()) {
        // With "--silence-speed 1.5 --speed 2", both values parse, but 1.5 < 2 is refused here.
        // Equal speeds pass.
        problem =
            QStringLiteral("--silence-speed %1: %2")
                .arg(silenceTyped,
                     RetimeText::tr("Enter a speed from %1 (the --speed) to 4×.").arg(out.speed.label()));
        return false;
    }
    if (out.files.isEmpty()) {
        // This is reached only when every option was valid; zero files are a usage error.
        problem = RetimeText::tr("Name the videos to retime.");
        return false;
    }
    return true;
}
