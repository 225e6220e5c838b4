/*
 * Walks the listing from one "$" to the next, cutting off what was passed: "a$x$b" gives "$x$",
 * while "a$x$" gives nothing.
 */
#include "automation/definition_pieces.h"

QByteArray DefinitionMathPieces(const QByteArray& listing) {
    QByteArray result;
    QByteArray rest = listing;
    bool odd = false;
    // Just after the next "$"; 0 when there is none.
    qsizetype next = rest.indexOf('$') + 1;
    while (next != 0 && next != rest.size()) {
        if (odd)
            result += '$' + rest.left(next);
        rest.remove(0, next);
        next = rest.indexOf('$') + 1;
        odd = !odd;
    }
    return result;
}
