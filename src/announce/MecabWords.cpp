// SPDX-License-Identifier: GPL-3.0-or-later
#include "announce/MecabWords.h"

#include <mecab.h>

#include <QFileInfo>
#include <mutex>

namespace announce {

struct MecabWords::Impl {
    MeCab::Model* model = nullptr;
    MeCab::Tagger* tagger = nullptr;
    mutable std::mutex mutex;
};

MecabWords::MecabWords(const QString& dictionary) : d(std::make_unique<Impl>()) {
    if (!QFileInfo(dictionary + QStringLiteral("/sys.dic")).isFile()) return;
    // The dictionary is given explicitly and no resource file is read, so that a system-wide
    // setting cannot swap in a dictionary of another layout.
    const QByteArray dic = dictionary.toLocal8Bit();
    QByteArray argv0("mecab"), dFlag("-d"), rFlag("-r"), rFile("/dev/null");
    char* argv[] = {argv0.data(), dFlag.data(), const_cast<char*>(dic.constData()), rFlag.data(), rFile.data()};
    d->model = MeCab::createModel(5, argv);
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
            chars += QString::fromUtf8(utf8.constData() + bytes, end - bytes).size();
            bytes = end;
            ends << chars;
        }
    }
    delete lattice;
    return ends;
}

}  // namespace announce
