/*
 * Marks the library's public classes for export when the library itself is built, and for import
 * everywhere else.
 */
#pragma once

#include <QtGlobal>

#if defined(BRINDLE_BUILD_LIBRARY)
#define BRINDLE_EXPORT Q_DECL_EXPORT
#else
#define BRINDLE_EXPORT Q_DECL_IMPORT
#endif
