// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sounds the panel plays itself: file boxes of the options dialog and
// the channel they play on.
#include <QString>

namespace k72::panelsound {

inline const QString kChannelS1 = QStringLiteral("S1");
inline constexpr int kRouteSetSound = 0;  // "系統設定時のサウンド"
inline constexpr int kResetSound = 1;     // "リセット時のサウンド"

}  // namespace k72::panelsound
