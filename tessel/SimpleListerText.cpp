/*
 * Turns a host's list value into notes, and the notes into one text. usableListerItems drops the
 * elements that cannot be used and trims spaces. composeListerText then takes that result and
 * joins each header, body and gap with CR LF line ends, recording where each header sits in the
 * text.
 */
#include "SimpleListerText.h"

namespace tessel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The runtime's Trim takes off spaces only; line breaks at either end belong to the text.
QString trimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    // Only the space character is stripped, so tabs and line breaks stay: " \r\nA " gives "\r\nA".
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

QString gapFor(qint32 gapSize) {
    switch (gapSize) {
    case hlySLGapSizeSmall:
        return kCrLf;
    case hlySLGapSizeLarge:
        return kCrLf + kCrLf;
    // Any value other than Small or Large, None included, gives no gap lines; Standard has Small's
    // value and so gets one CR LF.
    default:
        return {};
    }
}

} // namespace

QList<ListerItem> usableListerItems(const ListDataArray& inData) {
    QList<ListerItem> items;
    for (const QList<kv::Value>& element : inData) {
        // An element with one or three values is skipped whole, not cut down to two.
        if (element.size() != 2)
            continue;
        const QString header = trimSpaces(element.at(0).toText());
        if (header.isEmpty())
            continue;
        items.append({header, trimSpaces(element.at(1).toText())});
    }
    return items;
}

ListerText composeListerText(const QList<ListerItem>& inItems, qint32 inGapSize) {
    ListerText out;
    const QString gap = gapFor(inGapSize);
    for (const ListerItem& item : inItems) {
        const QString headerText = item.header + kCrLf;
        QString bodyText;
        if (item.body.isEmpty())
            bodyText = QStringLiteral("{NO NOTE TEXT}") + kCrLf;
        else if (item.body.endsWith(u'\n'))
            bodyText = item.body;
        else
            bodyText = item.body + kCrLf;
        bodyText += gap;
        // The range starts at the text's length before this note is added and leaves out the CR
        // LF. With a first note "Ab", body "x" and the small gap, the text is "Ab\r\nx\r\n\r\n" (9
        // characters), so the first header is {0, 2} and the second header starts at 9.
        out.headers.append({int(out.text.size()), int(headerText.size() - kCrLf.size())});
        out.text += headerText + bodyText;
    }
    return out;
}

} // namespace tessel
