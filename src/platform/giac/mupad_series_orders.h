#pragma once

namespace giac {
class gen;
} // namespace giac

// A parsed MuPAD command with its series orders in Giac's reading. MuPAD's order n of series(f,p,n) and taylor(f,p,n)
// keeps the terms below the n-th power, Giac's those up to it: the order becomes n-1 (an order of 1 stays, as Giac
// reads 0 as its default). A taylor without an order becomes a series, which takes the order ORDER set; Giac's taylor
// keeps one of its own.
giac::gen WithGiacSeriesOrders(const giac::gen& command);
