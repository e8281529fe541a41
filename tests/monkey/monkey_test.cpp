// SPDX-License-Identifier: GPL-3.0-or-later
// A monkey on the real windows: a seeded stream of random clicks, double-clicks,
// key presses, typing and wheel turns on random controls of the display
// window, the operation panel and the options dialog (and of every modal dialog
// they open, which the monkey answers in time), with route files present,
// missing and damaged. After every event the state rules hold.
//
// K72_MONKEY_SEED=n replays one seed; K72_MONKEY_EVENTS=n sets the events per seed;
// K72_MONKEY_TRACE=1 prints every event with the state after it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "announce/mdlR_Tape.h"
#include "announce/mdlSndAPI.h"
#include "elements/ChimeiCtl_DX.h"
#include "operation/AppState.h"
#include "operation/DataIo.h"
#include "operation/Form1.h"
#include "operation/PanelButton.h"
#include "operation/Startup.h"
#include "operation/frmCtl.h"
#include "platform/cp932.h"
#include "settings/frmOption.h"
#include "settings/mdlIniIoEx.h"
#include "testsupport.h"

using k72::AppState;
using k72::appState;
using k72::PanelButton;

namespace {

constexpr int kRouteKey = 10;    // "系統" on the keypad
constexpr int kSectionKey = 11;  // "区間"

hy3::Record stop(const QString& name, int ticket, int fare) {
    hy3::Record r;
    r.name = platform::toCp932(name);
    r.ticketNo = static_cast<qint16>(ticket);
    r.cols[0] = static_cast<qint16>(fare);
    r.cols[1] = static_cast<qint16>(ticket % 3 + 1);
    return r;
}

QList<hy3::Record> route(int rows) {
    static const QStringList names = {QStringLiteral("駅前"), QStringLiteral("県立総合運動公園入口"),
                                      QStringLiteral("市役所前"), QStringLiteral("ＡＢＣ↓丨"), QString()};
    QList<hy3::Record> r;
    for (int i = 0; i < rows; ++i) r << stop(names[i % names.size()], i + 1, 150 + 10 * i);
    return r;
}

// Routes 1..6 are there in every shape; 7, 8 and 9 are missing.
void writeRoutes(const testsupport::TempDir& dir) {
    const QByteArray good = hy3::encodeFile(route(12));
    dir.write("1.hy3", good);
    dir.write("1tp.csv",
              platform::toCp932(QStringLiteral("次は駅前です,1,0\n\"お降りの方は,ボタンを\",0,1\n終点です,2,1\n")));
    dir.write("2.hy3", good.left(good.size() - 40));  // cut inside the last record
    dir.write("2tp.csv", "\"unclosed,1,0\n,x,y\n");
    dir.write("3.hy3", hy3::encodeCount(0));                  // no data
    dir.write("4.hy3", hy3::encodeCount(400) + good.mid(2));  // more rows than the table holds
    dir.write("5.hy3", hy3::encodeFile(route(3)));
    dir.write("5TP.CSV", platform::toCp932(QStringLiteral("一つだけ,0,0\n")));
    QDir(dir.path()).mkdir("6.hy3");  // a folder in place of the file
}

class Monkey {
public:
    Monkey(quint32 seed, int events) : rng_(seed), seed_(seed), events_(events) {}

    void run() {
        writeRoutes(dir_);
        settingsPath_ = QDir(dir_.path()).filePath("K72.in4");
        // The settings file the run starts with: none, a whole one, or a damaged one.
        k72::SettingsRecord start;
        start.option.FareFolder = dir_.path();
        start.option.TapeFolder = dir_.path();
        const QByteArray image = k72::encodeSettings(start);
        if (seed_ % 3 == 1) dir_.write("K72.in4", image);
        if (seed_ % 3 == 2) dir_.write("K72.in4", image.left(image.size() - 7));

        // Every message box is answered; the close question with a random answer.
        platform::MsgBoxSeam::setUnexpectedHandler([this](const platform::ShownMessage& m) {
            ++messages_;
            if (m.kind != platform::MsgKind::YesNoQuestion) return platform::MsgResult::Ok;
            return rng_.bounded(4) == 0 ? platform::MsgResult::Yes : platform::MsgResult::No;
        });

        program_.settingsFile = settingsPath_;
        program_.endProgram = [this] { ++shutdowns_; };
        program_.start();
        setFolders();

        QEventLoop done;
        finish_ = [&done] { done.quit(); };
        QTimer::singleShot(0, [this] { next(); });
        done.exec();
    }

    QString failure;  // the first broken rule, with the seed and event that broke it
    // What the run met: a change that keeps the monkey from the windows fails the test.
    int dialogs() const { return modals_; }
    int routesSet() const { return routesSet_; }
    int messages() const { return messages_; }
    int shutdowns() const { return shutdowns_; }
    QString summary() const {
        return QStringLiteral("%1 events, %2 dialogs, %3 routes set, %4 messages, %5 shutdowns")
            .arg(done_)
            .arg(modals_)
            .arg(routesSet_)
            .arg(messages_)
            .arg(shutdowns_);
    }

private:
    // One event, scheduled before it is sent: when the event opens a modal
    // dialog, the next one runs inside the dialog's own event loop.
    void next() {
        QWidget* modal = QApplication::activeModalWidget();
        // Inside a wait that holds user input (a waiting sound, a pause) and opened no
        // dialog: the operator's input waits until it ends, and so does the monkey.
        if (!dispatching_.isEmpty() && modal == dispatching_.last()) {
            QTimer::singleShot(1, [this] { next(); });
            return;
        }
        if (!failure.isEmpty() || done_ >= events_) return closeModalsThenFinish();
        ++done_;
        QTimer::singleShot(0, [this] { next(); });
        dispatching_.append(modal);
        dispatch(modal);
        dispatching_.removeLast();
        check();
    }

    void dispatch(QWidget* modal) {
        if (modal && modal != lastModal_) ++modals_;
        if (modal && modal == lastModal_) {
            ++modalEvents_;
        } else {
            lastModal_ = modal;
            modalEvents_ = 0;
        }
        // A file dialog could rename or delete files: it is cancelled at once.
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            last_ = QStringLiteral("cancel the file dialog");
            files->reject();
        } else if (modal && modalEvents_ > 25) {
            answer(modal);
        } else if (!modal && rng_.bounded(25) == 0) {
            setRouteOnKeypad();
        } else if (!modal && rng_.bounded(150) == 0) {
            // The operator closes the panel: the close question, and on Yes the shutdown.
            last_ = QStringLiteral("close the panel");
            program_.panel()->close();
        } else {
            poke(pickWidget(modal));
        }
    }

    void closeModalsThenFinish() {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* d = qobject_cast<QDialog*>(modal))
                d->done(QDialog::Rejected);
            else
                modal->close();
            QTimer::singleShot(0, [this] { closeModalsThenFinish(); });
            return;
        }
        if (finish_) std::exchange(finish_, nullptr)();
    }

    // Presses one of the dialog's own buttons, or ends it when it has none that answer.
    void answer(QWidget* modal) {
        QList<QAbstractButton*> answers;
        for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() &&
                (b->text() == QStringLiteral("OK") || b->text() == QStringLiteral("キャンセル")))
                answers << b;
        if (!answers.isEmpty()) {
            QAbstractButton* b = answers[int(rng_.bounded(quint32(answers.size())))];
            last_ = QStringLiteral("answer the dialog with %1").arg(b->text());
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        } else if (auto* d = qobject_cast<QDialog*>(modal)) {
            last_ = QStringLiteral("end the dialog");
            d->done(QDialog::Rejected);
        }
        modalEvents_ = 0;
    }

    QWidget* pickWidget(QWidget* modal) {
        QList<QWidget*> roots;
        if (modal)
            roots << modal;
        else
            roots << program_.display() << program_.panel();
        QList<QWidget*> all;
        for (QWidget* root : roots) {
            if (!root->isVisible()) continue;
            all << root;
            for (QWidget* w : root->findChildren<QWidget*>())
                if (w->isVisible() && w->width() > 0 && w->height() > 0) all << w;
        }
        return all.isEmpty() ? nullptr : all[int(rng_.bounded(quint32(all.size())))];
    }

    void poke(QWidget* w) {
        if (!w) return;
        const QPoint at(int(rng_.bounded(quint32(w->width()))), int(rng_.bounded(quint32(w->height()))));
        const QString name =
            QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
        QPointer<QWidget> guard(w);
        switch (rng_.bounded(8)) {
            case 0:
            case 1:
            case 2:
                last_ = QStringLiteral("click %1 at %2,%3").arg(name).arg(at.x()).arg(at.y());
                QTest::mouseClick(w, Qt::LeftButton, {}, at);
                break;
            case 3:
                last_ = QStringLiteral("double-click %1").arg(name);
                QTest::mouseDClick(w, Qt::LeftButton, {}, at);
                break;
            case 4: {
                static const Qt::Key keys[] = {
                    Qt::Key_0,         Qt::Key_1,      Qt::Key_5,        Qt::Key_9,    Qt::Key_Return, Qt::Key_Escape,
                    Qt::Key_Tab,       Qt::Key_Space,  Qt::Key_Up,       Qt::Key_Down, Qt::Key_Left,   Qt::Key_Right,
                    Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_F4};
                const Qt::Key k = keys[rng_.bounded(quint32(std::size(keys)))];
                last_ = QStringLiteral("key %1 on %2").arg(int(k)).arg(name);
                QTest::keyClick(w, k, rng_.bounded(10) == 0 ? Qt::AltModifier : Qt::NoModifier);
                break;
            }
            case 5: {
                static const QStringList texts = {QStringLiteral("12"),    QStringLiteral("-1"),
                                                  QStringLiteral("99999"), QStringLiteral("駅前"),
                                                  QStringLiteral("../x"),  QStringLiteral("a,b")};
                const QString t = texts[int(rng_.bounded(quint32(texts.size())))];
                last_ = QStringLiteral("type %1 into %2").arg(t, name);
                // As an input method delivers text: no key code, only the characters.
                for (QChar c : t) {
                    if (!guard) break;
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                    QApplication::sendEvent(w, &press);
                    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
                    if (guard) QApplication::sendEvent(w, &release);
                }
                break;
            }
            case 6: {
                last_ = QStringLiteral("wheel on %1").arg(name);
                const int delta = rng_.bounded(2) ? 120 : -120;
                QWheelEvent wheel(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(w, &wheel);
                break;
            }
            default:
                last_ = QStringLiteral("right-click %1").arg(name);
                QTest::mouseClick(w, Qt::RightButton, {}, at);
                break;
        }
        if (guard) QApplication::processEvents();
    }

    // A route and section entered on the keypad and set, so that the routes on
    // disk are met often; the folders are set again first.
    void setRouteOnKeypad() {
        frmCtl* ctl = program_.panel();
        if (!ctl->isEnabled()) return;
        setFolders();
        if (ctl->EntryMode != 0) ctl->Frame1_DblClick(0);
        // The display-clear toggle holds the entry: release it as the operator would.
        if (ctl->Check1->isChecked() && ctl->Check1->isEnabled())
            QTest::mouseClick(ctl->Check1, Qt::LeftButton, {}, ctl->Check1->rect().center());
        static const int routes[] = {1, 1, 1, 1, 2, 3, 4, 5, 5, 6, 7, 9};
        const int routeNo = routes[rng_.bounded(quint32(std::size(routes)))];
        const int section = int(rng_.bounded(1, 14));
        last_ = QStringLiteral("set route %1 section %2").arg(routeNo).arg(section);
        auto key = [ctl](int k) { QTest::mouseClick(ctl->CommandButton1[k], Qt::LeftButton, {}, QPoint(15, 13)); };
        key(kRouteKey);
        key(routeNo);
        key(kSectionKey);
        for (QChar c : QString::number(section)) key(c.digitValue());
        QTest::mouseClick(ctl->Command1[1], Qt::LeftButton, {}, ctl->Command1[1]->rect().center());
        const AppState& s = appState();
        if (s.RowCount > 0 && s.CurrentRow == s.SectionNo - 1 && s.RouteNo == QString::number(routeNo)) ++routesSet_;
        // Then a run of steps either way, checked one by one.
        for (int n = int(rng_.bounded(12)); n > 0 && failure.isEmpty(); --n) {
            PanelButton* b = ctl->Command2[rng_.bounded(3) == 0 ? 0 : 1];
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
            check();
        }
    }

    void setFolders() {
        frmOption* opt = program_.options();
        if (rng_.bounded(10) == 0) return;  // now and then the folders stay as the monkey typed them
        opt->Text2[0]->setText(dir_.path());
        opt->Text2[1]->setText(dir_.path());
    }

    void check() {
        const AppState& s = appState();
        if (trace_)
            std::printf("%d %s | route \"%s\" section %d row %d count %d\n", done_, qPrintable(last_),
                        qPrintable(s.RouteNo), s.SectionNo, s.CurrentRow, s.RowCount);
        auto broken = [this, &s](const QString& rule) {
            if (failure.isEmpty())
                failure = QStringLiteral(
                              "seed %1, event %2 (%3): %4; RouteNo \"%5\" SectionNo %6 CurrentRow %7 "
                              "RowCount %8, before CurrentRow %9")
                              .arg(seed_)
                              .arg(done_)
                              .arg(last_, rule, s.RouteNo)
                              .arg(s.SectionNo)
                              .arg(s.CurrentRow)
                              .arg(s.RowCount)
                              .arg(lastRow_);
        };
        if (s.CurrentRow < 0 || s.CurrentRow > DataIo::kRowCount - 1)
            broken(QStringLiteral("CurrentRow %1 outside the rows 1..301").arg(s.CurrentRow));
        // A step never leaves the rows held; a refused route may leave CurrentRow where it was.
        const int steppable = DataIo::steppableRowCount(s);
        if (s.CurrentRow > lastRow_ && s.CurrentRow > steppable - 1 && s.SectionNo - 1 != s.CurrentRow)
            broken(QStringLiteral("CurrentRow %1 past the %2 rows held").arg(s.CurrentRow).arg(steppable));
        lastRow_ = s.CurrentRow;
        if (routeSet_ && (s.SectionNo < 1 || s.SectionNo > 300))
            broken(QStringLiteral("SectionNo %1 outside 1..300").arg(s.SectionNo));
        routeSet_ = routeSet_ || s.SectionNo != 0;
        const int tape = mdlR_Tape::GetTapePosition();
        if (tape < 0 || tape > mdlR_Tape::GetTapeCount())
            broken(QStringLiteral("TapePosition %1 outside 0..%2").arg(tape).arg(mdlR_Tape::GetTapeCount()));
        QSet<ChimeiCtl_DX*> elements;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* c = dynamic_cast<ChimeiCtl_DX*>(w)) elements.insert(c);  // no Q_OBJECT of its own
        int scrolling = 0;
        for (ChimeiCtl_DX* c : elements) scrolling += c->scrolling();
        if (scrolling > 1) broken(QStringLiteral("%1 scrolls running").arg(scrolling));
        QFile settings(settingsPath_);
        if (settings.exists() && settings.size() != settingsSize_) {
            // Read again only when it changed: an unchanged file was whole before.
            k72::SettingsRecord r;
            if (!settings.open(QIODevice::ReadOnly) || !k72::decodeSettings(settings.readAll(), &r).ok()) {
                if (shutdowns_ > 0) broken(QStringLiteral("the settings file is not whole"));
            } else {
                settingsSize_ = settings.size();
            }
        }
    }

    const bool trace_ = qEnvironmentVariableIsSet("K72_MONKEY_TRACE");
    QRandomGenerator rng_;
    const quint32 seed_;
    const int events_;
    testsupport::TempDir dir_;
    testsupport::ScopedNoPause noPause_;
    k72::Program program_;
    QString settingsPath_;
    std::function<void()> finish_;
    int done_ = 0;
    int shutdowns_ = 0;
    QWidget* lastModal_ = nullptr;
    QList<QPointer<QWidget>> dispatching_;  // the modal dialog in front when each event under way began
    int modalEvents_ = 0;
    QString last_ = QStringLiteral("start");
    int lastRow_ = 0;
    int routesSet_ = 0;
    int modals_ = 0;
    int messages_ = 0;
    bool routeSet_ = false;
    qint64 settingsSize_ = -1;
};

QList<quint32> seeds() {
    bool ok = false;
    const quint32 one = qEnvironmentVariable("K72_MONKEY_SEED").toUInt(&ok);
    if (ok) return {one};
    return {1, 2, 3, 20261220};
}

int eventsPerSeed() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("K72_MONKEY_EVENTS", &ok);
    return ok && n > 0 ? n : 1500;
}

// QTest's notes on events no widget took are the monkey's daily bread.
QtMessageHandler previousHandler = nullptr;

void quietEvents(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QStringLiteral("not accepted by receiving widget")) ||
        text.startsWith(QStringLiteral("This plugin does not support")))
        return;
    if (previousHandler)
        previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

TEST(Monkey, StateRulesHoldAfterEveryRandomEvent) {
    previousHandler = qInstallMessageHandler(quietEvents);
    int dialogs = 0, routes = 0, messages = 0, shutdowns = 0;
    for (quint32 seed : seeds()) {
        appState().reset();
        DataIo::ClearFareData();
        mdlSndAPI::CloseAllSounds();
        mdlIniIoEx::Record() = {};
        Monkey monkey(seed, eventsPerSeed());
        monkey.run();
        EXPECT_TRUE(monkey.failure.isEmpty())
            << monkey.failure.toStdString() << "\nreplay: K72_MONKEY_SEED=" << seed << " monkey_tests";
        std::printf("monkey seed %u: %s\n", seed, qPrintable(monkey.summary()));
        platform::MsgBoxSeam::reset();
        dialogs += monkey.dialogs();
        routes += monkey.routesSet();
        messages += monkey.messages();
        shutdowns += monkey.shutdowns();
    }
    // The runs reached the dialogs, set routes, met refusals and quit at least once.
    EXPECT_GT(dialogs, 0);
    EXPECT_GT(routes, 0);
    EXPECT_GT(messages, 0);
    if (eventsPerSeed() >= 1500 && seeds().size() > 1) {
        EXPECT_GT(shutdowns, 0);
    }
    qInstallMessageHandler(previousHandler);
}

}  // namespace
