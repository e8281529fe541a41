#include "encoding.h"

#include <QStringDecoder>
#include <QStringList>

#include "language.h"

namespace encoding {

std::optional<Encoding> fromName(const QString& name) {
    const QString n = name.toLower();
    if (n == QLatin1String("utf-8") || n == QLatin1String("utf8")) return Encoding::Utf8;
    if (n == QLatin1String("cp932") || n == QLatin1String("shift_jis") || n == QLatin1String("sjis"))
        return Encoding::Cp932;
    return std::nullopt;
}

Encoding detect(const QByteArray& bytes, bool cut) {
    // A decoder that keeps its state holds back a character cut off at the end; one
    // without state counts it as an error.
    QStringDecoder decoder(QStringDecoder::Utf8, cut ? QStringDecoder::Flag::Default : QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return decoder.hasError() ? Encoding::Cp932 : Encoding::Utf8;
}

bool takeOption(QStringList* args, std::optional<Encoding>* forced, QString* error) {
    for (qsizetype i = 0; i < args->size(); ++i) {
        const QString& a = args->at(i);
        if (a == QLatin1String("--")) break;
        QString name;
        qsizetype taken = 1;
        if (a.startsWith(QLatin1String("--encoding="))) {
            name = a.mid(11);
        } else if (a == QLatin1String("--encoding")) {
            if (i + 1 >= args->size()) {
                *error = output::text("--encoding needs a name: utf-8 or cp932",
                                      "--encoding には名前が要ります: utf-8 か cp932");
                return false;
            }
            name = args->at(i + 1);
            taken = 2;
        } else {
            continue;
        }
        *forced = fromName(name);
        if (!*forced) {
            *error = output::text("unknown encoding %1: utf-8 or cp932", "%1 という文字コードは扱えません: utf-8 か cp932")
                         .arg(name);
            return false;
        }
        args->remove(i, taken);
        --i;
    }
    return true;
}

}  // namespace encoding
