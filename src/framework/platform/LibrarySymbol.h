#pragma once

#include <QLibrary>

namespace fw {

// One function of a library loaded on first use, into a pointer of its own
// type; missing becomes true when the library lacks it.
template <typename F> void resolveSymbol(QLibrary& library, const char* name, F& function, bool& missing) {
    function = reinterpret_cast<F>(library.resolve(name));
    missing = missing || !function;
}

} // namespace fw
