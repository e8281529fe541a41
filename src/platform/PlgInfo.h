// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ticket plug-in information record that QR4_GetPlgInfo fills: fourteen
// 32-bit signed fields, 56 bytes, in this order.
#include <cstdint>

namespace QRB4Res {

struct PlgInfo {
    int32_t Reserved = 0;          // passed as 0, not read afterwards
    int32_t PrevWidth = 0;         // ticket picture width in pixels
    int32_t PrevHeight = 0;        // ticket picture height in pixels
    int32_t CanDate = 0;           // 1: prints the date
    int32_t CanTime = 0;           // 1: prints the time
    int32_t CanRouteNo = 0;        // 1: prints the route number
    int32_t CanStopName = 0;       // 1: prints the stop name
    int32_t CanBarcode = 0;        // 1: prints a barcode
    int32_t BarcodeCount = 0;      // number of barcodes
    int32_t RouteMax = 0;          // highest route number accepted (from 1)
    int32_t BarcodeRouteMode = 0;  // 1: serial numbering, otherwise route number with a direction flag
    int32_t StopRangeLow = 0;      // lowest stop number the barcode identifies
    int32_t StopRangeHigh = 0;     // highest stop number
    int32_t CorpCount = 0;         // company names to switch between; 0: no switching
};
static_assert(sizeof(PlgInfo) == 56, "PlgInfo is fourteen 32-bit fields");

}  // namespace QRB4Res
