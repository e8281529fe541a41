// SPDX-License-Identifier: GPL-3.0-or-later
#include "arguments.h"

#include "output.h"

namespace hy3::arguments {
namespace {

using output::text;

// The option an argument names ("--out=x" -> "out"), empty for one that is no single option.
QString optionName(const QString& a) {
    // A bare "--" or "-" and a bundle such as "-xy" give an empty name.
    if (a.startsWith(QLatin1String("--")) && a.size() > 2) return a.mid(2).section(u'=', 0, 0);
    if (a.startsWith(u'-') && a.size() == 2) return a.mid(1);
    return {};
}

// Why the parser refused the arguments, in the user's language (the parser's own reasons
// are in English only): the first argument at fault, in the order given.
QString refusal(const QStringList& args, const QCommandLineParser& parser, const QList<QCommandLineOption>& options) {
    // True for an option with a value, false for a flag, nullopt for an unknown name. The help
    // names are answered here because the constructor adds them to the parser, not to options.
    const auto takesValue = [&](const QString& name) -> std::optional<bool> {
        if (name == QLatin1String("h") || name == QLatin1String("help")) return false;
        for (const QCommandLineOption& o : options)
            if (o.names().contains(name)) return !o.valueName().isEmpty();
        return std::nullopt;
    };
    const auto unknown = [](const QString& shown) {
        return text("unknown option %1", "%1 というオプションはありません").arg(output::excerpt(shown));
    };
    for (qsizetype i = 0; i < args.size() && args[i] != QLatin1String("--"); ++i) {
        const QString name = optionName(args[i]);
        if (name.isEmpty()) continue;
        const std::optional<bool> valued = takesValue(name);
        // Only the long form can carry its value after an equals sign.
        const bool assigned = args[i].startsWith(QLatin1String("--")) && args[i].contains(u'=');
        const QString shown = args[i].section(u'=', 0, 0);
        if (!valued) return unknown(shown);
        if (!*valued && assigned) return text("%1 takes no value", "%1 は値をとりません").arg(output::excerpt(shown));
        // With "--encoding" as the sole argument, i is 0 and i + 1 equals the size, so no value
        // can follow.
        if (*valued && !assigned && i + 1 == args.size())
            return text("%1 needs a value", "%1 には値が必要です").arg(output::excerpt(shown));
        // In "--encoding --bogus" the second word is thus the value and is not reported as
        // unknown.
        if (*valued && !assigned) ++i;  // its value, whatever it looks like
    }
    // A bundle of one-letter options ("-xy").
    if (!parser.unknownOptionNames().isEmpty()) return unknown(u'-' + parser.unknownOptionNames().first());
    // Last resort when neither the scan nor the parser's unknown names explain the refusal.
    return parser.errorText();
}

}  // namespace

QCommandLineOption flag(const char* name) { return QCommandLineOption(QString::fromLatin1(name)); }

// The non-empty value name is what makes the parser expect a value, and refusal tests the same
// thing; flag leaves it empty.
QCommandLineOption valued(const char* name) {
    return QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
}

Arguments::Arguments(const QStringList& args, const QList<QCommandLineOption>& options, bool optionsAnywhere) {
    parser_.addOptions(options);
    parser_.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    // In this mode the first positional argument ends the options: "get --x" leaves both words in
    // positional_.
    if (!optionsAnywhere)
        parser_.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // parse takes the first entry as the program name and skips it, so without "hy3" the first
    // real argument would be lost. Unlike process, it returns on an error instead of ending the
    // program.
    if (parser_.parse(QStringList{QStringLiteral("hy3")} + args)) {
        positional_ = parser_.positionalArguments();
        return;
    }
    error_ = refusal(args, parser_, options);
}

// Gives the exit status when nothing is left to do: 2 for refused arguments, 0 after help. The
// error is tested first, so help beside a bad option still ends with 2; nullopt means carry on.
std::optional<int> Arguments::answered(const QString& usage) const {
    if (!error_.isEmpty()) return usageError(error_, usage);
    if (parser_.isSet(QStringLiteral("help"))) {
        output::print(stdout, usage);
        return 0;
    }
    return std::nullopt;
}

// After a refusal each option reads as absent, whatever the parser had taken in by then.
bool Arguments::isSet(const char* name) const { return error_.isEmpty() && parser_.isSet(QString::fromLatin1(name)); }

QString Arguments::value(const char* name) const {
    return error_.isEmpty() ? parser_.value(QString::fromLatin1(name)) : QString();
}

bool encodingOption(const Arguments& a, std::optional<encoding::Encoding>* forced, const QString& usage) {
    // Without the option, forced keeps what the caller put there, and the result is still true.
    if (!a.isSet("encoding")) return true;
    *forced = encoding::fromName(a.value("encoding"));
    if (forced->has_value()) return true;
    usageError(text("unknown encoding %1: utf-8 or cp932", "%1 という文字コードは扱えません: utf-8 か cp932")
                   .arg(output::excerpt(a.value("encoding"))),
               usage);
    return false;
}

// An empty reason prints the usage alone. The returned 2 is meant to be passed on as the exit
// status, as answered does.
int usageError(const QString& why, const QString& usage) {
    output::print(stderr, (why.isEmpty() ? QString() : QStringLiteral("hy3: %1\n").arg(why)) + usage);
    return 2;
}

}  // namespace hy3::arguments
