#pragma once

#include <QByteArray>

// The math of a definitions listing: the odd-numbered "$"-delimited pieces, each with its "$" signs, in order. The
// scan ends where no "$" is left ahead, or where a "$" is the last character, whose piece is not taken: text after
// the last "$", and a piece that the listing does not close, give nothing.
QByteArray DefinitionMathPieces(const QByteArray& listing);
