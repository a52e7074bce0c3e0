#pragma once
// The one mapping from the runtime's 32-bit colour values to Qt colours. A value with the
// top byte 0x80 names a system colour (its low byte is the index in the system's list);
// any other value is a plain colour with its bytes ordered 0x00BBGGRR.

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace kv::ui {

// The colour a value names. System colours are taken from the given palette (the
// application's by default), each index mapped to the nearest palette role; an index the
// system does not define gives an invalid QColor.
QColor toQColor(quint32 value, const QPalette& palette = QGuiApplication::palette());

// A colour as a plain 0x00BBGGRR value (alpha is dropped).
quint32 toColourValue(const QColor& colour);

} // namespace kv::ui
