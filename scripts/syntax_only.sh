#!/bin/sh
# syntax_only.sh COMPILER ARGUMENTS...: the build's compile command checked to its syntax only (-fsyntax-only), the
# object it names left empty, so that the build takes the source as checked until it changes.
object=
previous=
for argument in "$@"; do
    [ "$previous" = -o ] && object=$argument
    previous=$argument
done
"$@" -fsyntax-only && : > "$object"
