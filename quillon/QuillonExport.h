/*
 * Exports the library's symbols when it is built and imports them for its users.
 */
#pragma once

#include <QtGlobal>

#if defined(QUILLON_BUILD_LIBRARY)
#define QUILLON_EXPORT Q_DECL_EXPORT
#else
#define QUILLON_EXPORT Q_DECL_IMPORT
#endif
