/*
 * Marks the library's symbols as exported while it is built, and as imported by its users.
 */
#pragma once

#include <QtGlobal>

#if defined(TESSEL_BUILD_LIBRARY)
#define TESSEL_EXPORT Q_DECL_EXPORT
#else
#define TESSEL_EXPORT Q_DECL_IMPORT
#endif
