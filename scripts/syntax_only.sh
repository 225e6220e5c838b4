#!/bin/sh
# syntax_only.sh COMPILER ARGUMENTS...: the build's compile command checked to its syntax only (-fsyntax-only), the
# object it names left empty, so that the build takes the source as checked until it changes.
#
# The check asks whether the source compiles on its own over the headers it includes, which clang parses in three
# quarters of GCC's time, from the same standard library and Qt headers; the warnings are left to the build's own
# compiler (-w). A source clang refuses is checked again by the build's compiler, whose verdict and messages stand:
# clang may lack a language feature that GCC has.
object=
previous=
for argument in "$@"; do
    [ "$previous" = -o ] && object=$argument
    previous=$argument
done
compiler=$1
shift
if clang++ "$@" -w -fsyntax-only 2> /dev/null || "$compiler" "$@" -fsyntax-only; then
    : > "$object"
else
    exit 1
fi
