#!/bin/sh
# syntax_only.sh COMPILER ARGUMENTS...: the build's compile command checked to its syntax only (-fsyntax-only), the
# object it names left empty, so that the build takes the source as checked until it changes. The check asks only
# whether the source compiles on its own, over the same headers: clang, when installed, answers that in three
# quarters of GCC's time, and leaves the warnings to the build's own compiler (-w).
object=
previous=
for argument in "$@"; do
    [ "$previous" = -o ] && object=$argument
    previous=$argument
done
if command -v clang++ > /dev/null; then
    shift
    set -- clang++ "$@" -w
fi
"$@" -fsyntax-only && : > "$object"
