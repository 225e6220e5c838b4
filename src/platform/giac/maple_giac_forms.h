#pragma once

#include <string>

// The Maple forms the program writes and reads, against the forms Giac's Maple mode reads and prints.

// A command rewritten into the text Giac reads with Maple's meaning, before Giac parses it. Forms Giac reads otherwise:
// - vector([1,2]): a geometry object to Giac; a list here, as Maple prints a vector;
// - a mod m: Giac's mod binds more tightly than arithmetic; here the operands are Maple's;
// - Float(m,e): unevaluated by Giac; here the float m times 10 to the e;
// - a<>b: decided at once by Giac (x<>y is true); here kept as a relation, which MapleAnswerOf prints back;
// - testeq(a=b), testeq(a): unknown to Giac; here whether a-b (or a) simplifies to 0;
// - norm(a,p): to Giac a norm with p as one more coordinate; here the norm of index p (1, 2, inf, frobenius);
// - htranspose(m): unknown to Giac; here its conjugate transpose trn(m);
// - type(e,matrix), type(e,scalar): a type name from Giac; here true or false;
// - unassign('x'): unknown to Giac; here its purge of x;
// - dsolve(equations, unknowns, numeric) (or type=numeric): kept as the numeric solution a plot integrates;
// - series(f,p,n), taylor(f,p,n): Giac keeps the terms up to the n-th power; here those below it, as with the order
//   that an assignment to Order sets for the series that name none (a taylor without an order is such a series).
// - style=LINE, symbol=CROSS, shading=ZHUE: words Giac reserves, or may, and a name it reads as a type; here
//   strings, and the symbol option under another name (the plot is drawn by the options of the command as written);
// Strings and quoted names are left as they are; comments are dropped (Giac's parser of a command may take them for
// code).
std::string GiacCommandOf(const std::string& command);

// An answer Giac printed, in Maple's print: a blank after each comma, a float's exponent without a plus and after a
// point, a series' remainder as O(x^6), an unevaluated integral or sum with its range, the relations the command kept as
// a <> b, a square root as root(x), a vector the program's library marks as vector([...]).
std::string MapleAnswerOf(const std::string& answer);
