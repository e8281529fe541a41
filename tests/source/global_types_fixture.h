// SPDX-License-Identifier: GPL-3.0-or-later
// What check-namespaces.py reads: the types named Global* stand at global scope and are
// reported, those named Not* are not.
#pragma once
#include <QObject>

#define NOT_A_TYPE \
    class NotFromMacro {};

class QWidget;
struct NotForward;
// class NotInComment {
/* struct NotInBlockComment : public QObject { */

class GlobalClass : public QObject {
    Q_OBJECT
    struct NotNested {};
    class NotOutOfLine;
    const char* text = "struct NotInString {";
};

template <class NotParameter, typename U = int>
struct GlobalTemplate {};

class GlobalClass::NotOutOfLine {};

enum class GlobalEnum : int { A, B };
using GlobalAlias = GlobalTemplate<int>;
typedef int (*GlobalFunctionPointer)(int);

extern "C" {
struct GlobalInExternC {
    int x;
};
}

class Form1 {};

inline void notAType() {
    struct NotLocal {};
}

namespace k72 {
class NotInNamespace {};
using NotAliasInNamespace = int;
}  // namespace k72

namespace {
struct NotFileLocal {};
}  // namespace

struct GlobalAfterNamespaces final {};
