// Fixed texts that identify the program.
#pragma once

#include <QString>

namespace kq {

// The application title: passed to every routine of the world link and the title of every
// message box that has none of its own.
inline QString ApplicationTitle() {
    return QStringLiteral("Kestrine Quiz");
}

// The text of the "About" box of both windows: four lines, each ended by a carriage return,
// and one more carriage return at the end.
inline QString AboutText() {
    return QStringLiteral(
        "Kestrine Quiz for WorldsAway\r"
        "Written by the Kestrine Quiz team\r"
        "For quiz hosts who like their games fair and fast\r"
        "Free to use, share and improve\r"
        "\r");
}

}  // namespace kq
