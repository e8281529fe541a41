// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology is told while K72 runs: a fare cell whose fare
// changes and a stop name that changes are announced. Qt sends these only to
// an active accessibility bridge, which on X is the AT-SPI bus of a desktop
// session: the test "accessible_events" runs this under a session bus of its
// own with the bridge forced on; elsewhere it is skipped.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>

#include "elements/ChimeiCtl_DX.h"
#include "elements/R_Degit.h"
#include "operation/Form1.h"
#include "wmsupport.h"

using degit::DegitValue;

namespace {

struct Announced {
    QObject* object;
    QAccessible::Event type;
    QVariant value;
};
QList<Announced>* announced = nullptr;

TEST(AccessibleEventsUnderWm, FareAndStopNameChangesAreAnnounced) {
    if (!qEnvironmentVariableIsSet("K72_ACCESSIBILITY_BUS")) GTEST_SKIP() << "runs as the test accessible_events";
    // Qt's bridge waits for the accessibility bus to appear, as a desktop
    // starts it; here the session bus starts it on this call.
    QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    Form1 display;
    ASSERT_TRUE(wm::waitFor([] { return QAccessible::isActive(); }, 5000)) << "the accessibility bridge did not start";
    QList<Announced> events;
    announced = &events;
    const auto previous = QAccessible::installUpdateHandler([](QAccessibleEvent* e) {
        if (announced)
            announced->append({e->object(), e->type(),
                               e->type() == QAccessible::ValueChanged
                                   ? static_cast<QAccessibleValueChangeEvent*>(e)->value()
                                   : QVariant()});
    });
    auto count = [&](QObject* o, QAccessible::Event type) {
        return std::count_if(events.begin(), events.end(),
                             [&](const Announced& a) { return a.object == o && a.type == type; });
    };

    display.Degit[3]->setValue(DegitValue::integer(190));
    ASSERT_EQ(count(display.Degit[3], QAccessible::ValueChanged), 1);
    EXPECT_EQ(events.last().value.toInt(), 190);
    display.Degit[3]->setValue(DegitValue::integer(190));  // the same fare again is no news
    EXPECT_EQ(count(display.Degit[3], QAccessible::ValueChanged), 1);
    display.Degit[3]->setValue(DegitValue::text(QStringLiteral(" ")));  // blank
    EXPECT_EQ(count(display.Degit[3], QAccessible::ValueChanged), 2);

    display.ChimeiCtl->SetChimei(QStringLiteral("中央病院"));
    EXPECT_GE(count(display.ChimeiCtl, QAccessible::NameChanged), 1);

    QAccessible::installUpdateHandler(previous);
    announced = nullptr;
}

}  // namespace
