// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/MecabWords.h"

#include <mecab.h>

#include <QFileInfo>
#include <mutex>

namespace announce {

// Finds word ends by parsing text with a MeCab tagger and turning its byte offsets into QString
// positions. Without a dictionary the tagger stays null, which ready reports and wordEnds answers
// with an empty list. The mutex lets one parse run at a time.
struct MecabWords::Impl {
    MeCab::Model* model = nullptr;
    MeCab::Tagger* tagger = nullptr;
    mutable std::mutex mutex;
};

MeCab::Model* openMecabModel(const QString& dictionary) {
    if (!QFileInfo(dictionary + QStringLiteral("/sys.dic")).isFile()) return nullptr;
    const QByteArray dic = dictionary.toLocal8Bit();
    QByteArray argv0("mecab"), dFlag("-d"), rFlag("-r"), rFile("/dev/null");
    // createModel takes writable strings, so the arguments live in local byte arrays that last
    // through the call.
    char* argv[] = {argv0.data(), dFlag.data(), const_cast<char*>(dic.constData()), rFlag.data(), rFile.data()};
    return MeCab::createModel(5, argv);
}

MecabWords::MecabWords(const QString& dictionary) : d(std::make_unique<Impl>()) {
    d->model = openMecabModel(dictionary);
    if (d->model) d->tagger = d->model->createTagger();
}

MecabWords::~MecabWords() {
    delete d->tagger;
    delete d->model;
}

bool MecabWords::ready() const { return d->tagger != nullptr; }

QList<qsizetype> MecabWords::wordEnds(const QString& text) const {
    QList<qsizetype> ends;
    if (!d->tagger) return ends;
    const QByteArray utf8 = text.toUtf8();
    std::lock_guard lock(d->mutex);
    MeCab::Lattice* lattice = d->model->createLattice();
    lattice->set_sentence(utf8.constData());
    if (d->tagger->parse(lattice)) {
        // MeCab counts bytes of UTF-8; the characters are counted alongside.
        qsizetype bytes = 0, chars = 0;
        for (const MeCab::Node* n = lattice->bos_node(); n; n = n->next) {
            if (n->stat == MECAB_BOS_NODE || n->stat == MECAB_EOS_NODE) continue;
            const qsizetype end = (n->surface - lattice->sentence()) + qsizetype(n->length);
            if (end <= bytes || end > utf8.size()) continue;
            // Only the stretch since the last end is decoded, including blanks MeCab skipped. For
            // "ab 猫" the byte ends 2 and 6 become 2 and 4.
            chars += QString::fromUtf8(utf8.constData() + bytes, end - bytes).size();
            bytes = end;
            ends << chars;
        }
    }
    delete lattice;
    return ends;
}

}  // namespace announce
